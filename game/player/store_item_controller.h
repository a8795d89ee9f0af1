#pragma once
// The level's holder of the consumables the player carries in (air strikes, medical kits, shields,
// rockets). Counts are read from the store at level start, spent when the heads-up display asks,
// written back at once and pushed to the display. On the object tagged "store_item_controller".
#include <memory>

#include "engine/core/core.h"

namespace game {

class InGameGUI;

class store_item_controller : public eng::Component {
  ENGINE_COMPONENT(store_item_controller)
 public:

  eng::Ref<eng::Object> player;
  eng::Ref<InGameGUI> gui_script;
  int air_strike_count = 0;
  int medic_pack_count = 0;
  int shield_count = 0;
  int rocket_count = 0;
  bool can_bombar = false;
  std::shared_ptr<const eng::Template> jet;

  // An air strike is under way; no second one starts meanwhile. Outlives the scene.
  static inline bool can_fire_air = false;

  void set_player_prefs();
  void calculate_variable_values();
  void set_gui_values();
  void bombard_enemies();
  void consume_air_strike();
  void use_medic_kit();
  void consume_rocket();

  void awake() override;
  void start() override;
  static void describe(eng::TypeBuilder<store_item_controller>& t);
};

}  // namespace game
