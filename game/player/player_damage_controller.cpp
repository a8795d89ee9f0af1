/*
 * Adds up the damage the player takes and decides which hits count, when the overlay shows and
 * when the player is dead. A hit that lands clears can_damage and starts the healed routine, which
 * sets it again after the grace period; meanwhile update fades the overlay. make_damage and
 * use_medic_kit report the new total through show_damage. The scripted death ends in make_damage
 * as well, so both ways of dying share one path.
 */
#include "game/player/player_damage_controller.h"

#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"
#include "game/session/GameManager.h"
#include "game/ui/InGameGUI.h"
#if __has_include("game/enemies/array_start_pos.h")
#include "game/enemies/array_start_pos.h"
#include "game/names.h"
// Defined only when the layout header exists; without it scripted_death places the ragdoll at the
// player's own position.
#define PLAYER_HAS_LAYOUT 1
#endif

namespace game {

ENGINE_REGISTER(player_damage_controller)

void player_damage_controller::describe(eng::TypeBuilder<player_damage_controller>& t) {
  t.field("health", &player_damage_controller::health);
  t.field("overall_damage", &player_damage_controller::overall_damage);
  t.field("damage_shower_texture", &player_damage_controller::damage_shower_texture);
  t.field("scraths", &player_damage_controller::scraths);
  t.field("ingame_panel", &player_damage_controller::ingame_panel);
  t.field("ragdol_player", &player_damage_controller::ragdol_player);
  t.field("pos_to_shoot_heli", &player_damage_controller::pos_to_shoot_heli);
  t.op("make_damage", &player_damage_controller::make_damage);
  t.op("use_medic_kit", &player_damage_controller::use_medic_kit);
  t.op("kill_the_player", &player_damage_controller::kill_the_player);
  t.op("show_damage", &player_damage_controller::show_damage);
}

float player_damage_controller::grace_period(int level) {
  // Level 4 gives 1.2 - 0.2 = 1.0 second; from level 18 on the lower limit of 0.3 holds.
  return std::clamp(1.2f - 0.05f * static_cast<float>(level), 0.3f, 1.2f);
}

float player_damage_controller::overlay_alpha() const {
  return damage_shower_texture ? damage_shower_texture->color.a : 0.f;
}

void player_damage_controller::set_overlay_alpha(float a) {
  if (damage_shower_texture) damage_shower_texture->color = eng::Color(r, g, b, a);
}

void player_damage_controller::reset_overlay() {
  if (!damage_shower_texture) return;
  // The image is hidden before its alpha returns to 1, so the next hit only has to enable it to
  // start at full strength.
  damage_shower_texture->set_enabled(false);
  set_overlay_alpha(1.f);
}

void player_damage_controller::start() {
  can_damage = true;
  if (damage_shower_texture) {
    damage_shower_texture->set_enabled(false);
    // The scene's own tint is kept here because set_overlay_alpha rewrites the whole colour to
    // change only the alpha.
    r = damage_shower_texture->color.r;
    g = damage_shower_texture->color.g;
    b = damage_shower_texture->color.b;
  }
  gui_obj = world().find_with_tag(tags::ingamegui);
  level_no = GameManager::level_no;
  // Needs level_no from the line before; the result stays fixed for the life of this component.
  healed_time = grace_period(level_no);
  show_damage();
}

void player_damage_controller::update() {
  if (!damage_shower_texture) return;
  // When time is almost stopped, as in a pause, the overlay is cleared at once instead of fading.
  if (eng::Time::time_scale() < 0.1f && overlay_alpha() > 0.f) set_overlay_alpha(0.f);
  // Each update keeps 95 percent of the alpha: 1, 0.95, 0.9025 and so on. It nears zero without
  // reaching it, so healed does the final hiding.
  if (!can_damage && !is_player_dead) set_overlay_alpha(eng::lerp(overlay_alpha(), 0.f, 0.05f));
}

void player_damage_controller::make_damage(float current_damage) {
  if (GameManager::game_mode == 0) return;  // the weapon trial cannot hurt
  if (current_damage >= kHeavyHit) {
    // The earlier routine must be stopped, or its timer would run out during the new grace period
    // and end it early.
    stop_routine(healing_);
    can_damage = true;
    reset_overlay();
  }
  if (!can_damage || is_player_dead) return;
  world().send_to_tagged(tags::interactive_sound, cues::player_hit, {}, eng::MessageOptions::DontRequireReceiver);
  can_damage = false;
  overall_damage += current_damage;
  // Damage counts up from 0, so with health 100 a total of 95 survives and a further 5 kills.
  if (overall_damage >= static_cast<float>(health)) {
    is_player_dead = true;
    world().send_to_tagged(tags::ingamegui, "player_dead");
    world().send_to_tagged(tags::interactive_sound, cues::player_death, {},
                                 eng::MessageOptions::DontRequireReceiver);
  }
  if (damage_shower_texture) {
    if (eng::render::Camera* cam = eng::render::Camera::main(world()))
      if (auto* shake = cam->object().get_component<eng::render::CameraShake>()) shake->set_enabled(true);
    damage_shower_texture->set_enabled(true);
  }
  show_damage();
  // The handle is kept so that a heavy hit can cancel this wait. The routine also starts after a
  // fatal hit, where it hides the overlay.
  healing_ = start_routine(healed());
}

eng::Routine player_damage_controller::healed() {
  co_await eng::WaitSeconds{healed_time};
  can_damage = true;
  reset_overlay();
}

void player_damage_controller::use_medic_kit() {
  overall_damage = 0;
  show_damage();
}

void player_damage_controller::show_damage() {
  if (gui_obj) gui_obj->send_message("health_changes", eng::arg(static_cast<int>(overall_damage)));
}

void player_damage_controller::kill_the_player() {
  eng::set_active(scraths, true);
  eng::set_active(ingame_panel, false);
  start_routine(scripted_death());
}

eng::Routine player_damage_controller::scripted_death() {
  co_await eng::WaitSeconds{0.25f};
  if (ragdol_player) {
    eng::Vec3 at = object().position();
#ifdef PLAYER_HAS_LAYOUT
    if (eng::Object* env = world().find_with_tag(tags::env))
      if (auto* layout = env->get_component<array_start_pos>()) at = eng::position_or(layout->player_start_pos, at);
#endif
    world().instantiate(*ragdol_player, at, object().rotation());
  }
  co_await eng::WaitSeconds{1.2f};
  // 1000 is above kHeavyHit, so a running grace period cannot block it, and far above the default
  // health of 100.
  make_damage(kScriptedDeathDamage);
}

}  // namespace game
