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
#include "game/ui/hud_peers.h"
#include "game/session/level_reward.h"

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
  t.op("make_game_end_mode", &G::make_game_end_mode);
  t.op("oprn_rate_check", &G::oprn_rate_check);
  t.op("Show_Banner", &G::Show_Banner);
  t.op("Hide_Banner", &G::Hide_Banner);
  t.op("show_ad_without_date_checker", &G::show_ad_without_date_checker);
  t.op("show_ad_with_date_checker", &G::show_ad_with_date_checker);
  t.op("reward_video_add_coins", &G::reward_video_add_coins);
  t.op("ok_pressed_doubled", &G::ok_pressed_doubled);
  t.op("Show_Custom_Interstitial", &G::Show_Custom_Interstitial);
}

void set_shown(const eng::Ref<eng::Object>& o, bool shown) {
  if (o) o->set_active(shown);
}

void set_label(const eng::Ref<eng::ui::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

void click_sound_on_main_camera(eng::World& w, const char* op) {
  if (eng::Object* cam = w.find_with_tag("MainCamera")) cam->send_message(op, eng::MessageOptions::DontRequireReceiver);
}

// ---- life ----

void InGameGUI::awake() {
  ads_obj = world().find_with_tag("ads_obj");
  player_health = 100;
  Mode = kModePlaying;
  player = world().find_with_tag("Player");
  if (player) damage_controller_script = player->get_component<player_damage_controller>();
  eng::Input& input = eng::Input::of(world());
  input.set_keep_awake(true);
  input.set_auto_rotation(true);
  bool campaign = GameManager::game_mode == 1;
  for (auto& b : test_mode_btn) set_shown(b, campaign);
  set_shown(quit_btn, !campaign);
  set_shown(switch_btn, switch_weapon_always);
  set_label(level_count, std::to_string(GameManager::level_no));
  // The icon is followed by a flag as well, so a scene without sprites still switches both ways.
  icon_shows_rocket_ = but && rocket_sprite && but->sprite == rocket_sprite;
}

void InGameGUI::start() {
  level_no = GameManager::level_no;
  total_level_rockets = level_rocket_allowance();
  store_controller = world().find_with_tag("store_item_controller");
  eng::PrefsStore& p = eng::prefs();
  last_saved_missile_count = p.get_int("saved_missiles");
  can_fire = false;
  if (!p.has_key("video_watched")) p.set_int("video_watched", 0);
  update_rocket_value(p.get_int("rocket_count"));
  update_soldier_killed();
  health_changes(0);
}

eng::Routine InGameGUI::permit_to_fire() {
  // The tap on the start button must not also fire the rifle.
  co_await eng::WaitSeconds{0.3f};
  can_fire = true;
}

// ---- pause and leaving ----

void InGameGUI::paused_btn_pressed() {
  set_shown(ingame_penel, false);
  set_shown(pause_panel, true);
  eng::Time::set_time_scale(0);
  Mode = kModePaused;
  Show_Banner();
  show_ad_without_date_checker("");
  click_sound_on_main_camera(world());
}

void InGameGUI::resume_pressed() {
  Hide_Banner();
  eng::Time::set_time_scale(1);
  Mode = kModePlaying;
  set_shown(ingame_penel, true);
  set_shown(pause_panel, false);
  click_sound_on_main_camera(world());
}

void InGameGUI::restart_btn_pressed() {
  eng::Time::set_time_scale(1);
  set_shown(loading_obj, true);
  game_data::is_game_end = false;
  click_sound_on_main_camera(world());
  restart_level(world(), loading_obj);
}

void InGameGUI::home_btn_pressed() {
  eng::Time::set_time_scale(1);
  set_shown(loading_obj, true);
  game_data::is_game_end = false;
  click_sound_on_main_camera(world());
  leave_to_main_menu(world(), loading_obj);
}

void InGameGUI::next_button_pressed() {
  eng::Time::set_time_scale(1);
  ++level_no;
  ++GameManager::level_no;
  game_data::is_game_end = false;
  GameManager1::make_level_selection = true;
  set_shown(loading_obj, true);
  click_sound_on_main_camera(world());
  leave_to_main_menu(world(), loading_obj);
}

void InGameGUI::start_play() {
  eng::Time::set_time_scale(1);
  world().reload_scene();
}

// ---- shop and consumables ----

void InGameGUI::open_shop_on(int item, const eng::Ref<eng::Object>& previous) {
  set_shown(store_panel, true);
  if (!store_panel) return;
  if (previous) store_panel->send_message("set_prev_panel", eng::arg(previous.get()), eng::MessageOptions::DontRequireReceiver);
  store_panel->send_message("button_item_clicked", eng::arg(item), eng::MessageOptions::DontRequireReceiver);
}

void InGameGUI::buy_button_pressed() {
  set_shown(store_panel, true);
  if (store_panel && level_fail_panel)
    store_panel->send_message("set_prev_panel", eng::arg(level_fail_panel.get()), eng::MessageOptions::DontRequireReceiver);
  click_sound_on_main_camera(world());
}

void InGameGUI::set_support_buttons(bool shown) {
  // The weapon trial never shows the support weapons, whatever tutorial or strike ends.
  if (shown && GameManager::game_mode != 1) return;
  for (auto& b : test_mode_btn) set_shown(b, shown);
}

void InGameGUI::air_strike_pressed() {
  if (total_air_strikes <= 0) {
    open_shop_on(2, ingame_penel);
    return;
  }
  set_support_buttons(false);
  if (store_controller) store_controller->send_message("bombard_enemies");
  click_sound_on_main_camera(world(), "play_request_air_strike");
}

void InGameGUI::medi_kit_pressed() {
  if (total_medic_packs <= 0) {
    open_shop_on(1, ingame_penel);
    return;
  }
  if (player_health >= 80) set_shown(medicl_panel, true);
  else if (store_controller) store_controller->send_message("use_medic_kit");
}

void InGameGUI::buy_rockets() {
  open_shop_on(3, ingame_penel);
  click_sound_on_main_camera(world());
}

void InGameGUI::coins_add_pressed() {
  set_shown(not_enough_panel, true);
  click_sound_on_main_camera(world());
}

void InGameGUI::check_for_rockets() {
  int saved = eng::prefs().get_int("saved_missiles");
  eng::log::print(std::to_string(saved));
  eng::prefs().set_int("saved_missiles", std::min(saved, rocket_remaining));
}

void InGameGUI::set_items_gui_values(int air, int medic, int shield, int rocket) {
  total_air_strikes = air;
  total_medic_packs = medic;
  total_shields = shield;
  total_rocket_pack = rocket;
  set_label(air_strike_count, std::to_string(air));
  set_label(medi_kit_count, std::to_string(medic));
}

void InGameGUI::refresh_values() {
  if (store_controller) store_controller->send_message("calculate_variable_values");
}

void InGameGUI::end_air_strike_effect() {
  release_air_strike_lock();
  set_support_buttons(true);
}

// ---- labels ----

int InGameGUI::player_max_health() const { return player_health_capacity(damage_controller_script.get()); }

void InGameGUI::health_changes(int overall_damage) {
  int full = player_max_health();
  player_health = full - overall_damage;
  health_float = full > 0 ? std::clamp(static_cast<float>(full - overall_damage) / static_cast<float>(full), 0.f, 1.f) : 0.f;
  if (health_img) health_img->fill_amount = health_float;
  set_label(health_value_count, std::to_string(std::max(player_health, 0)));
}

void InGameGUI::update_soldier_killed() {
  std::string kills = std::to_string(GameManager::soldier_killed);
  set_label(enemies_killed_count, kills);
  set_label(game_end_enimies_killed_count, kills);
}

void InGameGUI::update_rocket_value(int rockets) {
  if (rockets > 0) set_shown(out_of_rockets, false);
  set_label(rocket_count, std::to_string(rockets));
}

void InGameGUI::rocket_used() {
  if (total_rocket_pack <= 0) set_shown(out_of_rockets, true);
  else if (store_controller) store_controller->send_message("consume_rocket");
}

void InGameGUI::rocket_finished() { set_shown(out_of_rockets, true); }
void InGameGUI::setactiverocket_val() { set_shown(out_of_rockets, false); }

// ---- weapon switch ----

void InGameGUI::switch_gun() {
  std::shared_ptr<const eng::ui::Sprite> next;
  if (icon_shows_rocket_) {
    set_shown(out_of_rockets, false);
    next = gunner_sprite;
    set_shown(rocket_count_left, false);
  } else {
    tutorial_for_switch_weapon_off();
    next = rocket_sprite;
    set_shown(rocket_count_left, true);
  }
  icon_shows_rocket_ = !icon_shows_rocket_;
  if (but) but->sprite = next;
  if (player) player->send_message("SwitchGun");
  set_shown(cross, true);
}

void InGameGUI::tutorial_for_switch_weapon() {
  set_support_buttons(false);
  set_shown(switch_btn, true);
  if (switch_btn)
    if (auto* anim = switch_btn->get_component<eng::ClipAnimation>()) {
      anim->set_enabled(true);
      anim->play();
    }
  set_shown(switch_btn_tut_panel, true);
  switch_weapon_always = true;
}

void InGameGUI::tutorial_for_switch_weapon_off() {
  set_support_buttons(true);
  if (switch_btn) {
    if (auto* anim = switch_btn->get_component<eng::ClipAnimation>()) {
      anim->stop();
      anim->set_enabled(false);
    }
    if (auto* img = switch_btn->get_component<eng::ui::Image>()) img->color = eng::Color(1.f);
  }
  set_shown(switch_btn_tut_panel, false);
}

// ---- end of the level ----

void InGameGUI::game_is_ended(bool status) {
  game_data::is_game_end = true;
  if (is_game_ended) return;
  game_status = status;
  is_game_ended = true;
  calculate_scores();
  invoke("make_game_end_mode", 1.f);
}

void InGameGUI::make_game_end_mode() { Mode = kModeEnded; }

void InGameGUI::calculate_scores() {
  Show_Banner();
  show_ad_without_date_checker("");
  level_reward reward = compute_level_reward(game_status, level_head_shots());
  total_coins = reward.coins;
  soldier_killed = GameManager::soldier_killed;
  heli_destroyed = GameManager::heli_destroyed;
  set_shown(ingame_penel, false);
  set_shown(pause_panel, false);
  if (game_status) {
    oprn_rate_check();
    set_shown(level_success_panel, true);
    set_label(game_end_total_coins, std::to_string(reward.coins));
    set_label(game_end_headshot_count, std::to_string(reward.head_shots));
  } else {
    set_shown(level_fail_panel, true);
  }
  if (eng::Object* music = world().find_with_tag("ingame_music")) music->send_message("change_music", eng::arg(2));
}

// ---- advertising and rate-us steps ----
void InGameGUI::oprn_rate_check() {}  // ads arrive with the ad layer
// The ad requests and the rewarded doubling: InGameGUI_ads.cpp.

}  // namespace game
