/*
 * Runs the close-up as one immediate step and one delayed step. start looks up the player, its
 * look component and the fade component, so it has to run before start_the_effect. That call turns
 * the player, disables the look component and slows time at once; the wait_for_fade routine then
 * polls fade_progress and sends the two messages when it reaches 1.
 */
#include "game/enemies/enemy_effect_controller.h"

#include <exception>
#include <string>

#include "game/names.h"

namespace game {

ENGINE_REGISTER(enemy_effect_controller)

void enemy_effect_controller::describe(eng::TypeBuilder<enemy_effect_controller>& t) {
  t.field("fade_in_object", &enemy_effect_controller::fade_in_object);
  t.op("start_the_effect", &enemy_effect_controller::start_the_effect);
}

void enemy_effect_controller::start() {
  player_obj = world().find_with_tag(tags::player);
  if (player_obj) touch_script = player_obj->find_component(types::mouse_look);
  if (fade_in_object) fade_inout_script = fade_in_object->find_component(types::curve_fadeout_image);
}

float enemy_effect_controller::fade_progress() const {
  // Without a fade there is nothing to wait for.
  if (!fade_inout_script) return 1.f;
  // The step is read by name and parsed from text; a missing field or unreadable number counts as
  // finished, so the routine cannot wait on it forever.
  const eng::FieldInfo* f = fade_inout_script->type().find_field("incrementStep");
  if (!f) return 1.f;
  try {
    return std::stof(f->text(*fade_inout_script));
  } catch (const std::exception&) {
    return 1.f;
  }
}

void enemy_effect_controller::start_the_effect(eng::Object* anim_received) {
  if (!anim_received) return;
  enemy_ = anim_received;
  enemy_anim = anim_received->get_component_in_children<eng::ClipAnimation>(true);
  if (fade_in_object) fade_in_object->set_active(true);
  if (player_obj) player_obj->look_at(enemy_anim ? enemy_anim->object().position() : anim_received->position());
  if (touch_script) touch_script->set_enabled(false);
  eng::Time::set_time_scale(kCloseUpTimeScale);
  start_routine(wait_for_fade());
}

eng::Routine enemy_effect_controller::wait_for_fade() {
  co_await eng::WaitWhile{[this] { return fade_progress() < 1.f; }};
  // Sent to the root because the animated object may be a child of it.
  if (enemy_) enemy_->root().send_message("start_killing_player", eng::MessageOptions::DontRequireReceiver);
  if (player_obj) player_obj->send_message("hide_gun", eng::MessageOptions::DontRequireReceiver);
}

}  // namespace game
