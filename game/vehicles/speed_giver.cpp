/*
 * Exposes a waypoint's settings to the engine by name; ride_follower reads them when it picks the
 * point as its target.
 */
#include "game/vehicles/speed_giver.h"

namespace game {

ENGINE_REGISTER(speed_giver)

void speed_giver::describe(eng::TypeBuilder<speed_giver>& t) {
  t.field("can_alert", &speed_giver::can_alert);
  t.field("can_fail_level", &speed_giver::can_fail_level);
  t.field("speed", &speed_giver::speed);
  t.field("interjection_point", &speed_giver::interjection_point);
}

}  // namespace game
