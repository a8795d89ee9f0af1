/*
 * Builds the small worlds the enemy tests run in and keeps one test's global state out of the
 * next. SetUp resets the statics and fixes the frame at 0.02 s; a test then adds a player, a
 * camera, a cue log and route registries before it spawns soldiers. The helpers create their
 * objects in the world `w` and mostly mark them with a tag instead of wiring them together. A
 * message_log stands in for the real receivers and writes down what arrives, which tests then
 * count or compare.
 */
#include "enemies_fixture.h"

#include <algorithm>

#include "engine/physics/colliders.h"
#include "game/audio/GameManager1.h"
#include "game/enemies/enemy_spawner.h"
#include "game/session/GameManager.h"
#include "game/session/game_data.h"
#include "game/session/golden_effect_controller.h"

namespace enemies_test {

ENGINE_REGISTER(message_log)
ENGINE_REGISTER(position_asker)

void message_log::make_damage(float amount) {
  char buf[32];
  // %g drops trailing zeros, so an amount of 4.0 is logged as "make_damage 4" and tests must
  // compare with that text.
  std::snprintf(buf, sizeof buf, "make_damage %g", amount);
  got.push_back(buf);
}

// Compares whole entries, so a message with an argument has to be given with it, as in
// "my_spawn_id 2".
int message_log::count(const std::string& s) const { return static_cast<int>(std::count(got.begin(), got.end(), s)); }

// Ties each message name to its method; a new logging method needs its own entry here to be
// reached by name.
void message_log::describe(eng::TypeBuilder<message_log>& t) {
  t.op("start_shooting", &message_log::start_shooting);
  t.op("my_spawn_id", &message_log::my_spawn_id);
  t.op("set_spawn_id", &message_log::set_spawn_id);
  t.op("SetDestination", &message_log::SetDestination);
  t.op("make_damage", &message_log::make_damage);
  t.op("show_explosion", &message_log::show_explosion);
  t.op("Active", &message_log::Active);
  t.op("play_fire_sound", &message_log::play_fire_sound);
  t.op("play_enemy_hit_sound", &message_log::play_enemy_hit_sound);
  t.op("enemy_die_play", &message_log::enemy_die_play);
  t.op("play_you_spotted", &message_log::play_you_spotted);
  t.op("play_wave_sound", &message_log::play_wave_sound);
  t.op("start_killing_player", &message_log::start_killing_player);
  t.op("hide_gun", &message_log::hide_gun);
}

// These values are static and outlive a test's world. Preferences kept in memory and a fixed
// random seed make each run start from the same state.
void reset_level_state() {
  eng::set_prefs(eng::PrefsStore::open_in_memory());
  eng::Random::seed(1);
  eng::Time::set_time_scale(1);
  game::GameManager::level_no = 1;
  game::GameManager::game_mode = 1;
  game::GameManager::reset_level_counters();
  game::game_data::is_game_end = false;
  game::golden_effect_controller::is_golden_bullet = false;
  game::InGameGUI::Mode = game::InGameGUI::kModePlaying;
  game::InGameGUI::switch_weapon_always = false;
  game::GameManager1::sound_volume = 0;
  game::enemy_spawner::once = false;
  game::enemy_spawner::max_rockets = 0;
}

// A derived fixture has to call this before it creates anything, as its objects may read the state
// reset here.
void EnemiesFixture::SetUp() {
  reset_level_state();
  w.set_fixed_frame_time(0.02f);
}

// Puts back the settings that tests change most, so that tests on other fixtures in the same
// program do not start in slow motion or after a level's end.
void EnemiesFixture::TearDown() {
  eng::Time::set_time_scale(1);
  game::golden_effect_controller::is_golden_bullet = false;
  game::game_data::is_game_end = false;
}

eng::Object& EnemiesFixture::spawn(const std::string& id, const eng::Vec3& at) {
  return w.instantiate(*tmpl(id), at, eng::kIdentity);
}

message_log& EnemiesFixture::make_player(const eng::Vec3& at) {
  auto& p = w.create("Player");
  p.set_tag("Player");
  p.set_position(at);
  auto* volume = p.add_component<eng::SphereCollider>();
  volume->radius = 1;
  volume->is_trigger = true;
  return *p.add_component<message_log>();
}

eng::Object& EnemiesFixture::make_camera(const eng::Vec3& at) {
  auto& c = w.create("camera");
  c.set_tag("MainCamera");
  c.set_position(at);
  return c;
}

message_log& EnemiesFixture::make_cue_player() {
  auto& o = w.create("cues");
  o.set_tag("interactive_sound");
  return *o.add_component<message_log>();
}

game::InGameGUI& EnemiesFixture::make_hud() {
  eng::Object& hud = w.instantiate(*tmpl("templates/ingame_hud"));
  return *hud.get_component<game::InGameGUI>();
}

std::vector<eng::Ref<eng::Object>> EnemiesFixture::points(const std::string& name, const std::vector<eng::Vec3>& at) {
  std::vector<eng::Ref<eng::Object>> out;
  for (size_t i = 0; i < at.size(); ++i) {
    // The index in the name and the order in the result both follow `at`.
    auto& o = w.create(name + "_" + std::to_string(i));
    o.set_position(at[i]);
    out.emplace_back(&o);
  }
  return out;
}

game::class_of_trans& EnemiesFixture::make_list(const std::string& name, const std::vector<eng::Vec3>& at,
                                                const char* tag) {
  auto& o = w.create(name);
  // With no tag given, the list can be reached just through the reference returned.
  if (tag) o.set_tag(tag);
  auto* list = o.add_component<game::class_of_trans>();
  list->trasn = points(name, at);
  return *list;
}

eng::Object& EnemiesFixture::make_route_registry(const char* tag, const std::vector<std::vector<eng::Vec3>>& lists) {
  auto& reg = w.create(tag);
  reg.set_tag(tag);
  std::vector<eng::Ref<game::class_of_trans>> refs;
  for (size_t i = 0; i < lists.size(); ++i)
    refs.emplace_back(&make_list(std::string(tag) + "_list" + std::to_string(i), lists[i]));
  // The wandering registry keeps its lists in another component type than the firing ones. The tag
  // is made a std::string because comparing two char pointers would compare addresses.
  if (std::string(tag) == "dest_wand") {
    reg.add_component<game::array_class_of_trans>()->class_of_trans_array = refs;
  } else {
    auto* d = reg.add_component<game::dest_positions>();
    d->array_class_of_trans = refs;
  }
  return reg;
}

std::string EnemiesFixture::state_of(eng::Object& soldier) {
  auto* a = eng::Animator::find_in(soldier);
  // A soldier without an animator gives an empty name instead of a crash, so a wait for a named
  // state simply runs out.
  return a ? a->state_info().name : "";
}

}  // namespace enemies_test
