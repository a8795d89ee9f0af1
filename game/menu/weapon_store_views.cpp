/*
 * Shows and hides scene objects for three independent store views. The clip-size marks take their
 * level from the saved preferences each time they are enabled, the item views open on the weapon
 * number held by game_data, and the carousel keeps its place in counter. The last two hide their
 * whole lists before showing one index, so an index outside a list leaves that list blank.
 */
#include "game/menu/weapon_store_views.h"

#include "game/menu/menu_common.h"
#include "game/names.h"
#include "game/session/game_data.h"

namespace game {

ENGINE_REGISTER(clip_size_controller)
ENGINE_REGISTER(store_item_open)
ENGINE_REGISTER(StoreItemController)

namespace {
void hide_all(std::vector<eng::Ref<eng::Object>>& v) {
  for (auto& o : v) eng::set_active(o, false);
}
void show_at(std::vector<eng::Ref<eng::Object>>& v, int i) {
  if (i >= 0 && static_cast<size_t>(i) < v.size()) eng::set_active(v[i], true);
}
}  // namespace

// ---- clip-size marks ----

void clip_size_controller::describe(eng::TypeBuilder<clip_size_controller>& t) {
  t.field("weapon_number", &clip_size_controller::weapon_number);
  t.field("initial_value", &clip_size_controller::initial_value);
  t.field("final_value", &clip_size_controller::final_value);
  t.field("upgrade_price_text", &clip_size_controller::upgrade_price_text);
  t.field("upgrade_btn", &clip_size_controller::upgrade_btn);
  t.field("blips", &clip_size_controller::blips);
  t.field("upgrade_prices", &clip_size_controller::upgrade_prices);
  t.op("activate_blips", &clip_size_controller::activate_blips);
}

void clip_size_controller::awake() {
  weapon_name = std::to_string(weapon_number);
  std::string key = keys::weapon_clipsize(weapon_number);
  // Seeds the level only when the key is absent, so a saved upgrade survives. activate_blips later
  // reads the same key.
  if (!eng::prefs().has_key(key)) eng::prefs().set_int(key, initial_value);
}

void clip_size_controller::activate_blips() {
  int level = eng::prefs().get_int(keys::weapon_clipsize(weapon_number));
  // Starts at 1 because element 0 is unused. With four elements and level 2, marks 1 and 2 are lit
  // and 3 is dark.
  for (size_t i = 1; i < blips.size(); ++i) eng::set_active(blips[i], static_cast<int>(i) <= level);
  // Prices are indexed by the level being bought: at level 1 the price shown is upgrade_prices[2],
  // so the table needs an element for that index.
  bool priced = level + 1 >= 0 && static_cast<size_t>(level + 1) < upgrade_prices.size();
  if (level < final_value && priced) {
    eng::set_active(upgrade_btn, true);
    if (upgrade_price_text) upgrade_price_text->text = std::to_string(upgrade_prices[level + 1]);
  } else {
    // At the last level, or past the end of the price table: nothing more to buy.
    eng::set_active(upgrade_btn, false);
    if (upgrade_price_text) upgrade_price_text->text.clear();
  }
}

// ---- item views ----

void store_item_open::describe(eng::TypeBuilder<store_item_open>& t) {
  t.field("items", &store_item_open::items);
  t.field("items_upgrade", &store_item_open::items_upgrade);
  t.field("items_button", &store_item_open::items_button);
  t.op("item_clicked", &store_item_open::item_clicked);
}

void store_item_open::start() { item_clicked(eng::Instance<game_data>()->get_ist_weapon_no()); }

void store_item_open::item_clicked(int no) {
  // The three lists share the weapon number as index. They may differ in length, since show_at
  // skips a list that has no such element.
  hide_all(items);
  hide_all(items_button);
  hide_all(items_upgrade);
  show_at(items, no);
  show_at(items_button, no);
  show_at(items_upgrade, no);
}

// ---- carousel ----

void StoreItemController::describe(eng::TypeBuilder<StoreItemController>& t) {
  t.field("panels", &StoreItemController::panels);
  t.op("Next", &StoreItemController::Next);
  t.op("Previous", &StoreItemController::Previous);
}

void StoreItemController::show_counter() {
  if (counter >= 0 && static_cast<size_t>(counter) < panels.size()) eng::set_active(panels[counter], true);
}

void StoreItemController::Next() {
  hide_all(panels);
  int n = static_cast<int>(panels.size());
  // With fewer than two panels there is nothing to show beyond the unused element 0, so all stay
  // hidden and counter is unchanged.
  if (n < 2) return;
  // With four panels the order is 1, 2, 3, then 1 again. The call from start moves counter from 0
  // to 1.
  if (++counter >= n) counter = 1;
  show_counter();
}

void StoreItemController::Previous() {
  hide_all(panels);
  int n = static_cast<int>(panels.size());
  if (n < 2) return;
  // Wraps from the first visible panel to the last; a counter still at 0 takes the same path.
  if (counter <= 1) counter = n - 1;
  else --counter;
  show_counter();
}

}  // namespace game
