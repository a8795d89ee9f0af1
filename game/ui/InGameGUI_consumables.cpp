// Medical kits, rockets and air strikes from the in-level panel, and the shop opened on one of them.
#include "game/ui/InGameGUI.h"

#include <algorithm>

#include "engine/platform/prefs_store.h"
#include "game/session/GameManager.h"
#include "game/player/store_item_controller.h"
#include "game/names.h"
#include "game/player/main_camera.h"

namespace game {

// ---- shop and consumables ----

void InGameGUI::open_shop_on(int item, const eng::Ref<eng::Object>& previous) {
  eng::set_active(store_panel, true);
  if (!store_panel) return;
  if (previous) store_panel->send_message("set_prev_panel", eng::arg(previous.get()), eng::MessageOptions::DontRequireReceiver);
  store_panel->send_message("button_item_clicked", eng::arg(item), eng::MessageOptions::DontRequireReceiver);
}

void InGameGUI::buy_button_pressed() {
  eng::set_active(store_panel, true);
  if (store_panel && level_fail_panel)
    store_panel->send_message("set_prev_panel", eng::arg(level_fail_panel.get()), eng::MessageOptions::DontRequireReceiver);
  play_interface_sound(world(), cues::hud_click);
}

void InGameGUI::set_support_buttons(bool shown) {
  // The weapon trial never shows the support weapons, whatever tutorial or strike ends.
  if (shown && GameManager::game_mode != 1) return;
  for (auto& b : test_mode_btn) eng::set_active(b, shown);
}

void InGameGUI::air_strike_pressed() {
  if (total_air_strikes <= 0) {
    open_shop_on(2, ingame_penel);
    return;
  }
  // The buttons go away only for a strike that has started: its end step shows them again.
  const bool already_running = store_item_controller::can_fire_air;
  if (store_controller) store_controller->send_message("bombard_enemies");
  if (!already_running && store_item_controller::can_fire_air) set_support_buttons(false);
  play_interface_sound(world(), cues::hud_request_air_strike);
}

void InGameGUI::medi_kit_pressed() {
  if (total_medic_packs <= 0) {
    open_shop_on(1, ingame_penel);
    return;
  }
  if (player_health >= 80) eng::set_active(medicl_panel, true);
  else if (store_controller) store_controller->send_message("use_medic_kit");
}

void InGameGUI::buy_rockets() {
  open_shop_on(3, ingame_penel);
  play_interface_sound(world(), cues::hud_click);
}

void InGameGUI::coins_add_pressed() {
  eng::set_active(not_enough_panel, true);
  play_interface_sound(world(), cues::hud_click);
}

void InGameGUI::check_for_rockets() {
  int saved = eng::prefs().get_int(keys::saved_missiles);
  eng::log::print(std::to_string(saved));
  eng::prefs().set_int(keys::saved_missiles, std::min(saved, rocket_remaining));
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
  store_item_controller::can_fire_air = false;  // another strike may start
  set_support_buttons(true);
}

}  // namespace game
