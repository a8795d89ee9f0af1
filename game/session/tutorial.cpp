/*
 * Moves the guided tutorial from step to step by storing the step under keys::tut and swapping the
 * panel on screen, and runs the hint pass over the enemy soldiers. Both components register their
 * handlers by name in describe. The tutorial's state lives in the store and in the static
 * is_tut_running, while the hint component keeps only its own flag and scene references.
 */
#include "game/session/tutorial.h"

#include "engine/platform/prefs_store.h"
#include "game/names.h"
#include "game/session/GameManager.h"

namespace game {

ENGINE_REGISTER(tutorial)
ENGINE_REGISTER(tut_manager)

void tutorial::describe(eng::TypeBuilder<tutorial>& t) {
  t.field("move_tut_panel", &tutorial::move_tut_panel);
  t.field("zoom_btn_panel", &tutorial::zoom_btn_panel);
  t.field("shoot_tut_panel", &tutorial::shoot_tut_panel);
  t.op("Zoom_tut", &tutorial::Zoom_tut);
  t.op("zoom_move_tut", &tutorial::zoom_move_tut);
  t.op("complete_tut", &tutorial::complete_tut);
  t.op("move_tut", &tutorial::move_tut);
}

namespace {
// An unset panel is skipped, so the step handlers work in a scene that lacks some of them.
void show(const eng::Ref<eng::Object>& panel, bool on) {
  if (panel) panel->set_active(on);
}
}  // namespace

void tutorial::start() {
  // The guided steps are switched off: the move panel stays hidden and the rides do not wait.
  eng::prefs().set_int(keys::tut, kSwitchedOff);
}

void tutorial::Zoom_tut() {
  show(move_tut_panel, false);
  show(zoom_btn_panel, true);
  eng::prefs().set_int(keys::tut, kZoomStep);
}

void tutorial::zoom_move_tut() {
  eng::prefs().set_int(keys::tut, kShootStep);
  show(zoom_btn_panel, false);
  show(shoot_tut_panel, true);
}

void tutorial::complete_tut() {
  eng::prefs().set_int(keys::tut, kCompleted);
  show(shoot_tut_panel, false);
  // The flag is static and outlives this object, so it is cleared here, before the whole object is
  // switched off.
  is_tut_running = false;
  object().set_active(false);
}

void tut_manager::describe(eng::TypeBuilder<tut_manager>& t) {
  t.field("should_show_help", &tut_manager::should_show_help);
  t.field("main_camera_obj", &tut_manager::main_camera_obj);
  t.field("circle_tex", &tut_manager::circle_tex);
  t.field("circle_texR", &tut_manager::circle_texR);
  t.field("enemy_hint_obj", &tut_manager::enemy_hint_obj);
  t.op("custom_start", &tut_manager::custom_start);
  t.op("send_hint_effect", &tut_manager::send_hint_effect);
  t.op("stop_help", &tut_manager::stop_help);
}

void tut_manager::custom_start() {
  // A camera set in the scene wins; the tag lookup only fills an empty reference.
  if (!main_camera_obj) main_camera_obj = world().find_with_tag(tags::main_camera);
  // Both ends count: levels 1 and 3 run the hint, levels 0 and 4 do not.
  if (GameManager::level_no >= 1 && GameManager::level_no <= kLastHintLevel) send_hint_effect();
}

int tut_manager::send_hint_effect() {
  int seen = 0;
  for (eng::Object* soldier : world().find_all_with_tag(tags::enemy_soldier))
    if (soldier) ++seen;  // the hint shows nothing yet; it only visits the soldiers
  return seen;
}

void tut_manager::stop_help() {
  should_show_help = false;
  object().set_active(false);
}

}  // namespace game
