#pragma once
// The consumables shop: medical kits, air strikes and rockets in packs, bought with coins. One panel
// with tabs, opened from the main menu and, during a level, from the in-level interface (the game
// is paused while it is open there). Too few coins hand over to the not-enough-coins panel, which
// comes back to the shop when dismissed.
#include <string_view>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

// What one item button sells: a pack of `number_of_items` for `price` coins.
class purchase_meta : public eng::Component {
  ENGINE_COMPONENT(purchase_meta)
 public:
  eng::Ref<eng::ui::Text> text_label;
  int number_of_items = 1;
  int price = 0;

  void awake() override { show_price(); }
  void start() override { show_price(); }
  void show_price();

  static void describe(eng::TypeBuilder<purchase_meta>& t);
};

class store_selection : public eng::Component {
  ENGINE_COMPONENT(store_selection)
 public:
  eng::Ref<eng::Object> nec_panel;
  bool is_game_play = false;
  int total_coins = 0, total_medi_pack = 0, total_air_strike_pack = 0, total_grenade_pack = 0, total_rocket_pack = 0;
  eng::Ref<eng::Object> prev_panel, prev_panel_1;
  std::vector<eng::Ref<eng::Object>> store_item, store_item_button;  // by tab: 1 kits, 2 strikes, 3 rockets

  void button_item_clicked(int no);
  void buy_medic_pack(eng::Ref<eng::Object> obj_clicked);
  void buy_air_strike_pack(eng::Ref<eng::Object> obj_clicked);
  void buy_rocket_pack(eng::Ref<eng::Object> obj_clicked);
  void back_pressed();
  void back_simple();
  void set_prev_panel(eng::Ref<eng::Object> panel) { prev_panel = panel; }
  void set_prev_1_panel(eng::Ref<eng::Object> panel) { prev_panel_1 = panel; }
  void prev_panel_store(eng::Ref<eng::Object> panel);
  void prev_panel_1_store(eng::Ref<eng::Object> panel);
  void open_nec_panel();
  void highlight_obj(eng::Ref<eng::Object> obj_);
  void get_count_of_items();
  void show_values_function();

  static void describe(eng::TypeBuilder<store_selection>& t);

 private:
  enum class item { medic, air_strike, rocket };
  void buy(item what, const eng::Ref<eng::Object>& obj_clicked);
  void show_not_enough(bool hide_shop);
};

// The not-enough-coins panel: goes back to where it was opened from.
class nec_selection : public eng::Component {
  ENGINE_COMPONENT(nec_selection)
 public:
  eng::Ref<eng::Object> prev_panel;

  void set_prev_panel(eng::Ref<eng::Object> panel) { prev_panel = panel; }
  void ok_pressed();
  void button_item_clicked(int);

  static void describe(eng::TypeBuilder<nec_selection>& t);
};

}  // namespace game
