#pragma once
// Background actors. A horse (tagged "horse") bleeds on every hit and, at 0 health, plays its
// death and sound, drops its tag and is removed 5 s later; it never touches the score. A traffic
// car turns towards the points of its chain one after the other and runs the chain back and forth.
#include <memory>
#include <vector>

#include "engine/core/core.h"

namespace eng {
class Animator;
class AudioSource;
}  // namespace eng

namespace game {

class horse_controller : public eng::Component {
  ENGINE_COMPONENT(horse_controller)
 public:
  static constexpr float kBloodSeconds = 3.f;
  static constexpr float kRemoveAfter = 5.f;

  int health_value = 100;
  bool is_dead = false;
  std::shared_ptr<const eng::Template> blood_prefab;
  eng::Ref<eng::Animator> animator;
  eng::Ref<eng::AudioSource> audiosource;

  void damage_is(float damage_done);
  void die_with_barrel_explosion() { damage_is(1000); }
  void die_with_air_strike() { damage_is(1000); }
  void died_actions();
  void destroy_me();

  void start() override;
  static void describe(eng::TypeBuilder<horse_controller>& t);
};

class moving_car_script : public eng::Component {
  ENGINE_COMPONENT(moving_car_script)
 public:
  static constexpr float kNearEnough = 0.2f;
  static constexpr int kDistanceCheckInterval = 5;

  std::vector<eng::Ref<eng::Object>> position;  // the chain of points
  float speed = 10;  // for whatever drives the car forward; this component only steers
  eng::Ref<eng::Object> target_transform;
  int counter = 0;
  bool stop_for_seconds = false;
  int i = 0;

  void assign_pos();

  void start() override;
  void update() override;
  static void describe(eng::TypeBuilder<moving_car_script>& t);

 private:
  eng::Routine wait_then_assign();
};

// Drives its object forward along its own heading at the speed of the car's steering component
// (the traffic cars of the layouts), so that the chain is actually driven.
class car_drive : public eng::Component {
  ENGINE_COMPONENT(car_drive)
 public:
  void update() override;
  static void describe(eng::TypeBuilder<car_drive>&) {}
};

}  // namespace game
