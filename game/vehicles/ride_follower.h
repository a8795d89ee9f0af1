#pragma once
// The player's ride: the player object itself follows a route of waypoints laid out in the level,
// flying (bird_movement_1) or sailing (bird_movement_Boat). Each waypoint's speed_giver sets the
// speed towards it and may alert the soldiers or lose the level on arrival; the wave release
// speeds the ride up ("increase_speed") until the next interjection point, and the ride asks the
// wave release for the next group ("show_enemy" to the layout tagged "env").
//
// The route loops: after the last point the ride heads for point 1 again. A route with no
// waypoint leaves the ride standing (logged once); one with a single waypoint is flown to once.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace game {

class ride_follower : public eng::Component {
 public:
  static constexpr float kStartSpeed = 10;    // before the first point and after a speed-up
  static constexpr float kArrivalDistance = 3.3f;
  static constexpr int kArrivalCheckInterval = 5;

  std::vector<eng::Ref<eng::Object>> way_points;
  float chasing_speed = kStartSpeed;
  int current_pt = -1;
  int rand_pt = 0;
  eng::Vec3 current_target{0.f};
  bool is_moving = false;
  int frame_counter = 0;
  float damping = 0.9f;
  bool can_alert_local = false;
  bool can_fail_level_local = false;
  bool slow_speed = false;
  bool increase_speed_bool = false;
  // The player sits in a vehicle (its parent): the ride moves and turns the vehicle, and the
  // player's own look stays free. Off: the ride moves its own object.
  bool ride_in_parent = false;

  void start() override;
  void update() override;

  void get_trans_container();
  void next_pt();
  void increase_speed();

  // True while the ride may not move for want of a route (no waypoint, or a single one reached).
  bool holding() const { return holding_; }
  // What the ride moves: the vehicle the player sits in, or its own object.
  eng::Object& carrier() const;

 protected:
  virtual std::string_view container_tag() const = 0;
  // The helicopter ride asks for the next wave at every new point; the boat only at the end of a
  // speed-up.
  virtual bool shows_enemy_at_every_point() const = 0;
  virtual std::string_view log_name() const = 0;

  template <class T>
  static void describe_common(eng::TypeBuilder<T>& t);

 private:
  void arrive(bool run_point_actions);
  void hold(const std::string& why);
  bool holding_ = false;
};

class bird_movement_1 : public ride_follower {
  ENGINE_COMPONENT(bird_movement_1)
 public:
  static constexpr const char* kContainerTag = "heli_wandering_pos";
  static void describe(eng::TypeBuilder<bird_movement_1>& t) { describe_common(t); }

 protected:
  std::string_view container_tag() const override { return kContainerTag; }
  bool shows_enemy_at_every_point() const override { return true; }
  std::string_view log_name() const override { return "Bird_Movement_1"; }
};

class bird_movement_Boat : public ride_follower {
  ENGINE_COMPONENT(bird_movement_Boat)
 public:
  static constexpr const char* kContainerTag = "boat_wandering_pos";
  static void describe(eng::TypeBuilder<bird_movement_Boat>& t) { describe_common(t); }

 protected:
  std::string_view container_tag() const override { return kContainerTag; }
  bool shows_enemy_at_every_point() const override { return false; }
  std::string_view log_name() const override { return "Bird_Movement_Boat"; }
};

}  // namespace game
