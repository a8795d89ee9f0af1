// The in-level panel: health, kills and rocket labels, the weapon switch, pause and resume.
#include "game/ui/InGameGUI.h"
#include "game/player/golden_effect_controller.h"

#include <algorithm>

#include "engine/anim/clip_animation.h"
#include "engine/ui/image.h"
#include "game/player/player_damage_controller.h"
#include "game/names.h"
#include "game/session/GameManager.h"
#include "game/player/main_camera.h"

namespace game {

// ---- pause and leaving ----

void InGameGUI::paused_btn_pressed() {
  eng::set_active(ingame_penel, false);
  eng::set_active(pause_panel, true);
  // Stops scaled game time; resume_pressed or one of the ways out must set the scale again, or the
  // game stays frozen.
  eng::Time::set_time_scale(0);
  Mode = kModePaused;
  Show_Banner();
  show_ad_without_date_checker("");
  play_interface_sound(world(), cues::hud_click);
}

void InGameGUI::resume_pressed() {
  Hide_Banner();
  eng::Time::set_time_scale(golden_effect_controller::resume_time_scale());  // a golden shot resumes slow
  Mode = kModePlaying;
  eng::set_active(ingame_penel, true);
  eng::set_active(pause_panel, false);
  play_interface_sound(world(), cues::hud_click);
}


// ---- labels ----

int InGameGUI::player_max_health() const {
  constexpr int kDefaultPlayerHealth = 100;  // a level without the player's health component
  return damage_controller_script ? damage_controller_script->health : kDefaultPlayerHealth;
}

// Takes the total damage so far, not the last hit. With a full health of 200, damage of 50 gives
// 150 left and a bar at 0.75; damage of 230 leaves player_health at -30 while the bar and the
// label stop at 0.
void InGameGUI::health_changes(int overall_damage) {
  int full = player_max_health();
  player_health = full - overall_damage;
  // A full health of 0 or less gives an empty bar instead of a division by zero.
  health_float = full > 0 ? std::clamp(static_cast<float>(full - overall_damage) / static_cast<float>(full), 0.f, 1.f) : 0.f;
  if (health_img) health_img->fill_amount = health_float;
  set_label(health_value_count, std::to_string(std::max(player_health, 0)));
}

void InGameGUI::update_soldier_killed() {
  std::string kills = std::to_string(GameManager::soldier_killed);
  set_label(enemies_killed_count, kills);
  // The end panel's count is kept current here, which is why calculate_scores does not write it.
  set_label(game_end_enimies_killed_count, kills);
}

void InGameGUI::update_rocket_value(int rockets) {
  if (rockets > 0) eng::set_active(out_of_rockets, false);
  set_label(rocket_count, std::to_string(rockets));
}

void InGameGUI::rocket_used() {
  // Tests the pack count last passed to set_items_gui_values and does not lower it here; using one
  // up is left to the store controller.
  if (total_rocket_pack <= 0) eng::set_active(out_of_rockets, true);
  else if (store_controller) store_controller->send_message("consume_rocket");
}

void InGameGUI::rocket_finished() { eng::set_active(out_of_rockets, true); }
void InGameGUI::setactiverocket_val() { eng::set_active(out_of_rockets, false); }

// ---- weapon switch ----

void InGameGUI::switch_gun() {
  std::shared_ptr<const eng::ui::Sprite> next;
  // The flag tells which icon is showing now, so the branch prepares the opposite one: leaving the
  // rocket icon hides the rocket count and notice, going to it shows the count.
  if (icon_shows_rocket_) {
    eng::set_active(out_of_rockets, false);
    next = gunner_sprite;
    eng::set_active(rocket_count_left, false);
  } else {
    // Switching to the rocket icon is what the tutorial asks for, so it ends here; without a
    // running tutorial the call just sets the same resting state.
    tutorial_for_switch_weapon_off();
    next = rocket_sprite;
    eng::set_active(rocket_count_left, true);
  }
  // Flipped even without an icon image, and once per press like the message to the player, so that
  // the two toggles stay in step.
  icon_shows_rocket_ = !icon_shows_rocket_;
  if (but) but->sprite = next;
  if (player) player->send_message("SwitchGun");
  eng::set_active(cross, true);
}

void InGameGUI::tutorial_for_switch_weapon() {
  set_support_buttons(false);
  eng::set_active(switch_btn, true);
  if (switch_btn)
    if (auto* anim = switch_btn->get_component<eng::ClipAnimation>()) {
      anim->set_enabled(true);
      anim->play();
    }
  eng::set_active(switch_btn_tut_panel, true);
  // Static, so the displays of later levels show the switch button as soon as they wake.
  switch_weapon_always = true;
}

void InGameGUI::tutorial_for_switch_weapon_off() {
  set_support_buttons(true);
  if (switch_btn) {
    if (auto* anim = switch_btn->get_component<eng::ClipAnimation>()) {
      // Undoes the tutorial's steps in reverse: the clip is stopped while its component is still
      // enabled, then disabled.
      anim->stop();
      anim->set_enabled(false);
    }
    // The icon's colour is put back explicitly, whatever tint the clip left on it.
    if (auto* img = switch_btn->get_component<eng::ui::Image>()) img->color = eng::Color(1.f);
  }
  eng::set_active(switch_btn_tut_panel, false);
}

}  // namespace game
