#pragma once
// Run time: the crowd that walks agents over one NavMesh — path following, steering around each
// other, keeping to the surface. Knows nothing of objects or components; agents are slots.
// A crowd belongs to its mesh: a new bake makes a new crowd and the agents are added again.
#include <memory>

#include "engine/core/math.h"
#include "engine/nav/nav_mesh.h"

class dtCrowd;

namespace eng {

struct NavAgentParams {
  float radius = 0.5f;
  float height = 2.f;
  float max_speed = 3.5f;
  float max_acceleration = 8.f;
  bool steer = true;  // steer around other agents (off while standing still)
};

enum class NavMoveState { none, failed, pending, valid };

class NavCrowd {
 public:
  NavCrowd(const NavMesh& mesh, int max_agents, float max_agent_radius);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Places an agent at the surface point nearest `position` (searching a box of twice the largest
  // agent radius). Returns its slot, or -1 when the crowd is full.
  int add(const Vec3& position, const NavAgentParams& params);
  void remove(int slot);
  bool on_surface(int slot) const;  // false: no surface was near where it was added
  NavPolyRef poly(int slot) const;
  void set_params(int slot, const NavAgentParams& params);

  bool request_move(int slot, const NavPoint& target);
  void reset_move(int slot);
  // Slides the agent along the surface toward `position`, keeping its path (for small moves).
  void nudge(int slot, const Vec3& position);
  // Drops every velocity to zero at once (a plain reset_move brakes at the agent's acceleration).
  void halt(int slot);
  NavMoveState move_state(int slot) const;
  bool partial(int slot) const;  // the path found so far ends short of the target

  Vec3 position(int slot) const;
  Vec3 velocity(int slot) const;
  // Distance left along the current path, from the few corners the crowd looks ahead at. `exact`
  // says whether those corners reach the end (if not, the result is a lower bound).
  float remaining_estimate(int slot, bool& exact) const;
  // How much the crowd itself slows the agent down near the end of its path: it scales the top
  // speed by the ground distance to the path's end over twice the radius, when that is less.
  float end_slowdown(int slot) const;
  // Distance left along the whole path.
  float remaining_distance(int slot) const;

  void update(float dt);
  int active_count() const;
  int capacity() const { return capacity_; }

 private:
  const NavMesh& mesh_;
  [[maybe_unused]] dtCrowd* crowd_ = nullptr;  // unused in the browser build, whose crowd is backend_
  int capacity_ = 0;
  float max_radius_ = 0;
  [[maybe_unused]] int backend_ = 0;  // the browser build's handle of this crowd in the page's navigation module
};

}  // namespace eng
