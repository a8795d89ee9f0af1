#pragma once
// The level's heads-up display and the owner of its panels: the in-level panel (health bar, kill
// count, level number, rocket count, support-weapon buttons, weapon switch), the pause panel and
// the success and failure panels with the reward. Lives on the object tagged "ingamegui" next to
// the level's GameManager.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace game {

class player_damage_controller;

class InGameGUI : public eng::Component {
  ENGINE_COMPONENT(InGameGUI)
 public:

  // Display mode, read by look, fire and enemy logic: -1 before the start button, 0 playing,
  // 1 paused, 2 ended.
  static constexpr int kModeBeforeStart = -1;
  static constexpr int kModePlaying = 0;
  static constexpr int kModePaused = 1;
  static constexpr int kModeEnded = 2;
  static inline int Mode = kModePlaying;
  // Once the first heavy unit has shown the switch tutorial, the switch button stays for the run.
  static inline bool switch_weapon_always = false;

  // ---- scene references ----
  eng::Ref<eng::Object> ingame_penel, pause_panel, level_success_panel, level_fail_panel;
  std::vector<eng::Ref<eng::Object>> test_mode_btn;  // support-weapon buttons (hidden in the trial)
  eng::Ref<eng::Object> quit_btn;                    // shown only in the weapon trial
  eng::Ref<eng::Object> switch_btn, switch_btn_tut_panel;
  eng::Ref<eng::ui::Image> but;  // the switch button's icon image
  std::shared_ptr<const eng::ui::Sprite> rocket_sprite, gunner_sprite;
  bool shows_rocket_icon() const { return icon_shows_rocket_; }
  eng::Ref<eng::Object> rocket_count_left, out_of_rockets;
  eng::Ref<eng::ui::Text> rocket_count;
  eng::Ref<eng::Object> cross;
  eng::Ref<eng::ui::Image> health_img;
  eng::Ref<eng::ui::Text> health_value_count;
  eng::Ref<eng::ui::Text> enemies_killed_count, level_count;
  eng::Ref<eng::ui::Text> air_strike_count, medi_kit_count;
  eng::Ref<eng::Object> medicl_panel, store_panel, loading_obj;
  eng::Ref<eng::Object> rate_us_panel, rate_us_check_panel, share_us_panel, share_added_coins;
  eng::Ref<eng::Object> doubled_panel;
  eng::Ref<eng::ui::Text> double_coins_text;
  eng::Ref<eng::ui::Text> game_end_total_coins, game_end_enimies_killed_count, game_end_headshot_count;
  eng::Ref<eng::Object> not_enough_panel;
  eng::Ref<eng::Object> rocket_launcher_obj;

  // ---- run-time state ----
  int player_health = 100;
  float health_float = 1.f;
  int level_no = 0;
  int total_coins = 0;  // this level's reward
  bool game_status = false;
  bool is_game_ended = false;
  int soldier_killed = 0, infantry_units_killed = 0, heli_destroyed = 0;
  int total_air_strikes = 0, total_medic_packs = 0, total_shields = 0, total_rocket_pack = 0;
  int total_level_rockets = 0;  // the level's rocket allowance, set by the spawner
  int last_saved_missile_count = 0;
  int rocket_remaining = 0;  // scene value
  bool can_fire = false;     // true from 0.3 s after the start button
  eng::Ref<eng::Object> player;
  eng::Ref<player_damage_controller> damage_controller_script;  // the player's health component
  eng::Ref<eng::Object> store_controller;  // the object tagged "store_item_controller"
  eng::Ref<eng::Object> ads_obj;

  void awake() override;
  void start() override;

  // ---- buttons ----
  void paused_btn_pressed();
  void resume_pressed();
  void restart_btn_pressed();
  void home_btn_pressed();
  void next_button_pressed();
  void buy_button_pressed();
  void air_strike_pressed();
  void medi_kit_pressed();
  void buy_rockets();
  void switch_gun();
  void coins_add_pressed();
  void start_play();
  void check_for_rockets();

  // ---- called by other parts of the game ----
  void health_changes(int overall_damage);
  void update_soldier_killed();
  void update_rocket_value(int rockets);
  void rocket_used();
  void rocket_finished();
  void setactiverocket_val();
  void set_items_gui_values(int air, int medic, int shield, int rocket);
  void refresh_values();
  void end_air_strike_effect();
  void tutorial_for_switch_weapon();
  void tutorial_for_switch_weapon_off();
  void game_is_ended(bool status);
  void calculate_scores();
  void make_game_end_mode();
  eng::Routine permit_to_fire();

  // ---- rate-us and share prompts after a win (InGameGUI_prompts.cpp) ----
  void oprn_rate_check();
  void check_is_heyzap_avail();
  void yes_or_no(int temp);
  void rate_us_pressed();
  void more_game_pressed();
  void share_game();
  void simple_share();
  void share_close_btn();
  void ok_pressed_doubled();
  void ok_pressed_share_added_coins();
  void share_add_coins();
  bool should_show_rate_us = false;
  static inline int rate_us_iterator = 1;
  static void describe_prompts(eng::TypeBuilder<InGameGUI>& t);

  // ---- advertising steps of the flow ----
  void Show_Banner();
  void Hide_Banner();
  void show_ad_without_date_checker(const std::string& network);
  void show_ad_with_date_checker(const std::string& network);
  void Show_Custom_Interstitial();
  // After a rewarded video watched to its end: the level's reward is paid once more (only once).
  void reward_video_add_coins();
  bool coins_doubled = false;

  static void describe(eng::TypeBuilder<InGameGUI>& t);

 private:
  void set_support_buttons(bool shown);
  // Opens the consumables shop on one of its items, coming back to `previous` when closed.
  void open_shop_on(int item, const eng::Ref<eng::Object>& previous);
  void leave_level();
  int player_max_health() const;
  bool icon_shows_rocket_ = false;  // the switch button shows the rocket launcher's icon
};

// Writes into an optional label.
void set_label(const eng::Ref<eng::ui::Text>& t, const std::string& s);

}  // namespace game
