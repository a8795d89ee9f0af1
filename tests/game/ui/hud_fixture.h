#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/ui.h"
#include "game/session/GameManager.h"
#include "game/session/game_data.h"
#include "game/ui/InGameGUI.h"

namespace ui_test {

// Writes down the named messages the display sends to the player, the consumables, the shop and
// the loading screen.
class message_probe : public eng::Component {
  ENGINE_COMPONENT(message_probe)
 public:
  std::vector<std::string> got;
  // Stands in for the consumables holder: a strike starts (and takes the lock) when one can.
  bool strike_starts = true;
  void bombard_enemies();
  void use_medic_kit() { got.push_back("use_medic_kit"); }
  void consume_rocket() { got.push_back("consume_rocket"); }
  void calculate_variable_values() { got.push_back("calculate_variable_values"); }
  void SwitchGun() { got.push_back("SwitchGun"); }
  void set_prev_panel(eng::Object* o) { got.push_back("set_prev_panel " + (o ? o->name() : std::string("none"))); }
  void button_item_clicked(int n) { got.push_back("button_item_clicked " + std::to_string(n)); }
  void start_loading(const std::string& scene) { got.push_back("start_loading " + scene); }
  void start_loading_loaded() { got.push_back("start_loading_loaded"); }
  static void describe(eng::TypeBuilder<message_probe>& t);
};

void reset_session_state();

class HudFixture : public ::testing::Test {
 protected:
  eng::World w{SNIPER_ASSET_DIR};
  eng::Object* hud = nullptr;
  game::InGameGUI* gui = nullptr;
  message_probe* player = nullptr;
  message_probe* consumables = nullptr;
  message_probe* shop = nullptr;

  void SetUp() override;
  void TearDown() override;
  // Builds the display from the packaged template (after the player and consumables exist).
  void make_hud();
  eng::Object& child(const std::string& path) const;
  std::string label(const std::string& path) const;
  bool shown(const std::string& path) const { return child(path).active_self(); }
};

}  // namespace ui_test
