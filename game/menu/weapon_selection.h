#pragma once
// The weapon store: one weapon on display at a time, arrows cycle through them. A locked weapon
// shows its price and a buy button, an unlocked one an equip button, or the "equipped" mark with
// the play button. The upgrade panel holds three upgrade bars per weapon (clip size, damage,
// stability). The play button starts the chosen level with the equipped weapon, the trial button
// starts the weapon trial with the weapon on display.
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class weapon_selection : public eng::Component {
  ENGINE_COMPONENT(weapon_selection)
 public:
  static constexpr const char* kLevelScene = "assult_scene";

  int total_weapons = 3;
  int current_weapon = 1;
  static inline bool is_weapon_selection = false;
  std::vector<eng::Ref<eng::Object>> guns;  // by weapon number, element 0 unused
  eng::Ref<eng::Object> loading_panel, not_enough_coinobj, level_sel_panel, store_panel, weapon_button, upgrade_panel;
  std::vector<eng::Ref<eng::Object>> upgrade_guns;  // by weapon number
  eng::Ref<eng::Object> ads_obj;

  void awake() override;
  void on_enable() override;

  void show_total_coins();
  void activate_weapon();
  void disable_all();
  void next_weapon_btn_click();
  void jump_to_weapon(int wep_no);  // next_weapon_btn_click(int) in scene calls
  void prev_weapon_btn_click();
  // Buys the weapon on display for the price written in the label on `coins_req`.
  void buy_weapon(eng::Ref<eng::Object> coins_req);
  void set_game_data_values();
  void next_pressed();
  void Test_Weapon(int weapon_no);
  void back_pressed();
  void rate_us_pressed();
  void open_store();
  void upgrade_weapon(int n);
  void back_of_upgrade();

  static void describe(eng::TypeBuilder<weapon_selection>& t);

 private:
  void show_weapon(int n);
  void start_level_scene();
};

// Per-weapon lock display, on each weapon's display object.
class guns : public eng::Component {
  ENGINE_COMPONENT(guns)
 public:
  int this_weapon_no = 1;
  eng::Ref<eng::Object> locked_obj, unlocked_obj;
  int max_upgrade_limit = 5;
  std::string weapon_string;

  void awake() override;
  void on_enable() override { activate_lock_unlock(); }
  void activate_lock_unlock();

  static void describe(eng::TypeBuilder<guns>& t);
};

// The equip button, the equipped mark and the play button of one weapon's display.
class equip_weapon_buttons : public eng::Component {
  ENGINE_COMPONENT(equip_weapon_buttons)
 public:
  eng::Ref<eng::Object> equip_btn_obj, equiped_btn_obj, play_button, store_tut_panel;
  int my_weapon_no = -1;
  int weapon_no = 0;

  void start() override { activate_equip_btn(); }
  void on_enable() override { activate_equip_btn(); }
  void activate_equip_btn();
  void btn_equip();

  static void describe(eng::TypeBuilder<equip_weapon_buttons>& t);
};

// One upgrade bar: the level of one statistic of one weapon, bought a level at a time.
class inventory : public eng::Component {
  ENGINE_COMPONENT(inventory)
 public:
  std::string inventory_name = "clipsize";  // "clipsize", "damage" or "stability"
  int weapon_number = 1, initial_value = 1, final_value = 3;
  eng::Ref<eng::ui::Text> upgrade_price_text;
  eng::Ref<eng::Object> upgrade_btn, not_enough_coinobj;
  eng::Ref<eng::ui::Image> bar_image;
  std::vector<int> upgrade_prices;  // the price of reaching level i at index i
  std::string weapon_name;          // the store key
  int next_invent_no = 1;

  void awake() override;
  void on_enable() override { fill_bar(); }
  void fill_bar();
  void upgrade_pressed();

  static void describe(eng::TypeBuilder<inventory>& t);
};

}  // namespace game
