#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/nav_system.h"

namespace eng {

ENGINE_REGISTER(NavMeshAgent)

namespace {
// A hand move shorter than this slides the agent along the surface and keeps its path; a longer
// one is a teleport.
constexpr float kSlideLimit = 1.f;
constexpr float kMovedEpsilon = 1e-3f;
constexpr float kTurnMinSpeed = 0.05f;
// Within this of its stopping point an agent has arrived: the braking curve would otherwise creep
// the last centimetres.
constexpr float kArriveSlack = 0.02f;
}  // namespace

// ---- joining ----

void NavMeshAgent::on_enable() {
  system_ = &NavSystem::of(world());
  system_->attach(*this);
}

void NavMeshAgent::on_disable() {
  if (system_) system_->detach(*this);
  goal_ = Goal::none;
}

void NavMeshAgent::on_destroy() {
  if (system_) system_->detach(*this);
}

void NavMeshAgent::join(NavCrowd& crowd) {
  crowd_ = &crowd;
  if (goal_ == Goal::walking) goal_ = Goal::waiting_for_surface;  // looked up again below
  written_ = object().position();
  slot_ = crowd.add(written_, params());
  if (slot_ < 0) {
    if (!warned_) log::warn("NavMeshAgent on '" + object().path() + "': the crowd is full; it waits for room");
    warned_ = true;
    return;
  }
  if (!crowd.on_surface(slot_)) {
    if (!warned_) log::warn("NavMeshAgent on '" + object().path() + "' is not near the walkable surface");
    warned_ = true;
  }
  if (goal_ == Goal::none) return;
  Vec3 target = destination_;
  goal_ = Goal::none;
  if (!request(target))
    log::warn("NavMeshAgent on '" + object().path() + "': its destination (" + field_text(target) +
              ") cannot be reached on the walkable surface");
}

bool NavMeshAgent::request(const Vec3& target) {
  if (!crowd_ || slot_ < 0 || !crowd_->on_surface(slot_) || !system_ || !system_->mesh()) return false;
  const NavMesh& mesh = *system_->mesh();
  auto p = mesh.nearest(target, system_->crowd_settings.destination_search);
  if (!p || !mesh.connected(crowd_->poly(slot_), p->poly)) return false;
  if (!crowd_->request_move(slot_, *p)) return false;
  goal_ = Goal::walking;
  destination_ = p->position;
  return true;
}

// ---- operations ----

bool NavMeshAgent::set_destination(const Vec3& target) {
  if (!is_active_and_enabled()) {
    log::error("set_destination on NavMeshAgent of '" + object().path() + "', which is not active");
    return false;
  }
  if (!system_->mesh() || slot_ < 0) {
    // No surface yet (or no room in the crowd): the destination is looked up when it joins.
    goal_ = Goal::waiting_for_surface;
    destination_ = target;
    return true;
  }
  return request(target);
}

void NavMeshAgent::stop() {
  stopped_ = true;
  if (crowd_ && slot_ >= 0) {
    crowd_->halt(slot_);
    crowd_->set_params(slot_, params());
  }
}

void NavMeshAgent::resume() {
  stopped_ = false;
  if (crowd_ && slot_ >= 0) crowd_->set_params(slot_, params());
}

void NavMeshAgent::reset_path() {
  goal_ = Goal::none;
  if (crowd_ && slot_ >= 0) crowd_->reset_move(slot_);
}

bool NavMeshAgent::has_path() const {
  return goal_ == Goal::walking && crowd_ && slot_ >= 0 && crowd_->move_state(slot_) == NavMoveState::valid;
}

bool NavMeshAgent::path_pending() const {
  if (goal_ == Goal::waiting_for_surface) return true;
  return goal_ == Goal::walking && crowd_ && slot_ >= 0 && crowd_->move_state(slot_) == NavMoveState::pending;
}

float NavMeshAgent::remaining_distance() const {
  if (goal_ == Goal::none) return 0;
  if (has_path()) return crowd_->remaining_distance(slot_);
  return distance(object().position(), destination_);
}

Vec3 NavMeshAgent::destination() const { return goal_ == Goal::none ? object().position() : destination_; }

Vec3 NavMeshAgent::velocity() const { return crowd_ && slot_ >= 0 ? crowd_->velocity(slot_) : Vec3(0.f); }

bool NavMeshAgent::is_on_nav_mesh() const { return crowd_ && slot_ >= 0 && crowd_->on_surface(slot_); }

bool NavMeshAgent::warp(const Vec3& position) {
  if (!is_active_and_enabled() || !system_->mesh() || !crowd_) return false;
  auto p = system_->mesh()->nearest(position, system_->crowd_settings.destination_search);
  if (!p) return false;
  if (slot_ >= 0) crowd_->remove(slot_);
  slot_ = -1;
  object().set_position(p->position);
  join(*crowd_);  // places it there and looks the destination up again from the new spot
  return true;
}

// ---- the step ----

NavAgentParams NavMeshAgent::params() const {
  NavAgentParams p;
  p.radius = radius;
  p.height = height;
  p.max_acceleration = acceleration;
  p.max_speed = stopped_ ? 0.f : speed;
  p.steer = !stopped_;
  return p;
}

// Top speed for this step: full speed until the braking distance, then v = sqrt(2 a d), which
// comes to rest at the stopping distance when braking at the agent's acceleration. The crowd slows
// agents near the end of a path on its own; the cap is raised by as much (never above `speed`) so
// the curve, not that, decides how they arrive.
float NavMeshAgent::speed_cap() const {
  const float a = std::max(acceleration, 0.01f);
  const float stop_at = std::max(stopping_distance, 0.f) + kArriveSlack;
  const float look_ahead = auto_braking ? stop_at + speed * speed / (2 * a) : stop_at;
  bool exact = false;
  float left = crowd_->remaining_estimate(slot_, exact);
  if (!exact && left < look_ahead + 0.5f) left = crowd_->remaining_distance(slot_);
  if (left <= stop_at) return 0;
  const float wanted = auto_braking ? std::min(speed, std::sqrt(2 * a * (left - stop_at))) : speed;
  return std::min(speed, wanted / std::max(crowd_->end_slowdown(slot_), 1e-3f));
}

void NavMeshAgent::before_step() {
  const Vec3 now = object().position();
  const float moved = distance(now, written_);
  if (moved > kMovedEpsilon) {
    // Someone moved the object by hand: the agent follows it.
    if (moved <= kSlideLimit && crowd_->on_surface(slot_)) {
      crowd_->nudge(slot_, now);
      written_ = now;
    } else if (!warp(now)) {
      written_ = now;  // nowhere near the surface: it is put back where it was
    }
    if (slot_ < 0) return;
  }
  NavAgentParams p = params();
  if (!stopped_ && goal_ == Goal::walking && crowd_->move_state(slot_) == NavMoveState::valid &&
      !crowd_->partial(slot_)) {
    p.max_speed = speed_cap();
    if (p.max_speed <= 0) {
      crowd_->halt(slot_);  // arrived: rest here (and walk back if pushed away)
      p.steer = false;
    }
  }
  crowd_->set_params(slot_, p);
}

void NavMeshAgent::after_step(float dt) {
  if (goal_ == Goal::walking && crowd_->move_state(slot_) == NavMoveState::failed) {
    goal_ = Goal::none;
    log::warn("NavMeshAgent on '" + object().path() + "': no path to its destination");
  }
  if (!crowd_->on_surface(slot_)) return;
  object().set_position(crowd_->position(slot_));
  written_ = object().position();
  Vec3 v = crowd_->velocity(slot_);
  v.y = 0;
  if (angular_speed > 0 && length(v) > kTurnMinSpeed)
    object().set_rotation(rotate_towards(object().rotation(), look_rotation(v), angular_speed * dt));
}

}  // namespace eng
