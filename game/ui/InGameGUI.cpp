/*
 * Registers the display's references and handlers by name and puts the display into its starting
 * state. awake finds the player and its health component and shows the buttons that fit the game
 * mode; start then reads the stored counts and fills the labels, relying on what awake found.
 * Firing stays blocked from start until permit_to_fire has finished its wait. Mode and
 * switch_weapon_always are static and outlive a scene, so awake resets the first and obeys the
 * second.
 */
#include "game/ui/InGameGUI.h"

#include <algorithm>

#include "engine/anim/clip_animation.h"
#include "engine/platform/input.h"
#include "engine/platform/prefs_store.h"
#include "game/audio/GameManager1.h"
#include "game/player/player_damage_controller.h"
#include "game/session/GameManager.h"
#include "game/session/game_data.h"
#include "game/ui/level_exit.h"
#include "game/enemies/enemy_spawner.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(InGameGUI)

void InGameGUI::describe(eng::TypeBuilder<InGameGUI>& t) {
  using G = InGameGUI;
  t.field("ingame_penel", &G::ingame_penel);
  t.field("pause_panel", &G::pause_panel);
  t.field("level_success_panel", &G::level_success_panel);
  t.field("level_fail_panel", &G::level_fail_panel);
  t.field("test_mode_btn", &G::test_mode_btn);
  t.field("quit_btn", &G::quit_btn);
  t.field("switch_btn", &G::switch_btn);
  t.field("switch_btn_tut_panel", &G::switch_btn_tut_panel);
  t.field("but", &G::but);
  t.field("rocket_sprite", &G::rocket_sprite);
  t.field("gunner_sprite", &G::gunner_sprite);
  t.field("rocket_count_left", &G::rocket_count_left);
  t.field("out_of_rockets", &G::out_of_rockets);
  t.field("rocket_count", &G::rocket_count);
  t.field("cross", &G::cross);
  t.field("health_img", &G::health_img);
  t.field("health_value_count", &G::health_value_count);
  t.field("enemies_killed_count", &G::enemies_killed_count);
  t.field("level_count", &G::level_count);
  t.field("air_strike_count", &G::air_strike_count);
  t.field("medi_kit_count", &G::medi_kit_count);
  t.field("medicl_panel", &G::medicl_panel);
  t.field("store_panel", &G::store_panel);
  t.field("loading_obj", &G::loading_obj);
  t.field("rate_us_panel", &G::rate_us_panel);
  t.field("rate_us_check_panel", &G::rate_us_check_panel);
  t.field("share_us_panel", &G::share_us_panel);
  t.field("share_added_coins", &G::share_added_coins);
  t.field("doubled_panel", &G::doubled_panel);
  t.field("double_coins_text", &G::double_coins_text);
  t.field("game_end_total_coins", &G::game_end_total_coins);
  t.field("game_end_enimies_killed_count", &G::game_end_enimies_killed_count);
  t.field("game_end_headshot_count", &G::game_end_headshot_count);
  t.field("not_enough_panel", &G::not_enough_panel);
  t.field("rocket_launcher_obj", &G::rocket_launcher_obj);
  t.field("rocket_remaining", &G::rocket_remaining);

  t.op("paused_btn_pressed", &G::paused_btn_pressed);
  t.op("resume_pressed", &G::resume_pressed);
  t.op("restart_btn_pressed", &G::restart_btn_pressed);
  t.op("home_btn_pressed", &G::home_btn_pressed);
  t.op("next_button_pressed", &G::next_button_pressed);
  t.op("buy_button_pressed", &G::buy_button_pressed);
  t.op("air_strike_pressed", &G::air_strike_pressed);
  t.op("medi_kit_pressed", &G::medi_kit_pressed);
  t.op("buy_rockets", &G::buy_rockets);
  t.op("switch_gun", &G::switch_gun);
  t.op("coins_add_pressed", &G::coins_add_pressed);
  t.op("start_play", &G::start_play);
  t.op("check_for_rockets", &G::check_for_rockets);
  t.op("health_changes", &G::health_changes);
  t.op("update_soldier_killed", &G::update_soldier_killed);
  t.op("update_rocket_value", &G::update_rocket_value);
  t.op("rocket_used", &G::rocket_used);
  t.op("rocket_finished", &G::rocket_finished);
  t.op("setactiverocket_val", &G::setactiverocket_val);
  t.op("refresh_values", &G::refresh_values);
  t.op("end_air_strike_effect", &G::end_air_strike_effect);
  t.op("tutorial_for_switch_weapon", &G::tutorial_for_switch_weapon);
  t.op("tutorial_for_switch_weapon_off", &G::tutorial_for_switch_weapon_off);
  t.op("game_is_ended", &G::game_is_ended);
  t.op("calculate_scores", &G::calculate_scores);
  // game_is_ended schedules this handler by the same string, so the two spellings must change
  // together.
  t.op("make_game_end_mode", &G::make_game_end_mode);
  t.op("Show_Banner", &G::Show_Banner);
  t.op("Hide_Banner", &G::Hide_Banner);
  t.op("show_ad_without_date_checker", &G::show_ad_without_date_checker);
  t.op("show_ad_with_date_checker", &G::show_ad_with_date_checker);
  t.op("Show_Custom_Interstitial", &G::Show_Custom_Interstitial);
  t.op("reward_video_add_coins", &G::reward_video_add_coins);
  describe_prompts(t);
}

void set_label(const eng::Ref<eng::ui::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

// ---- life ----

void InGameGUI::awake() {
  ads_obj = world().find_with_tag(tags::ads_obj);
  // Holds only until start calls health_changes(0), which replaces it with the health component's
  // full value when there is one.
  player_health = 100;
  // The previous level may have left the static mode at ended or paused; without this reset the
  // new level would begin in it.
  Mode = kModePlaying;
  player = world().find_with_tag(tags::player);
  // Without a player the reference stays empty, and player_max_health falls back to its default of
  // 100.
  if (player) damage_controller_script = player->get_component<player_damage_controller>();
  eng::Input& input = eng::Input::of(world());
  input.set_keep_awake(true);
  input.set_auto_rotation(true);
  // Mode 1 is the campaign: it shows the support-weapon buttons and hides the quit button, and
  // every other mode does the reverse.
  bool campaign = GameManager::game_mode == 1;
  for (auto& b : test_mode_btn) eng::set_active(b, campaign);
  eng::set_active(quit_btn, !campaign);
  // Hidden until tutorial_for_switch_weapon has run once; from then on each new display shows it
  // from the beginning.
  eng::set_active(switch_btn, switch_weapon_always);
  set_label(level_count, std::to_string(GameManager::level_no));
  // The icon is followed by a flag as well, so a scene without sprites still switches both ways.
  icon_shows_rocket_ = but && rocket_sprite && but->sprite == rocket_sprite;
}

void InGameGUI::start() {
  level_no = GameManager::level_no;
  // Copied by value at this moment, so the spawner's allowance must already be set when start
  // runs.
  total_level_rockets = enemy_spawner::max_rockets;
  store_controller = world().find_with_tag(tags::store_item_controller);
  eng::PrefsStore& p = eng::prefs();
  last_saved_missile_count = p.get_int(keys::saved_missiles);
  can_fire = false;
  // Only a missing key is written, so a value stored earlier survives the start of another level.
  if (!p.has_key(keys::video_watched)) p.set_int(keys::video_watched, 0);
  // A count above 0 also hides the out-of-rockets notice; a count of 0 writes the label and leaves
  // the notice as the scene has it.
  update_rocket_value(p.get_int(keys::rocket_count));
  update_soldier_killed();
  // Zero damage draws the full state: with a health of 150 the bar fills to 1 and the label reads
  // "150".
  health_changes(0);
}

eng::Routine InGameGUI::permit_to_fire() {
  // The tap on the start button must not also fire the rifle.
  co_await eng::WaitSeconds{0.3f};
  can_fire = true;
}

}  // namespace game
