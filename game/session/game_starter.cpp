/*
 * Builds the level scene and releases it when the player presses start. awake picks the level
 * index and instantiates its layout, from which terrain, player movement and fixed enemies follow;
 * on_enable finds the display and freezes time; start hides the in-game objects and fills in the
 * level number. start_the_game then lifts the freeze, shows those objects and disables this
 * component. The set-up has to come before start, which displays the level_no_ it chose.
 */
#include "game/session/game_starter.h"

#include "engine/platform/prefs_store.h"
#include "game/enemies/array_start_pos.h"
#include "game/enemies/enemy_movement1.h"
#include "game/names.h"
#include "game/session/GameManager.h"
#include "game/session/name_check.h"
#include "game/session/tutorial.h"
#include "game/ui/InGameGUI.h"

namespace game {

ENGINE_REGISTER(game_starter)

void game_starter::describe(eng::TypeBuilder<game_starter>& t) {
  t.field("envirnoments", &game_starter::envirnoments);
  t.field("env_array", &game_starter::env_array);
  t.field("env_array_pos", &game_starter::env_array_pos);
  t.field("enemy_templates", &game_starter::enemy_templates);
  t.field("level_show_text", &game_starter::level_show_text);
  t.field("start_panel", &game_starter::start_panel);
  t.field("tutorial_panel", &game_starter::tutorial_panel);
  t.field("start_objs", &game_starter::start_objs);
  t.field("player", &game_starter::player);
  t.field("play_it_is", &game_starter::play_it_is);
  t.op("start_the_game", &game_starter::start_the_game);
}

InGameGUI* game_starter::gui() const {
  if (gui_script_) return gui_script_.get();
  return nullptr;
}

void game_starter::awake() {
  enemy_movement1::cover_moves = 0;
  check_by_name_references();
  ads_obj_ = world().find_with_tag(tags::ads_obj);
  // The count goes up before the test, and also when play_it_is skips the set-up, so the 2nd, 4th
  // and 6th level scene of a program run send the message.
  ++GameManager::level_start_count;
  if (GameManager::level_start_count % 2 == 0 && ads_obj_)
    ads_obj_->send_message("check_more_inst_images", eng::MessageOptions::DontRequireReceiver);
  if (play_it_is) return;
  set_up_level();
}

// Turns the requested level into an index into env_array. Mode 0 takes entry 0 whatever the level;
// otherwise level 0 becomes 1. An index past the table falls back to 1: with 11 entries, level 10
// is kept and level 11 becomes level 1.
void game_starter::set_up_level() {
  if (GameManager::level_no == 0) GameManager::level_no = 1;
  int index = GameManager::game_mode == 0 ? 0 : GameManager::level_no;
  if (index >= static_cast<int>(env_array.size())) {
    eng::log::print("level number is greater than what we have made");
    index = 1;
  }
  level_no_ = index;
  // The corrected index goes back into the shared level_no, so later readers such as
  // pay_level_reward work with the level chosen here, not the one asked for.
  GameManager::level_no = index;

  // Without a usable layout template the set-up stops here, leaving terrain, player movement and
  // enemies as the scene has them.
  if (index >= static_cast<int>(env_array.size()) || !env_array[static_cast<size_t>(index)]) return;
  eng::Vec3 pos(0.f);
  eng::Quat rot(1.f, 0.f, 0.f, 0.f);
  if (index < static_cast<int>(env_array_pos.size()) && env_array_pos[static_cast<size_t>(index)]) {
    pos = env_array_pos[static_cast<size_t>(index)]->position();
    rot = env_array_pos[static_cast<size_t>(index)]->rotation();
  }
  eng::Object& layout = world().instantiate(*env_array[static_cast<size_t>(index)], pos, rot);
  array_start_pos* start_points = layout.get_component<array_start_pos>();
  if (!start_points) {
    eng::log::print("the level layout has no array_start_pos");
    return;
  }

  for (auto& env : envirnoments)
    if (env) env->set_active(false);
  if (start_points->env_no >= 0 && start_points->env_no < static_cast<int>(envirnoments.size()) &&
      envirnoments[static_cast<size_t>(start_points->env_no)])
    envirnoments[static_cast<size_t>(start_points->env_no)]->set_active(true);
  else
    eng::log::print("the layout names a terrain variant that does not exist: " + std::to_string(start_points->env_no));

  // The tag search comes after the layout is instantiated, so that a boat route inside it can be
  // found. The three conditions exclude one another: a static layout enables only the hover
  // component, a moving one only the sail or the ride.
  if (player) {
    // A layout either keeps the player in place or takes them along its route: flying when it
    // lays out a helicopter route, sailing when it lays out a boat route.
    bool boat = world().find_with_tag(tags::boat_wandering_pos) != nullptr;
    if (eng::Component* ride = player->find_component(types::bird_movement_1))
      ride->set_enabled(!start_points->is_static && !boat);
    if (eng::Component* sail = player->find_component(types::bird_movement_Boat))
      sail->set_enabled(!start_points->is_static && boat);
    if (eng::Component* hover = player->find_component(types::heli_static_movement)) hover->set_enabled(start_points->is_static);
  }
  place_fixed_enemies(layout);
}

// Entries of level_elements are indices into enemy_templates, and each valid one gives one enemy.
// Spots are used in turn from a random start: with 4 spots and a start at 2, five enemies land on
// 2, 3, 0, 1 and 2. An invalid entry is skipped without using up a spot.
void game_starter::place_fixed_enemies(eng::Object& layout) {
  array_start_pos* start_points = layout.get_component<array_start_pos>();
  const auto& spots = start_points->array_enemy_pos;
  if (start_points->level_elements.empty()) return;
  if (spots.empty()) {
    eng::log::print("see your input regarding generation of the enemies");
    return;
  }
  int count = static_cast<int>(spots.size());
  int d = eng::Random::range(0, count);
  for (int e : start_points->level_elements) {
    if (e < 0 || e >= static_cast<int>(enemy_templates.size()) || !enemy_templates[static_cast<size_t>(e)]) {
      eng::log::print("see your input regarding generation of the enemies");
      continue;
    }
    eng::Vec3 at = spots[static_cast<size_t>(d)] ? spots[static_cast<size_t>(d)]->position() : eng::Vec3(0.f);
    eng::Object& enemy = world().instantiate(*enemy_templates[static_cast<size_t>(e)], at, eng::Quat(1.f, 0.f, 0.f, 0.f));
    // Has to run before d moves on, since the message carries the spot this enemy was placed on.
    // Only enemies from template 0 get it.
    if (e == 0) enemy.send_message("my_spawn_id", eng::arg(d));
    d = (d + 1) % count;
  }
}

bool game_starter::tutorial_step_pending(int stored_tut) {
  // The shoot step has its own panel; a completed or switched-off tutorial shows none.
  return stored_tut != tutorial::kShootStep && stored_tut < tutorial::kCompleted;
}

void game_starter::on_enable() {
  if (eng::Object* o = world().find_with_tag(tags::ingamegui)) gui_script_ = o->get_component<InGameGUI>();
  InGameGUI::Mode = InGameGUI::kModeBeforeStart;
  // Keeps a later re-enabling of the component from freezing the world a second time.
  if (!once_called_) {
    once_called_ = true;
    eng::Time::set_time_scale(0);  // the world waits behind the start panel
  }
}

void game_starter::start() {
  InGameGUI::Mode = InGameGUI::kModeBeforeStart;
  GameManager::soldier_killed = 0;
  for (auto& o : start_objs)
    if (o) o->set_active(false);
  if (level_show_text) level_show_text->text = std::to_string(level_no_);
  if (gui() && GameManager::level_no > 1) gui()->show_ad_without_date_checker("");
}

void game_starter::start_the_game() {
  // A second press would otherwise start the firing routine and send custom_start again.
  if (is_game_started_) return;
  is_game_started_ = true;
  eng::Time::set_time_scale(1);
  InGameGUI* g = gui();
  if (g) g->Hide_Banner();
  InGameGUI::Mode = InGameGUI::kModePlaying;
  if (eng::Object* tut = world().find_with_tag(tags::tut_manager)) tut->send_message("custom_start");
  else eng::log::print("tut_manager not found");
  if (g) g->start_routine(g->permit_to_fire());
  if (eng::Object* sound = world().find_with_tag(tags::interactive_sound)) {
    // The range yields 0 or 1, so the cue is sent about half the time, and without fail on level
    // 1.
    bool lucky = eng::Random::range(0, 2) == 0;
    if (lucky || GameManager::level_no == 1) sound->send_message(cues::kill_them_all);
  }
  for (auto& o : start_objs)
    if (o) o->set_active(true);
  if (start_panel) start_panel->set_active(false);
  if (tutorial_panel && tutorial_step_pending(eng::prefs().get_int(keys::tut))) tutorial_panel->set_active(true);
  set_enabled(false);
  if (eng::Object* cam = world().find_with_tag(tags::main_camera))
    cam->send_message("play_click_sound", eng::MessageOptions::DontRequireReceiver);
}

}  // namespace game
