#pragma once
// Small helpers that place the player's helicopter at the start of a level: the approach to the
// route's first point (then the ride takes over), a hover that does not travel, facing a marked
// spot, and seating an object in the helicopter.
#include <vector>

#include "engine/core/core.h"

namespace game {

class heli_movement : public eng::Component {
  ENGINE_COMPONENT(heli_movement)
 public:
  static constexpr float kReachedDistance = 0.2f;
  static constexpr int kCheckInterval = 5;

  float speed = 3.5f;
  eng::Ref<eng::Object> target_transform;
  int counter = 0;
  bool reached = false;
  std::vector<eng::Ref<eng::Object>> way_points;

  void start() override;
  void update() override;
  static void describe(eng::TypeBuilder<heli_movement>& t);
};

class heli_static_movement : public eng::Component {
  ENGINE_COMPONENT(heli_static_movement)
 public:
  void start() override { object().set_rotation(eng::kIdentity); }
  static void describe(eng::TypeBuilder<heli_static_movement>&) {}
};

class heli_to_look : public eng::Component {
  ENGINE_COMPONENT(heli_to_look)
 public:
  void start() override;
  static void describe(eng::TypeBuilder<heli_to_look>&) {}
};

class go_into_heli : public eng::Component {
  ENGINE_COMPONENT(go_into_heli)
 public:
  void start() override;
  static void describe(eng::TypeBuilder<go_into_heli>&) {}
};

}  // namespace game
