/*
 * Turns an object about one of its local axes every frame, reading the axis name anew each time;
 * an unknown name, "-y" included, is logged on every update and leaves the object still.
 */
#include "game/player/rotate.h"

namespace game {

ENGINE_REGISTER(rotate)

void rotate::describe(eng::TypeBuilder<rotate>& t) {
  t.field("rotate_along", &rotate::rotate_along);
  t.field("speed", &rotate::speed);
}

void rotate::update() {
  eng::Vec3 axis;
  if (rotate_along == "x") axis = {1, 0, 0};
  else if (rotate_along == "y") axis = {0, 1, 0};
  else if (rotate_along == "z") axis = {0, 0, 1};
  else if (rotate_along == "-x") axis = {-1, 0, 0};
  else if (rotate_along == "-z") axis = {0, 0, -1};
  else {
    eng::log::print("please! check your cordinate for rotating for " + object().name());
    return;
  }
  // Unscaled: the barrel keeps spinning at its pace in slow motion.
  object().rotate(axis, speed * eng::Time::unscaled_delta_time(), eng::Space::Self);
}

}  // namespace game
