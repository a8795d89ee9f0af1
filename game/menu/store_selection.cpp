/*
 * Sells item packs for coins and keeps the shop's panels and the game's pause in step. An item
 * button passes its object to one of the buy methods, and buy reads the pack from its
 * purchase_meta and gives pay_for the price and the store write. When that fails, the shop sends
 * itself to the not-enough-coins panel as the panel to return to. The is_game_play flag, set when
 * a tab is clicked while a player exists, decides whether closing restarts time and whether level
 * objects are told of changes.
 */
#include "game/menu/store_selection.h"

#include "engine/anim/anim.h"
#include "game/menu/menu_common.h"
#include "game/names.h"
#include "game/ui/show_values.h"
#include "game/session/store_writes.h"
#include "game/player/main_camera.h"

namespace game {

ENGINE_REGISTER(purchase_meta)
ENGINE_REGISTER(store_selection)
ENGINE_REGISTER(nec_selection)

void purchase_meta::describe(eng::TypeBuilder<purchase_meta>& t) {
  t.field("text_label", &purchase_meta::text_label);
  t.field("number_of_items", &purchase_meta::number_of_items);
  t.field("price", &purchase_meta::price);
}

void purchase_meta::show_price() {
  if (text_label) text_label->text = std::to_string(price);
}

using S = store_selection;

void store_selection::describe(eng::TypeBuilder<store_selection>& t) {
  t.field("nec_panel", &S::nec_panel);
  t.field("store_item", &S::store_item);
  t.field("store_item_button", &S::store_item_button);
  t.op("button_item_clicked", &S::button_item_clicked);
  t.op("buy_medic_pack", &S::buy_medic_pack);
  t.op("buy_air_strike_pack", &S::buy_air_strike_pack);
  t.op("buy_rocket_pack", &S::buy_rocket_pack);
  t.op("back_pressed", &S::back_pressed);
  t.op("back_simple", &S::back_simple);
  t.op("set_prev_panel", &S::set_prev_panel);
  t.op("set_prev_1_panel", &S::set_prev_1_panel);
  t.op("prev_panel_store", &S::prev_panel_store);
  t.op("prev_panel_1_store", &S::prev_panel_1_store);
  t.op("open_nec_panel", &S::open_nec_panel);
  t.op("highlight_obj", &S::highlight_obj);
  t.op("get_count_of_items", &S::get_count_of_items);
  t.op("show_values_function", &S::show_values_function);
}

// Hides every tab page and button mark, then shows the pair numbered `no`. A number outside a list
// shows nothing from that list.
void store_selection::button_item_clicked(int no) {
  get_count_of_items();
  for (auto& p : store_item) eng::set_active(p, false);
  for (auto& b : store_item_button) eng::set_active(b, false);
  if (no >= 0 && static_cast<size_t>(no) < store_item.size()) eng::set_active(store_item[no], true);
  if (no >= 0 && static_cast<size_t>(no) < store_item_button.size()) eng::set_active(store_item_button[no], true);
  // A tagged player means a level is running. Nothing in this class clears the flag afterwards, so
  // later clicks pause the game even when no player is found.
  if (world().find_with_tag(tags::player)) {
    is_game_play = true;
    eng::Time::set_time_scale(0);
  } else if (is_game_play) {
    eng::Time::set_time_scale(0);
  }
  play_interface_sound(world(), cues::menu_click);
}

// Copies the stored counts into the fields and redraws the displays. The level's item controller
// is told only once is_game_play is set.
void store_selection::get_count_of_items() {
  eng::PrefsStore& p = eng::prefs();
  total_coins = p.get_int(keys::total_coins);
  total_medi_pack = p.get_int(keys::medic_pack_count);
  total_air_strike_pack = p.get_int(keys::air_strike_count);
  total_grenade_pack = p.get_int(keys::grenade_count);
  total_rocket_pack = p.get_int(keys::rocket_count);
  show_values::show_all(world());
  if (is_game_play) world().send_to_tagged(tags::store_item_controller, "calculate_variable_values", {},
                                            eng::MessageOptions::DontRequireReceiver);
}

void store_selection::show_values_function() { show_values::show_all(world()); }

void store_selection::show_not_enough(bool hide_shop) {
  eng::set_active(nec_panel, true);
  // The shop passes itself on, so that ok_pressed can switch it back on. The string must match the
  // name nec_selection registers.
  if (nec_panel) nec_panel->send_message("set_prev_panel", eng::arg(&object()), eng::MessageOptions::DontRequireReceiver);
  if (hide_shop) object().set_active(false);
  play_interface_sound(world(), cues::menu_click);
}

// Adds to the stored count rather than replacing it: with 4 kits in the store, a pack of 3 for 50
// coins leaves 7 once pay_for has succeeded.
void store_selection::buy(item what, const eng::Ref<eng::Object>& obj_clicked) {
  purchase_meta* meta = obj_clicked ? obj_clicked->get_component<purchase_meta>() : nullptr;
  if (!meta) {
    eng::log::error("shop: the item button has no purchase_meta; nothing bought");
    return;
  }
  // Whatever is not a medic or air strike pack counts as rockets, so a new item kind needs its own
  // branch here.
  std::string_view key = what == item::medic        ? keys::medic_pack_count
                         : what == item::air_strike ? keys::air_strike_count
                                                    : keys::rocket_count;
  int items = meta->number_of_items;
  // The size test comes first, so a pack of zero or fewer items never reaches pay_for and costs
  // nothing.
  bool bought = items > 0 && pay_for(meta->price, [&] {
                  eng::prefs().set_int(key, eng::prefs().get_int(key) + items);
                });
  if (!bought) {
    show_not_enough(what != item::rocket);  // the rocket tab stays visible behind the notice
    return;
  }
  get_count_of_items();
  show_values::show_all(world());
  // Rockets are the one item here that the gun must hear about during a level.
  if (what == item::rocket && is_game_play)
    world().send_to_tagged(tags::gun, "update_rocket", {}, eng::MessageOptions::DontRequireReceiver);
  play_interface_sound(world(), cues::menu_buy);
}

void store_selection::buy_medic_pack(eng::Ref<eng::Object> obj_clicked) { buy(item::medic, obj_clicked); }
void store_selection::buy_air_strike_pack(eng::Ref<eng::Object> obj_clicked) { buy(item::air_strike, obj_clicked); }
void store_selection::buy_rocket_pack(eng::Ref<eng::Object> obj_clicked) { buy(item::rocket, obj_clicked); }

// Closes the shop and returns to the remembered panel, if there is one. That panel is forgotten at
// once, so the next closing does not reopen it unless it is set again. Time restarts only when the
// shop was used in a level.
void store_selection::back_pressed() {
  if (prev_panel) {
    prev_panel->set_active(true);
    prev_panel.reset();
  }
  object().set_active(false);
  if (is_game_play) {
    eng::Time::set_time_scale(1);
    world().send_to_tagged(tags::ingamegui, "Hide_Banner", {}, eng::MessageOptions::DontRequireReceiver);
  }
  play_interface_sound(world(), cues::menu_click);
}

// Unlike back_pressed, leaves the time scale and the remembered panel alone.
void store_selection::back_simple() { object().set_active(false); }

void store_selection::prev_panel_store(eng::Ref<eng::Object> panel) {
  prev_panel = panel;
  object().set_active(false);
}

void store_selection::prev_panel_1_store(eng::Ref<eng::Object> panel) {
  prev_panel_1 = panel;
  object().set_active(false);
}

void store_selection::open_nec_panel() {
  eng::set_active(nec_panel, true);
  if (nec_panel) nec_panel->send_message("set_prev_panel", eng::arg(&object()), eng::MessageOptions::DontRequireReceiver);
  object().set_active(false);
  eng::Time::set_time_scale(0);
}

void store_selection::highlight_obj(eng::Ref<eng::Object> obj_) {
  if (!obj_) return;
  if (auto* a = obj_->get_component<eng::Animator>()) a->set_trigger("Pressed");
}

// ---- not enough coins ----

void nec_selection::describe(eng::TypeBuilder<nec_selection>& t) {
  t.field("prev_panel", &nec_selection::prev_panel);
  t.op("set_prev_panel", &nec_selection::set_prev_panel);
  t.op("ok_pressed", &nec_selection::ok_pressed);
  t.op("button_item_clicked", &nec_selection::button_item_clicked);
}

// Leaves the time scale alone, so a level paused by the shop stays paused when the shop comes
// back.
void nec_selection::ok_pressed() {
  eng::set_active(prev_panel, true);
  object().set_active(false);
  play_interface_sound(world(), cues::menu_click);
}

void nec_selection::button_item_clicked(int) { play_interface_sound(world(), cues::menu_click); }

}  // namespace game
