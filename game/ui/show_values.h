#pragma once
// A label outside the level that shows a stored balance: coins, stars, medical kits, air strikes
// or rockets. Refreshed on creation, first frame, enable and whenever a balance changes.
#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

enum class value_type { coins = 0, stars = 1, medic = 2, airstrike = 3, rocket = 4 };

class show_values : public eng::Component {
  ENGINE_COMPONENT(show_values)
 public:
  value_type kind = value_type::coins;  // "type" in scene files (type() is the component's own)
  eng::Ref<eng::ui::Text> text;  // this object's label when not set

  void awake() override { show(); }
  void start() override { show(); }
  void on_enable() override { show(); }
  void show();

  // Refreshes every such label in the loaded scenes.
  static void show_all(eng::World& w);

  static void describe(eng::TypeBuilder<show_values>& t);
};

// Sum of the digit values of characters 1 to 30 of the three stored star strings (characters
// that are missing or not digits count 0).
int stored_star_total();

}  // namespace game
