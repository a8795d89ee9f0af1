#pragma once
// Splash damage of a rocket that strikes scenery: soldiers near the impact are killed, those a
// little further away are wounded. One per level, on the object tagged "rocket_damage_controller".
#include <memory>

#include "engine/core/core.h"

namespace game {

class rocket_damage_controller : public eng::Component {
  ENGINE_COMPONENT(rocket_damage_controller)
 public:
  static constexpr float kKillDamage = 1500.f;
  static constexpr float kWoundDamage = 50.f;
  static constexpr float kExplosionSeconds = 5.f;

  std::shared_ptr<const eng::Template> explosion;
  float min_explode_distance = 0;   // kill radius
  float max_explode_distance = 15;  // wound radius

  // `pos`: the rocket's own object, at the point of impact.
  void rocket_hit(eng::Object* pos);
  static void describe(eng::TypeBuilder<rocket_damage_controller>& t);

 private:
  eng::Routine strike();
};

}  // namespace game
