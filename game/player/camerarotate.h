#pragma once
// A pitch-only look driven by the vertical pointer axis, finer while the "Aim" button is held.
#include "engine/core/core.h"

namespace game {

class camerarotate : public eng::Component {
  ENGINE_COMPONENT(camerarotate)
 public:
  float minimumY = -70, maximumY = 70;
  float aimSens = 2, normalSens = 6;
  float speed = 1, smooth = 0.5f;
  float rotationY = 0;

  void update() override;
  static void describe(eng::TypeBuilder<camerarotate>& t);
};

// Turns its object to face the object tagged "look", once, on its first frame.
class lookat : public eng::Component {
  ENGINE_COMPONENT(lookat)
 public:
  void start() override;
  static void describe(eng::TypeBuilder<lookat>& t) {}
};

}  // namespace game
