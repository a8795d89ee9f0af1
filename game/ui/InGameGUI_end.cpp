// The end of a level: the outcome, the reward and the success or failure panel, and the ways out (restart, home, next).
#include "game/ui/InGameGUI.h"

#include "game/audio/GameManager1.h"
#include "game/player/Gun.h"
#include "game/session/GameManager.h"
#include "game/session/game_data.h"
#include "game/session/level_reward.h"
#include "game/ui/level_exit.h"
#include "game/names.h"
#include "game/player/main_camera.h"

namespace game {

// ---- end of the level ----

void InGameGUI::game_is_ended(bool status) {
  // Set ahead of the guard, so even a repeated call raises this flag again.
  game_data::is_game_end = true;
  // The first outcome stands: a loss reported after a win neither pays again nor changes the
  // panel.
  if (is_game_ended) return;
  // Stored before calculate_scores, which takes the outcome from this member and not from an
  // argument.
  game_status = status;
  is_game_ended = true;
  calculate_scores();
  // The result panel is already up; Mode turns to ended only a second later.
  invoke("make_game_end_mode", 1.f);
}

void InGameGUI::make_game_end_mode() { Mode = kModeEnded; }

void InGameGUI::calculate_scores() {
  Show_Banner();
  show_ad_without_date_checker("");
  level_reward reward = pay_level_reward(game_status, Gun::head_shot_count);
  // Kept because reward_video_add_coins pays this same amount once more; after a loss it is 0.
  total_coins = reward.coins;
  soldier_killed = GameManager::soldier_killed;
  heli_destroyed = GameManager::heli_destroyed;
  eng::set_active(ingame_penel, false);
  eng::set_active(pause_panel, false);
  if (game_status) {
    oprn_rate_check();
    eng::set_active(level_success_panel, true);
    set_label(game_end_total_coins, std::to_string(reward.coins));
    set_label(game_end_headshot_count, std::to_string(reward.head_shots));
  } else {
    eng::set_active(level_fail_panel, true);
  }
  if (eng::Object* music = world().find_with_tag(tags::ingame_music)) music->send_message("change_music", eng::arg(2));
}

// ---- leaving ----

void InGameGUI::restart_btn_pressed() {
  // The pause sets the scale to 0, so every way out of the level puts it back to 1 first.
  eng::Time::set_time_scale(1);
  eng::set_active(loading_obj, true);
  game_data::is_game_end = false;
  play_interface_sound(world(), cues::hud_click);
  restart_level(world(), loading_obj);
}

void InGameGUI::home_btn_pressed() {
  eng::Time::set_time_scale(1);
  eng::set_active(loading_obj, true);
  game_data::is_game_end = false;
  play_interface_sound(world(), cues::hud_click);
  leave_to_main_menu(world(), loading_obj);
}

void InGameGUI::next_button_pressed() {
  eng::Time::set_time_scale(1);
  ++level_no;
  // The member is only this display's copy; the static number is the one the next display reads in
  // awake. After level 4 both become 5.
  ++GameManager::level_no;
  game_data::is_game_end = false;
  // Set before leaving, since home_btn_pressed takes the same exit to the menu without it.
  GameManager1::make_level_selection = true;
  eng::set_active(loading_obj, true);
  play_interface_sound(world(), cues::hud_click);
  leave_to_main_menu(world(), loading_obj);
}

void InGameGUI::start_play() {
  eng::Time::set_time_scale(1);
  world().reload_scene();
}

}  // namespace game
