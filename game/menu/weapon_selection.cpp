/*
 * Shows one weapon at a time, sells weapons and their upgrades, and starts the level. Browsing
 * changes only current_weapon and the object on display; the equipped weapon is held in game_data,
 * and unlocks and upgrade levels in the store. set_game_data_values carries the displayed weapon
 * and its stored statistics into game_data, which the equip buttons read to choose their state.
 * Purchases go through pay_for, with the store writes in its callback. The displays refresh in
 * on_enable, so switching a weapon's object off and on redraws its lock and buttons.
 */
#include "game/menu/weapon_selection.h"

#include "engine/platform/url_opener.h"
#include "game/ui/links.h"
#include "game/menu/Language_Changer_Manager.h"
#include "game/menu/menu_common.h"
#include "game/names.h"
#include "game/session/GameManager.h"
#include "game/session/game_data.h"
#include "game/ui/show_values.h"
#include "game/session/store_writes.h"
#include "game/player/main_camera.h"

namespace game {

ENGINE_REGISTER(weapon_selection)
ENGINE_REGISTER(guns)
ENGINE_REGISTER(equip_weapon_buttons)
ENGINE_REGISTER(inventory)

using W = weapon_selection;

void weapon_selection::describe(eng::TypeBuilder<weapon_selection>& t) {
  t.field("guns", &W::guns);
  t.field("loading_panel", &W::loading_panel);
  t.field("not_enough_coinobj", &W::not_enough_coinobj);
  t.field("level_sel_panel", &W::level_sel_panel);
  t.field("store_panel", &W::store_panel);
  t.field("weapon_button", &W::weapon_button);
  t.field("upgrade_panel", &W::upgrade_panel);
  t.field("upgrade_guns", &W::upgrade_guns);
  // The upgrade bars send "show_total_coins" and the equip buttons "set_game_data_values" by name,
  // so these strings must stay as the senders write them.
  t.op("show_total_coins", &W::show_total_coins);
  t.op("activate_weapon", &W::activate_weapon);
  t.op("disable_all", &W::disable_all);
  t.op("next_weapon_btn_click", &W::next_weapon_btn_click);
  t.op("jump_to_weapon", &W::jump_to_weapon);
  t.op("prev_weapon_btn_click", &W::prev_weapon_btn_click);
  t.op("buy_weapon", &W::buy_weapon);
  t.op("set_game_data_values", &W::set_game_data_values);
  t.op("next_pressed", &W::next_pressed);
  t.op("Test_Weapon", &W::Test_Weapon);
  t.op("back_pressed", &W::back_pressed);
  t.op("rate_us_pressed", &W::rate_us_pressed);
  t.op("open_store", &W::open_store);
  t.op("upgrade_weapon", &W::upgrade_weapon);
  t.op("back_of_upgrade", &W::back_of_upgrade);
}

void weapon_selection::awake() {
  eng::set_active(weapon_button, true);
  eng::set_active(upgrade_panel, false);
}

// The order matters: activate_weapon settles current_weapon, and set_game_data_values then copies
// that weapon's statistics. Setting game_mode to 1 also undoes the 0 left by Test_Weapon.
void weapon_selection::on_enable() {
  if (eng::Object* ads = world().find_with_tag(tags::ads_obj)) ads_obj = ads;
  GameManager::game_mode = 1;
  show_total_coins();
  activate_weapon();
  set_game_data_values();
  // Element 0 is unused, so a list of 4 gives 3 weapons, numbered 1 to 3.
  total_weapons = static_cast<int>(guns.size()) - 1;
}

void weapon_selection::show_total_coins() { show_values::show_all(world()); }

// Puts the equipped weapon on display and stores its number. With weapons 1 to 3, a saved 5 falls
// back to 1.
void weapon_selection::activate_weapon() {
  int w = eng::Instance<game_data>()->get_ist_weapon_no();
  int last = static_cast<int>(guns.size()) - 1;
  if (w < 1 || w > last) w = 1;  // only weapons that exist are ever equipped
  for (int i = 1; i <= last; ++i) eng::set_active(guns[i], i == w);
  current_weapon = w;
  eng::prefs().set_int(keys::current_weapon, w);
}

void weapon_selection::disable_all() {
  for (size_t i = 1; i < guns.size(); ++i) eng::set_active(guns[i], false);
}

// Changes the display without equipping: neither the store nor game_data is written. The old
// weapon is hidden before the new one is shown, so asking for the weapon already on display leaves
// it visible.
void weapon_selection::show_weapon(int n) {
  if (current_weapon >= 1 && static_cast<size_t>(current_weapon) < guns.size()) eng::set_active(guns[current_weapon], false);
  current_weapon = n;
  if (n >= 1 && static_cast<size_t>(n) < guns.size()) eng::set_active(guns[n], true);
}

void weapon_selection::next_weapon_btn_click() {
  int n = current_weapon + 1;
  // Wraps past the end: with 3 weapons, 3 goes to 4 and then to 1.
  if (n > total_weapons) n = 1;
  show_weapon(n);
  play_interface_sound(world(), cues::menu_next);
}

void weapon_selection::jump_to_weapon(int wep_no) {
  show_weapon(wep_no > total_weapons || wep_no < 1 ? 1 : wep_no);
  play_interface_sound(world(), cues::menu_click);
}

void weapon_selection::prev_weapon_btn_click() {
  int n = current_weapon - 1;
  // Wraps the other way: from 1 the count reaches 0 and becomes the last weapon.
  if (n <= 0) n = total_weapons;
  show_weapon(n);
  play_interface_sound(world(), cues::menu_next);
}

void weapon_selection::buy_weapon(eng::Ref<eng::Object> coins_req) {
  eng::ui::Text* label = coins_req ? coins_req->get_component<eng::ui::Text>() : nullptr;
  // The price comes from the label's text, so that text must stay a plain number. Without a
  // readable price pay_for is not called.
  std::optional<int> price = label ? menu::parse_price(label->text) : std::nullopt;
  if (!price) {
    eng::log::error("weapon store: the price label of weapon " + std::to_string(current_weapon) +
                    " does not hold a whole number of coins; nothing bought");
  }
  int n = current_weapon;
  bool bought = price && pay_for(*price, [&] {
                  eng::PrefsStore& p = eng::prefs();
                  p.set_int(keys::weapon_unlocked(n), 1);
                  p.set_int(keys::current_weapon, n);
                  // activate_weapon takes its number from game_data, so the new weapon must be set
                  // there before it runs below.
                  eng::Instance<game_data>()->set_ist_weapon_no(n);
                });
  if (bought) {
    // The bought weapon is already on display, so it is switched off and on again to make its
    // on_enable handlers read the new unlock. Activating it alone would leave the locked view
    // standing.
    disable_all();
    activate_weapon();
    show_total_coins();
  } else {
    eng::set_active(not_enough_coinobj, true);
  }
  play_interface_sound(world(), cues::menu_click);
}

// Makes the weapon on display the equipped one and copies its stored upgrade levels for the level
// to use. The stability level goes into the field called zoom.
void weapon_selection::set_game_data_values() {
  game_data& data = *eng::Instance<game_data>();
  data.set_ist_weapon_no(current_weapon);
  eng::PrefsStore& p = eng::prefs();
  data.ist_clip_size = p.get_int(keys::weapon_clipsize(current_weapon));
  data.ist_damage = p.get_int(keys::weapon_damage(current_weapon));
  data.zoom = p.get_int(keys::weapon_stability(current_weapon));
}

void weapon_selection::start_level_scene() {
  object().set_active(false);
  eng::set_active(loading_panel, true);
  if (loading_panel) loading_panel->send_message("start_loading", eng::arg(kLevelScene));
  play_interface_sound(world(), cues::menu_play);
}

void weapon_selection::next_pressed() {
  // Upgrades bought on this screen are written to the store alone, so the values are copied once
  // more before the level starts.
  set_game_data_values();
  start_level_scene();
}

// Starts the same scene as next_pressed, but with game_mode 0 and the trial weapon's number in the
// store. The equipped weapon in game_data is not changed.
void weapon_selection::Test_Weapon(int weapon_no) {
  GameManager::game_mode = 0;
  eng::prefs().set_int(keys::test_weapon_no, weapon_no);
  start_level_scene();
}

void weapon_selection::back_pressed() {
  eng::set_active(level_sel_panel, true);
  play_interface_sound(world(), cues::menu_click);
  object().set_active(false);
}

void weapon_selection::rate_us_pressed() {
  eng::open_url(links::rate_us_link);
  play_interface_sound(world(), cues::menu_click);
}

void weapon_selection::open_store() { eng::set_active(store_panel, true); }

void weapon_selection::upgrade_weapon(int n) {
  eng::set_active(upgrade_panel, true);
  eng::set_active(weapon_button, false);
  // Hides the bars of every weapon first, since back_of_upgrade leaves the last set active inside
  // the hidden panel.
  for (auto& u : upgrade_guns) eng::set_active(u, false);
  if (n >= 0 && static_cast<size_t>(n) < upgrade_guns.size()) eng::set_active(upgrade_guns[n], true);
  play_interface_sound(world(), cues::menu_click);
}

void weapon_selection::back_of_upgrade() {
  play_interface_sound(world(), cues::menu_click);
  eng::set_active(upgrade_panel, false);
  eng::set_active(weapon_button, true);
}

// ---- lock display ----

void guns::describe(eng::TypeBuilder<guns>& t) {
  t.field("this_weapon_no", &guns::this_weapon_no);
  t.field("locked_obj", &guns::locked_obj);
  t.field("unlocked_obj", &guns::unlocked_obj);
  t.field("max_upgrade_limit", &guns::max_upgrade_limit);
  t.op("activate_lock_unlock", &guns::activate_lock_unlock);
}

// Gives a weapon without a stored state a locked one. Weapon 1 is unlocked on each awake, so the
// player has at least one weapon.
void guns::awake() {
  weapon_string = std::to_string(this_weapon_no);
  eng::PrefsStore& p = eng::prefs();
  std::string key = keys::weapon_unlocked(this_weapon_no);
  if (!p.has_key(key)) p.set_int(key, 0);
  if (this_weapon_no == 1) p.set_int(key, 1);
}

void guns::activate_lock_unlock() {
  bool unlocked = eng::prefs().get_int(keys::weapon_unlocked(this_weapon_no)) != 0;
  eng::set_active(locked_obj, !unlocked);
  eng::set_active(unlocked_obj, unlocked);
}

// ---- equip buttons ----

void equip_weapon_buttons::describe(eng::TypeBuilder<equip_weapon_buttons>& t) {
  t.field("equip_btn_obj", &equip_weapon_buttons::equip_btn_obj);
  t.field("equiped_btn_obj", &equip_weapon_buttons::equiped_btn_obj);
  t.field("play_button", &equip_weapon_buttons::play_button);
  t.field("store_tut_panel", &equip_weapon_buttons::store_tut_panel);
  t.op("activate_equip_btn", &equip_weapon_buttons::activate_equip_btn);
  t.op("btn_equip", &equip_weapon_buttons::btn_equip);
}

// Shows the equipped mark and the play button together, or the equip button alone. For weapon 2 on
// display with 3 equipped, the equip button appears and play is hidden.
void equip_weapon_buttons::activate_equip_btn() {
  weapon_no = eng::Instance<game_data>()->get_ist_weapon_no();
  if (auto* g = object().get_component<guns>()) my_weapon_no = g->this_weapon_no;
  bool equipped = weapon_no == my_weapon_no;
  eng::set_active(equiped_btn_obj, equipped);
  eng::set_active(equip_btn_obj, !equipped);
  eng::set_active(play_button, equipped);
}

void equip_weapon_buttons::btn_equip() {
  // The screen must update game_data first, because activate_equip_btn reads the equipped number
  // from there. It equips the weapon the screen has on display.
  if (auto* screen = world().find_object_of_type<weapon_selection>(true))
    screen->object().send_message("set_game_data_values");
  activate_equip_btn();
  play_interface_sound(world(), cues::menu_click);
}

// ---- upgrade bars ----

void inventory::describe(eng::TypeBuilder<inventory>& t) {
  t.field("inventory_name", &inventory::inventory_name);
  t.field("weapon_number", &inventory::weapon_number);
  t.field("initial_value", &inventory::initial_value);
  t.field("final_value", &inventory::final_value);
  t.field("upgrade_price_text", &inventory::upgrade_price_text);
  t.field("upgrade_btn", &inventory::upgrade_btn);
  t.field("not_enough_coinobj", &inventory::not_enough_coinobj);
  t.field("bar_image", &inventory::bar_image);
  t.field("upgrade_prices", &inventory::upgrade_prices);
  t.op("fill_bar", &inventory::fill_bar);
  t.op("upgrade_pressed", &inventory::upgrade_pressed);
}

// The key is built before fill_bar needs it. It must name the same entry that set_game_data_values
// reads, or a bought upgrade would not reach the level.
void inventory::awake() {
  weapon_name = eng::key("weapon_", weapon_number, "_" + inventory_name);
  if (!eng::prefs().has_key(weapon_name)) eng::prefs().set_int(weapon_name, initial_value);
}

void inventory::fill_bar() {
  int level = eng::prefs().get_int(weapon_name);
  // One level is a fifth of the bar, so level 3 fills 0.6 of it.
  if (bar_image) bar_image->fill_amount = static_cast<float>(level) * 0.2f;
  // The price of the next level sits at index level + 1: from level 1 the label shows
  // upgrade_prices[2], and the table needs at least 3 entries.
  bool priced = level + 1 >= 0 && static_cast<size_t>(level + 1) < upgrade_prices.size();
  if (level < final_value && !priced) {
    // A price table shorter than its bar: the level cannot be bought rather than bought for a
    // price read from outside the table.
    eng::log::error("upgrade bar " + object().path() + ": field 'upgrade_prices' has no price for level " +
                    std::to_string(level + 1) + " (final_value " + std::to_string(final_value) + ")");
  }
  if (level < final_value && priced) {
    if (upgrade_price_text) upgrade_price_text->text = std::to_string(upgrade_prices[level + 1]);
    eng::set_active(upgrade_btn, true);
    next_invent_no = level + 1;
  } else {
    eng::set_active(upgrade_btn, false);
    if (upgrade_price_text) upgrade_price_text->text = translated(terms::upgrade);
    // With next_invent_no equal to the level, upgrade_pressed has nothing higher to buy and
    // refuses.
    next_invent_no = level;
  }
}

// Buys the level that fill_bar last offered, at the price it wrote on the label. The level is read
// from the store again, and pay_for comes last in the chain, so no coins are taken when an earlier
// condition fails.
void inventory::upgrade_pressed() {
  int level = eng::prefs().get_int(weapon_name);
  std::optional<int> price =
      upgrade_price_text ? menu::parse_price(upgrade_price_text->text) : std::optional<int>{};
  bool bought = level < final_value && next_invent_no > level && price &&
                pay_for(*price, [&] { eng::prefs().set_int(weapon_name, next_invent_no); });
  if (bought) {
    // Redraws the bar and offers the following level; without this a second press would find
    // next_invent_no no higher than the stored level.
    fill_bar();
    if (eng::Object* screen = object().root().find("Weapon_Selection"))
      screen->send_message("show_total_coins", eng::MessageOptions::DontRequireReceiver);
  } else {
    eng::set_active(not_enough_coinobj, true);
  }
  play_interface_sound(world(), cues::menu_click);
}

}  // namespace game
