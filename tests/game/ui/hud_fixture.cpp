/*
 * Gives the display tests a known starting point and a way to see what the display does. SetUp
 * resets the static game state, then creates tagged player and consumables objects whose
 * components log each message by name. A test may then preset prefs or statics before it calls
 * make_hud, which instantiates the display, wires a logging shop panel and runs one frame. child
 * and label look up objects by path below that display, so they need make_hud to have run.
 */
#include "hud_fixture.h"

#include "game/audio/GameManager1.h"
#include "game/enemies/enemy_spawner.h"
#include "game/player/Gun.h"
#include "game/player/store_item_controller.h"
#include "game/session/HUDFPS.h"

namespace ui_test {

ENGINE_REGISTER(message_probe)

void message_probe::bombard_enemies() {
  got.push_back("bombard_enemies");
  // With strike_starts false the request is logged but the lock stays down, so a test can tell a
  // refused strike from one that began.
  if (strike_starts) game::store_item_controller::can_fire_air = true;
}

void message_probe::describe(eng::TypeBuilder<message_probe>& t) {
  t.op("bombard_enemies", &message_probe::bombard_enemies);
  t.op("use_medic_kit", &message_probe::use_medic_kit);
  t.op("consume_rocket", &message_probe::consume_rocket);
  t.op("calculate_variable_values", &message_probe::calculate_variable_values);
  t.op("SwitchGun", &message_probe::SwitchGun);
  t.op("set_prev_panel", &message_probe::set_prev_panel);
  t.op("button_item_clicked", &message_probe::button_item_clicked);
  t.op("start_loading", &message_probe::start_loading);
  t.op("start_loading_loaded", &message_probe::start_loading_loaded);
}

void reset_session_state() {
  // A new in-memory store for each reset keeps coins, rockets and unlocked levels from carrying
  // over between tests.
  eng::set_prefs(eng::PrefsStore::open_in_memory());
  eng::Random::seed(1);
  eng::Time::set_time_scale(1);
  game::GameManager::level_no = 3;
  game::GameManager::game_mode = 1;
  game::GameManager::reset_level_counters();
  game::game_data::is_game_end = false;
  game::InGameGUI::Mode = game::InGameGUI::kModePlaying;
  game::InGameGUI::switch_weapon_always = false;
  game::GameManager1::make_level_selection = false;
  game::GameManager1::sound_volume = 0;
  game::HUDFPS::frame_rates = 0;
  game::HUDFPS::frame_counter = 0;
  game::Gun::head_shot_count = 0;
  game::enemy_spawner::max_rockets = 0;
  game::store_item_controller::can_fire_air = false;
}

void HudFixture::SetUp() {
  reset_session_state();
  w.set_fixed_frame_time(0.02f);
  auto& p = w.create("Player");
  p.set_tag("Player");
  player = p.add_component<message_probe>();
  auto& c = w.create("consumables");
  c.set_tag("store_item_controller");
  consumables = c.add_component<message_probe>();
}

// The time scale is static, so a test that ends while paused would leave the next one frozen.
void HudFixture::TearDown() { eng::Time::set_time_scale(1); }

void HudFixture::make_hud() {
  hud = &w.instantiate(*w.assets().load<eng::Template>("templates/ingame_hud"));
  gui = hud->get_component<game::InGameGUI>();
  // The shop arrives with the menus; a stand-in panel records how the display opens it.
  auto& s = w.create("store_panel", hud);
  s.set_active(false);
  shop = s.add_component<message_probe>();
  // Set before the step below, so the panel is already in place when the display runs its first
  // frame.
  gui->store_panel = &s;
  w.step(0.02f);
}

eng::Object& HudFixture::child(const std::string& path) const {
  eng::Object* o = hud->find(path);
  if (!o) throw std::runtime_error("no " + path + " in the display");
  return *o;
}

std::string HudFixture::label(const std::string& path) const {
  auto* t = child(path).get_component<eng::ui::Text>();
  return t ? t->text : "<no text>";
}

}  // namespace ui_test
