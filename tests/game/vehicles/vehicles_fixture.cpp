/*
 * Resets the shared state of engine and game before each vehicle test, then fills the world with
 * the objects the tests need: player, camera, recording targets and lists of points. Recorders
 * turn incoming messages into timed text entries, which tests compare by exact string. SetUp also
 * makes the recorder behind cues, so it has to run before a test reads sounds from it.
 */
#include "vehicles_fixture.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/prefs_store.h"
#include "engine/render/render.h"
#include "game/audio/GameManager1.h"
#include "game/player/golden_effect_controller.h"
#include "game/player/store_item_controller.h"
#include "game/session/GameManager.h"
#include "game/session/game_data.h"
#include "game/ui/InGameGUI.h"

namespace vehicles_test {

ENGINE_REGISTER(recorder)

void recorder::damage_is(float amount) {
  // The amount becomes part of the entry, so 1000 is found as "damage_is 1000". %g keeps six
  // significant digits, so 1234567 would read "damage_is 1.23457e+06".
  char buf[48];
  std::snprintf(buf, sizeof buf, "damage_is %g", amount);
  note(buf);
}

int recorder::count(const std::string& s) const {
  return static_cast<int>(std::count_if(got.begin(), got.end(), [&](const Entry& e) { return e.what == s; }));
}

std::vector<std::string> recorder::names() const {
  std::vector<std::string> out;
  for (const auto& e : got) out.push_back(e.what);
  return out;
}

// A message reaches a recorder by the names listed here. A new handler needs its line here as well
// as its method.
void recorder::describe(eng::TypeBuilder<recorder>& t) {
  t.op("damage_is", &recorder::damage_is);
  t.op("die_with_barrel_explosion", &recorder::die_with_barrel_explosion);
  t.op("die_with_building", &recorder::die_with_building);
  t.op("die_with_air_strike", &recorder::die_with_air_strike);
  t.op("start_firing", &recorder::start_firing);
  t.op("barrel_shot_sound", &recorder::barrel_shot_sound);
  t.op("building_blast_sound", &recorder::building_blast_sound);
  t.op("play_request_air_support", &recorder::play_request_air_support);
  t.op("play_rocket_sound", &recorder::play_rocket_sound);
  t.op("play_golden_shot", &recorder::play_golden_shot);
  t.op("golden_shot_stop_navmesh_agent", &recorder::golden_shot_stop_navmesh_agent);
}

void VehiclesFixture::SetUp() {
  eng::set_prefs(eng::PrefsStore::open_in_memory());
  eng::Random::seed(1);
  eng::Time::set_time_scale(1);
  game::GameManager::level_no = 8;
  game::GameManager::game_mode = 1;
  game::GameManager::reset_level_counters();
  game::game_data::is_game_end = false;
  game::golden_effect_controller::clear();
  game::store_item_controller::can_fire_air = false;
  game::InGameGUI::Mode = game::InGameGUI::kModePlaying;
  game::GameManager1::sound_volume = 0;
  w.set_fixed_frame_time(0.02f);
  auto& c = w.create("cues");
  c.set_tag("interactive_sound");
  cues = c.add_component<recorder>();
}

void VehiclesFixture::TearDown() {
  // Statics survive the world, so a time scale or golden shot state changed by one test would
  // otherwise carry over into tests that use another fixture.
  eng::Time::set_time_scale(1);
  game::golden_effect_controller::clear();
  game::store_item_controller::can_fire_air = false;
}

eng::Object& VehiclesFixture::spawn(const std::string& id, const eng::Vec3& at) {
  // The temporary shared pointer lives until the end of this statement, which keeps the template
  // alive while it is instantiated.
  return w.instantiate(*tmpl(id), at, eng::kIdentity);
}

eng::Object& VehiclesFixture::make_player(const eng::Vec3& at) {
  auto& p = w.create("Player");
  p.set_tag("Player");
  p.set_position(at);
  return p;
}

eng::Object& VehiclesFixture::make_camera(const eng::Vec3& at) {
  auto& c = w.create("camera");
  c.set_tag("MainCamera");
  c.set_position(at);
  c.add_component<eng::render::Camera>();
  return c;
}

recorder& VehiclesFixture::make_target(const std::string& name, const char* tag, const eng::Vec3& at) {
  auto& o = w.create(name);
  o.set_tag(tag);
  o.set_position(at);
  return *o.add_component<recorder>();
}

// Makes one object per point, named with its index, so entry i of the list stands at at[i]. A null
// tag leaves the list object with its default tag, and an empty vector gives an empty list.
game::class_of_trans& VehiclesFixture::make_list(const std::string& name, const std::vector<eng::Vec3>& at,
                                                 const char* tag) {
  auto& o = w.create(name);
  if (tag) o.set_tag(tag);
  auto* list = o.add_component<game::class_of_trans>();
  for (size_t i = 0; i < at.size(); ++i) {
    auto& p = w.create(name + "_" + std::to_string(i));
    p.set_position(at[i]);
    list->trasn.emplace_back(&p);
  }
  return *list;
}

// Looks at root objects only, so a matching child is not counted, and leaves out objects already
// being destroyed.
int VehiclesFixture::count_named(const std::string& prefix) const {
  int n = 0;
  // rfind with position 0 is a starts-with test: for "tank_shell", the name "tank_shell_2" counts
  // and "old_tank_shell" does not.
  for (eng::Object* r : w.roots())
    if (!r->destroying() && r->name().rfind(prefix, 0) == 0) ++n;
  return n;
}

}  // namespace vehicles_test
