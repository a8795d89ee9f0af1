/*
 * Walks agents over one NavMesh by wrapping a Detour crowd, which it allocates, owns and frees;
 * the mesh is only referenced and must outlive it. An agent is the slot number that add returns,
 * and the other calls read or edit that slot's dtCrowdAgent. A caller adds an agent, requests a
 * move to a polygon and point, then calls update repeatedly to advance it. The distance estimates
 * read the corners left by the last update.
 */
#include "engine/nav/nav_crowd.h"
#include "engine/nav/internal/crowd_state.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <new>
#include <vector>

namespace eng {

namespace {

Vec3 vec(const float* v) { return {v[0], v[1], v[2]}; }

dtCrowdAgentParams to_detour(const NavAgentParams& p, float max_radius) {
  dtCrowdAgentParams d{};
  // The crowd is set up for a largest radius, so bigger agents are cut to it: with a maximum of
  // 0.4, a radius of 0.5 becomes 0.4, which gives a query range of 4.8 and an optimization range
  // of 12.
  d.radius = std::clamp(p.radius, 0.01f, max_radius);
  d.height = std::max(0.01f, p.height);
  d.maxAcceleration = std::max(0.f, p.max_acceleration);
  d.maxSpeed = std::max(0.f, p.max_speed);
  // The look-ahead ranges scale with the agent, as the crowd's own examples tune them.
  d.collisionQueryRange = d.radius * 12.f;
  d.pathOptimizationRange = d.radius * 30.f;
  d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  // Separation is left off: it pushes agents apart over twelve radii, enough to hold a soldier
  // short of a destination that stands near a comrade. Avoidance and collision keep them apart.
  if (p.steer) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  // Preset 0 is the one the constructor tunes.
  d.obstacleAvoidanceType = 0;
  d.queryFilterType = 0;
  return d;
}

}  // namespace

NavCrowd::NavCrowd(const NavMesh& mesh, int max_agents, float max_agent_radius)
    : mesh_(mesh), crowd_(dtAllocCrowd()), capacity_(max_agents), max_radius_(max_agent_radius) {
  if (!crowd_ || !crowd_->init(max_agents, max_agent_radius, mesh.detour())) {
    // The destructor does not run when a constructor throws, so the crowd is freed here.
    dtFreeCrowd(crowd_);
    throw std::bad_alloc();
  }
  // Medium-quality velocity sampling: good enough for a few dozen soldiers, cheap on a phone.
  dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(0, &avoid);
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

int NavCrowd::add(const Vec3& position, const NavAgentParams& params) {
  dtCrowdAgentParams p = to_detour(params, max_radius_);
  return crowd_->addAgent(&position.x, &p);
}

void NavCrowd::remove(int slot) { crowd_->removeAgent(slot); }

bool NavCrowd::on_surface(int slot) const {
  const dtCrowdAgent* a = crowd_->getAgent(slot);
  // An agent added away from any surface still holds a slot, but is not in the walking state.
  return a && a->active && a->state == DT_CROWDAGENT_STATE_WALKING;
}

NavPolyRef NavCrowd::poly(int slot) const { return crowd_->getAgent(slot)->corridor.getFirstPoly(); }

void NavCrowd::set_params(int slot, const NavAgentParams& params) {
  dtCrowdAgentParams p = to_detour(params, max_radius_);
  crowd_->updateAgentParameters(slot, &p);
}

bool NavCrowd::request_move(int slot, const NavPoint& target) {
  return crowd_->requestMoveTarget(slot, target.poly, &target.position.x);
}

void NavCrowd::reset_move(int slot) { crowd_->resetMoveTarget(slot); }

void NavCrowd::nudge(int slot, const Vec3& position) {
  dtCrowdAgent* a = crowd_->getEditableAgent(slot);
  if (a->state != DT_CROWDAGENT_STATE_WALKING) return;
  // The corridor moves first and npos copies its result, so the position stays on the surface and
  // agrees with the path.
  a->corridor.movePosition(&position.x, mesh_.query(), crowd_->getFilter(a->params.queryFilterType));
  dtVcopy(a->npos, a->corridor.getPos());
}

void NavCrowd::halt(int slot) {
  dtCrowdAgent* a = crowd_->getEditableAgent(slot);
  dtVset(a->vel, 0, 0, 0);
  dtVset(a->nvel, 0, 0, 0);
  dtVset(a->dvel, 0, 0, 0);
}

NavMoveState NavCrowd::move_state(int slot) const { return nav_move_state(crowd_->getAgent(slot)->targetState); }

bool NavCrowd::partial(int slot) const { return crowd_->getAgent(slot)->partial; }

Vec3 NavCrowd::position(int slot) const { return vec(crowd_->getAgent(slot)->npos); }
Vec3 NavCrowd::velocity(int slot) const { return vec(crowd_->getAgent(slot)->vel); }

float NavCrowd::remaining_estimate(int slot, bool& exact) const {
  const dtCrowdAgent* a = crowd_->getAgent(slot);
  exact = true;
  if (a->ncorners == 0) return dtVdist(a->npos, a->corridor.getTarget());
  float d = dtVdist(a->npos, &a->cornerVerts[0]);
  for (int i = 1; i < a->ncorners; ++i) d += dtVdist(&a->cornerVerts[3 * (i - 1)], &a->cornerVerts[3 * i]);
  // The corners cover only a short look-ahead, so the sum reaches the path's end only if the last
  // one carries the end flag.
  exact = (a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
  return d;
}

float NavCrowd::end_slowdown(int slot) const {
  const dtCrowdAgent* a = crowd_->getAgent(slot);
  const float range = 2 * a->params.radius;
  // No slowdown until the path's end is among the corners. With radius 0.5 the range is 1, so 0.25
  // from the end gives 0.25.
  if (a->ncorners == 0 || !(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END) || range <= 0) return 1;
  return std::min(dtVdist2D(a->npos, &a->cornerVerts[3 * (a->ncorners - 1)]), range) / range;
}

float NavCrowd::remaining_distance(int slot) const {
  const dtCrowdAgent* a = crowd_->getAgent(slot);
  const dtPathCorridor& c = a->corridor;
  // Traces the whole corridor anew instead of using the few look-ahead corners, so it costs more
  // than remaining_estimate.
  std::vector<Vec3> corners = mesh_.straight_path(vec(c.getPos()), vec(c.getTarget()), c.getPath(), c.getPathCount());
  if (corners.empty()) return dtVdist(a->npos, c.getTarget());
  float d = distance(vec(a->npos), corners.front());
  for (size_t i = 1; i < corners.size(); ++i) d += distance(corners[i - 1], corners[i]);
  return d;
}

void NavCrowd::update(float dt) { crowd_->update(dt, nullptr); }

int NavCrowd::active_count() const {
  int n = 0;
  // getAgentCount is the size of the pool, not the number in use, so free slots are passed over by
  // their active flag.
  for (int i = 0; i < crowd_->getAgentCount(); ++i)
    if (crowd_->getAgent(i)->active) ++n;
  return n;
}

}  // namespace eng
