#pragma once
// A navigation agent: walks its object over the baked walkable surface. The crowd moves it at
// frame step 6 by the scaled frame time, then the agent writes the position back to its object and
// turns it toward where it is going at `angular_speed`. At time scale 0 nothing moves.
//
//   auto* agent = soldier.add_component<eng::NavMeshAgent>();
//   agent->speed = 4;
//   if (!agent->set_destination(cover)) ...       // unreachable or off the surface
//   if (!agent->path_pending() && agent->remaining_distance() <= agent->stopping_distance) ...
//   agent->stop();  agent->resume();  agent->reset_path();
//
// The agent joins the crowd when it is enabled on an active object and leaves it when disabled,
// removed or destroyed (its path goes with it). One created before the surface is baked joins as
// soon as there is one; a destination given before that is kept and looked up then.
// Moving the object's transform by hand teleports the agent there (see warp).
#include "engine/core/core.h"
#include "engine/nav/nav_crowd.h"

namespace eng {

class NavSystem;

class NavMeshAgent : public Component {
  ENGINE_COMPONENT(NavMeshAgent)
 public:
  float speed = 3.5f;            // top speed, units per second
  float angular_speed = 120.f;   // turning, degrees per second
  float acceleration = 8.f;      // units per second squared, speeding up and braking
  float stopping_distance = 0.f; // comes to rest this far (along the path) from the destination
  float radius = 0.5f;           // for keeping apart from other agents
  float height = 2.f;
  bool auto_braking = true;      // slow down ahead of the destination; off: full speed, then halt

  // Finds a path to the surface point nearest `target`. False (and nothing changes) when there
  // is no surface near the target, the agent is not on the surface, or the target cannot be
  // walked to from where the agent stands. Does not resume a stopped agent.
  bool set_destination(const Vec3& target);
  // Holds the agent where it stands (at once, no braking) and keeps its path; resume walks on.
  void stop();
  void resume();
  bool is_stopped() const { return stopped_; }
  void set_stopped(bool stopped) { stopped ? stop() : resume(); }
  // Forgets the destination; the agent brakes to a halt.
  void reset_path();
  // The path to the destination is known (while stopped, and after arriving, too).
  bool has_path() const;
  // A destination was given and its path is still being searched for.
  bool path_pending() const;
  // Along the path to the destination; straight-line while the path is pending; 0 without one.
  float remaining_distance() const;
  // The destination as placed on the surface; the object's position when there is none.
  Vec3 destination() const;
  Vec3 velocity() const;
  // Moves the agent and its object to the surface point nearest `position`, keeping its
  // destination. False when there is no surface near there.
  bool warp(const Vec3& position);
  bool is_on_nav_mesh() const;

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

  static void describe(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed);
    t.field("angular_speed", &NavMeshAgent::angular_speed);
    t.field("acceleration", &NavMeshAgent::acceleration);
    t.field("stopping_distance", &NavMeshAgent::stopping_distance);
    t.field("radius", &NavMeshAgent::radius);
    t.field("height", &NavMeshAgent::height);
    t.field("auto_braking", &NavMeshAgent::auto_braking);
    t.field("is_stopped", &NavMeshAgent::stopped_);
    t.op("set_destination", &NavMeshAgent::set_destination);
    t.op("stop", &NavMeshAgent::stop);
    t.op("resume", &NavMeshAgent::resume);
    t.op("reset_path", &NavMeshAgent::reset_path);
    t.op("warp", &NavMeshAgent::warp);
  }

 private:
  friend class NavSystem;
  enum class Goal { none, waiting_for_surface, walking };

  // Called by the system: joining a crowd, and the two halves of its step.
  void join(NavCrowd& crowd);
  void before_step();
  void after_step(float dt);
  bool request(const Vec3& target);
  NavAgentParams params() const;
  float speed_cap() const;

  NavSystem* system_ = nullptr;
  NavCrowd* crowd_ = nullptr;
  int slot_ = -1;
  Goal goal_ = Goal::none;
  Vec3 destination_{0.f};
  bool stopped_ = false;
  Vec3 written_{0.f};  // where the agent last put its object
  bool warned_ = false;
};

}  // namespace eng
