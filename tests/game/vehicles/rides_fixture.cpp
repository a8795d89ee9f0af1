/*
 * Puts the static state of engine and game into a known condition around each test, and builds
 * tagged objects whose component logs the messages sent to them. The statics outlive the world
 * held by the fixture, so SetUp writes them before a test and TearDown drops the two flags again.
 */
#include "rides_fixture.h"

#include <algorithm>

#include "engine/platform/prefs_store.h"
#include "game/session/GameManager.h"
#include "game/session/golden_effect_controller.h"
#include "game/session/tutorial.h"

namespace rides_test {

ENGINE_REGISTER(ride_log)

int ride_log::count(const std::string& s) const { return static_cast<int>(std::count(got.begin(), got.end(), s)); }

// Each string is both the name a message is sent under and the text its method pushes into got, so
// count can be asked with the message name.
void ride_log::describe(eng::TypeBuilder<ride_log>& t) {
  t.op("show_enemy", &ride_log::show_enemy);
  t.op("game_lost_called", &ride_log::game_lost_called);
  t.op("start_action", &ride_log::start_action);
  t.op("barrel_shot_sound", &ride_log::barrel_shot_sound);
  t.op("play_rocket_sound", &ride_log::play_rocket_sound);
  t.op("play_wave_sound", &ride_log::play_wave_sound);
  t.op("increase_speed", &ride_log::increase_speed);
}

void RidesFixture::SetUp() {
  eng::set_prefs(eng::PrefsStore::open_in_memory());
  // A fixed seed makes random choices repeat from run to run.
  eng::Random::seed(3);
  eng::Time::set_time_scale(1);
  game::GameManager::level_no = 1;
  game::GameManager::game_mode = 1;
  game::GameManager::reset_level_counters();
  game::golden_effect_controller::is_golden_bullet = false;
  game::tutorial::is_tut_running = false;
  w.set_fixed_frame_time(0.02f);
}

void RidesFixture::TearDown() {
  game::golden_effect_controller::is_golden_bullet = false;
  game::tutorial::is_tut_running = false;
}

ride_log& RidesFixture::tagged_log(const std::string& name, const char* tag) {
  auto& o = w.create(name);
  o.set_tag(tag);
  return *o.add_component<ride_log>();
}

}  // namespace rides_test
