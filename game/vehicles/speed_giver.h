#pragma once
// What a waypoint of a ride asks of the ride: its speed towards the point, and whether reaching
// it alerts the soldiers, loses the level or ends a speed-up from the wave release.
#include "engine/core/core.h"

namespace game {

class speed_giver : public eng::Component {
  ENGINE_COMPONENT(speed_giver)
 public:
  bool can_alert = false;
  bool can_fail_level = false;
  float speed = 5;
  bool interjection_point = false;

  static void describe(eng::TypeBuilder<speed_giver>& t);
};

}  // namespace game
