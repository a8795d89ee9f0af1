/*
 * Moves the player's ride from waypoint to waypoint. start collects the route and calls next_pt,
 * which picks the target and takes over speed and flags from the point's speed_giver; update
 * steers the carrier there, and arrive carries out those flags before calling next_pt again.
 * increase_speed overrides the points' speeds until an interjection point ends it.
 */
#include "game/vehicles/ride_follower.h"

#include "game/names.h"
#include "game/session/golden_effect_controller.h"
#include "game/session/tutorial.h"
#include "game/vehicles/route_container.h"
#include "game/vehicles/speed_giver.h"

namespace game {

ENGINE_REGISTER(bird_movement_1)
ENGINE_REGISTER(bird_movement_Boat)

template <class T>
void ride_follower::describe_common(eng::TypeBuilder<T>& t) {
  // A pointer to an inherited member has the base class in its type; the casts turn it into a
  // member of T, the type this builder is made for.
  t.field("way_points", static_cast<std::vector<eng::Ref<eng::Object>> T::*>(&ride_follower::way_points));
  t.field("chasing_speed", static_cast<float T::*>(&ride_follower::chasing_speed));
  t.field("damping", static_cast<float T::*>(&ride_follower::damping));
  t.field("ride_in_parent", static_cast<bool T::*>(&ride_follower::ride_in_parent));
  t.op("increase_speed", static_cast<void (T::*)()>(&ride_follower::increase_speed));
  t.op("next_pt", static_cast<void (T::*)()>(&ride_follower::next_pt));
}

eng::Object& ride_follower::carrier() const {
  if (ride_in_parent && object().parent()) return *object().parent();
  return object();
}

void ride_follower::start() {
  get_trans_container();
  next_pt();
}

void ride_follower::get_trans_container() {
  auto list = route::collect(world(), container_tag());
  if (list.empty()) {
    // Whatever way_points already held stays in place, so next_pt can still follow a route set
    // through the field.
    eng::log::print("heli_wandering_pos Container Could not found");
    return;
  }
  way_points = std::move(list);
}

void ride_follower::hold(const std::string& why) {
  is_moving = false;
  if (holding_) return;
  holding_ = true;
  eng::log::print(std::string(log_name()) + " on '" + object().path() + "': " + why + "; the ride holds still");
}

void ride_follower::next_pt() {
  int points = route::waypoint_count(way_points);
  if (points == 0) {
    hold("its route has no waypoints");
    return;
  }
  // A single waypoint is flown to once: going round a one-point loop would re-arrive on the spot.
  if (points == 1 && current_pt == 1) {
    hold("its route has a single waypoint, reached");
    return;
  }
  rand_pt += 1;
  // Wraps to 1 because entry 0 is the container: a list of 4 entries gives 1, 2, 3, 1.
  if (rand_pt >= static_cast<int>(way_points.size())) rand_pt = 1;
  current_pt = rand_pt;
  eng::Object* point = way_points[static_cast<size_t>(current_pt)].get();
  if (!point) {
    hold("waypoint " + std::to_string(current_pt) + " is gone");
    return;
  }
  current_target = point->position();
  is_moving = true;

  eng::Object* env = world().find_with_tag(tags::env);
  if (!env) {
    eng::log::print(std::string(log_name()) + " ::: Not able to get env");
    return;
  }
  if (shows_enemy_at_every_point()) env->send_message("show_enemy");
  speed_giver* sg = point->get_component<speed_giver>();
  if (!sg) return;  // a bare marker keeps the speed and flags in force
  slow_speed = sg->interjection_point;
  // During a speed-up an ordinary point leaves the speed alone: at 10, a point asking for 5
  // changes nothing, while an interjection point asking for 5 slows the ride to 5 and clears the
  // speed-up.
  if (!slow_speed) {
    if (!increase_speed_bool) chasing_speed = sg->speed;
  } else {
    chasing_speed = sg->speed;
    if (increase_speed_bool) {
      env->send_message("show_enemy");
      increase_speed_bool = false;
      slow_speed = false;
    }
  }
  // These belong to the point now being flown to and take effect when arrive runs for it.
  can_alert_local = sg->can_alert;
  can_fail_level_local = sg->can_fail_level;
}

void ride_follower::increase_speed() {
  chasing_speed = kStartSpeed;
  increase_speed_bool = true;
}

void ride_follower::arrive(bool run_point_actions) {
  is_moving = false;
  if (run_point_actions) {
    if (can_fail_level_local)
      if (eng::Object* gui = world().find_with_tag(tags::ingamegui)) gui->send_message("game_lost_called");
    if (can_alert_local)
      world().send_to_tagged(tags::enemy_soldier, "start_action", {}, eng::MessageOptions::DontRequireReceiver);
  }
  // Has to come last, as it replaces the flags of the point just reached with those of the next.
  next_pt();
}

void ride_follower::update() {
  if (golden_effect_controller::is_golden_bullet || tutorial::is_tut_running || !is_moving) return;
  float dt = eng::Time::delta_time();
  eng::Object& me = carrier();
  route::turn_toward(me, current_target, dt * damping);
  // It moves along its own heading, not straight at the target, so a low damping gives wide
  // curves.
  me.set_position(me.position() + me.forward() * (chasing_speed * dt));
  frame_counter += 1;
  // Checking every fifth frame is enough for the 3.3 radius: at speed 10 and 60 frames a second,
  // the ride covers about 0.8 between checks.
  if (frame_counter >= kArrivalCheckInterval) {
    frame_counter = 0;
    if (eng::distance(me.position(), current_target) <= kArrivalDistance) arrive(true);
  } else if (me.position() == current_target) {
    arrive(false);
  }
}

}  // namespace game
