#pragma once
// A simpler humvee driver for templates that walk their humvee on the navigation surface: it
// drives to an end point (its number's, or a random one) at a random speed, stops a random
// distance short, and starts its gun. "explode" takes it out and counts it.
#include <memory>

#include "engine/core/core.h"

namespace eng {
class NavMeshAgent;
}

namespace game {

class class_of_trans;

class humvee_controller : public eng::Component {
  ENGINE_COMPONENT(humvee_controller)
 public:
  static constexpr int kCheckInterval = 5;

  // ---- scene ----
  eng::Ref<eng::Object> weapon;
  std::shared_ptr<const eng::Template> destroyed_car, air_strike_explosion;
  int total_health = 100;

  // ---- run time ----
  eng::Ref<class_of_trans> start_pos_script, end_pos_script;
  eng::Ref<eng::NavMeshAgent> agent;
  int max_start_pos = 0, max_end_pos = 0;
  bool is_moving = false;
  eng::Ref<eng::Object> target_point;
  int counter = 0;
  int stopping_distance = 0;
  bool is_destroyed = false;
  int my_pos_id = -1;

  void set_spawn_id(int id) { my_pos_id = id; }
  void explode();
  void damage(int damage_amount);

  void start() override;
  void update() override;
  static void describe(eng::TypeBuilder<humvee_controller>& t);

 private:
  void destroyed(bool with_explosion);
};

}  // namespace game
