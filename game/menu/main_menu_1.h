#pragma once
// The main menu's controller: owns the scene's panels (main menu, language choice, settings, level
// selection, weapon selection, consumables shop, rate-us, exit and share prompts) and switches
// between them. It seeds the sound settings' first-run values, keeps the device awake, asks the ad
// layer for banners and interstitials at its moments, and opens the store, more-games and privacy
// pages through `links`.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace game {

class main_menu_1 : public eng::Component {
  ENGINE_COMPONENT(main_menu_1)
 public:
  static constexpr int kLevelsInMission = 40;
  static inline int mission_no = 0;  // nothing changes it: every level button plays mission 0

  std::vector<eng::Ref<eng::Object>> languages;  // the "selected" marker of each language button
  eng::Ref<eng::Object> loading_panel, level_selection_panel, setting_menu_panel, main_menu_panel, Weapon_Selection,
      rate_us_panel, want_to_rate, store_panel, nec_panel, languages_panel, ShareUsPanel;
  int level_no = 0;
  int levels_unlocked = 1;
  eng::Ref<eng::Object> ads_obj;
  bool once = false;  // the rate question was shown in this visit

  void awake() override;
  void start() override;

  void play_btn_presssed();
  void setting_btn_pressed();
  void back_of_setting_pressed();
  void back_of_level_selection_pressed();
  void level_btn_pressed(int level_no_pressed);
  void weapon_button_pressed();
  void store_open(int num);
  void nec_open();
  void language_change();
  void language_has_been_changed(eng::Ref<eng::Object> selected);
  // A language button: remembers the choice and tells the language texts, when they are there.
  void language_button_pressed(int language_number);
  void exit();
  void exit_rate();
  void yes_or_no(int temp);
  void show_pop_up();
  void RateUsPressed();
  void rate_us_btn_pressed();
  void more_game_pressed();
  void privacy();
  void ShareUsPressed();
  void CloseSharePanelMainMenu();
  void share_game();
  void play_lock_sound();
  void quit();
  void Show_Banner();
  void Hide_Banner();
  void show_ad_with_date_checker(const std::string& ad_is);
  void show_ad_without_date_checker(const std::string& ad_is);
  void mission_btn_pressed(int) {}
  void back_of_mission_pressed() {}
  void fb_open() {}
  void level_porgress_bar() {}

  static void describe(eng::TypeBuilder<main_menu_1>& t);

 private:
  void click();
  void choose_first_panel();
};

// The level a level button opens: button k of mission m plays level k + m x 40.
inline int level_of_button(int button, int mission) { return button + mission * main_menu_1::kLevelsInMission; }

}  // namespace game
