#pragma once
// Smaller views of the weapon store: the clip size shown as a row of level marks, the item views of
// the upgrade panel (one per weapon), and a carousel of panels.
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

// The clip-size statistic as marks: mark i lit for level i (element 0 unused).
class clip_size_controller : public eng::Component {
  ENGINE_COMPONENT(clip_size_controller)
 public:
  int weapon_number = 1, initial_value = 1, final_value = 3;
  eng::Ref<eng::ui::Text> upgrade_price_text;
  eng::Ref<eng::Object> upgrade_btn;
  std::vector<eng::Ref<eng::Object>> blips;
  std::vector<int> upgrade_prices;  // by target level
  std::string weapon_name;

  void awake() override;
  void on_enable() override { activate_blips(); }
  void activate_blips();

  static void describe(eng::TypeBuilder<clip_size_controller>& t);
};

// The item views of the upgrade panel, by weapon number.
class store_item_open : public eng::Component {
  ENGINE_COMPONENT(store_item_open)
 public:
  std::vector<eng::Ref<eng::Object>> items, items_upgrade, items_button;

  void start() override;
  void item_clicked(int no);

  static void describe(eng::TypeBuilder<store_item_open>& t);
};

// A carousel of panels; element 0 is never shown.
class StoreItemController : public eng::Component {
  ENGINE_COMPONENT(StoreItemController)
 public:
  std::vector<eng::Ref<eng::Object>> panels;
  int counter = 0;

  void start() override { Next(); }
  void Next();
  void Previous();

  static void describe(eng::TypeBuilder<StoreItemController>& t);

 private:
  void show_counter();
};

}  // namespace game
