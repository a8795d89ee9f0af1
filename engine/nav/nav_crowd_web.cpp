// NavCrowd in the browser: the crowd lives in the page's WebAssembly navigation module
// (internal/nav_port.h), with the same agent settings as the native crowd. The agent's fields that
// the module's bindings do not reach are read from its memory at the offsets Detour's own headers
// give here (the same structures, both 32-bit builds); the bridge checks them before use.
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstddef>
#include <new>
#include <vector>

#include "engine/nav/internal/nav_port.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/internal/crowd_state.h"

namespace eng {

namespace {

// The corridor's private fields, in their declared order.
struct CorridorLayout {
  // Detour keeps these fields private, so offsetof cannot name them in dtPathCorridor itself.
  // agent_layout takes their offsets from this mirror instead.
  float pos[3];
  float target[3];
  dtPolyRef* path;
  int npath;
  int max_path;
};
// Only the total size is compared, so the field order above has to be kept in step with Detour's
// header by hand.
static_assert(sizeof(CorridorLayout) == sizeof(dtPathCorridor), "the corridor's layout changed");

// Byte offsets from the start of a dtCrowdAgent, handed to sniper_nav_crowd_create as a bare
// pointer. Their order is part of that call: partial, corridor position, target, path pointer,
// path length, then the agent's own position.
std::array<int, 6> agent_layout() {
  const int corridor = static_cast<int>(offsetof(dtCrowdAgent, corridor));
  return {static_cast<int>(offsetof(dtCrowdAgent, partial)), corridor + static_cast<int>(offsetof(CorridorLayout, pos)),
          corridor + static_cast<int>(offsetof(CorridorLayout, target)),
          corridor + static_cast<int>(offsetof(CorridorLayout, path)),
          corridor + static_cast<int>(offsetof(CorridorLayout, npath)), static_cast<int>(offsetof(dtCrowdAgent, npos))};
}

struct Params {
  std::array<float, 6> values;
  int flags;
};

// Clamps the settings into a usable range and packs them in the order the bridge takes them:
// radius, height, acceleration, speed, then the two look-ahead ranges. A radius of 0.4 gives
// ranges of 4.8 and 12, and a negative speed becomes 0. std::clamp needs max_radius to be at least
// 0.01.
Params to_port(const NavAgentParams& p, float max_radius) {
  const float radius = std::clamp(p.radius, 0.01f, max_radius);
  // The look-ahead ranges scale with the agent, as in the native crowd; separation stays off.
  int flags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (p.steer) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  return {{radius, std::max(0.01f, p.height), std::max(0.f, p.max_acceleration), std::max(0.f, p.max_speed),
           radius * 12.f, radius * 30.f},
          flags};
}

// One agent's state, as the bridge hands it over.
struct Agent {
  // Floats by index: 0-2 position, 3-5 velocity, 6-8 corridor start, 9-11 target, 12 radius, and
  // from 13 on three for each corner, so corner 1 is f[16] to f[18].
  float f[28];
  // Integers by index: 0 active, 1 state, 2 partial, 3 target state, 4 corner count, from 5 on one
  // flag word per corner, 9 the corridor's first polygon.
  int32_t i[10];
  int corridor_length = 0;
  Vec3 npos() const { return {f[0], f[1], f[2]}; }
  Vec3 vel() const { return {f[3], f[4], f[5]}; }
  Vec3 corridor_pos() const { return {f[6], f[7], f[8]}; }
  Vec3 target() const { return {f[9], f[10], f[11]}; }
  float radius() const { return f[12]; }
  Vec3 corner(int k) const { return {f[13 + 3 * k], f[14 + 3 * k], f[15 + 3 * k]}; }
  bool active() const { return i[0] != 0; }
  int state() const { return i[1]; }
  bool partial() const { return i[2] != 0; }
  int target_state() const { return i[3]; }
  // The cap keeps corner_flags from running past the flag words into the polygon id in i[9].
  int corners() const { return std::min<int>(i[4], DT_CROWDAGENT_MAX_CORNERS); }
  int corner_flags(int k) const { return i[5 + k]; }
  NavPolyRef first_poly() const { return static_cast<NavPolyRef>(i[9]); }
};

// Takes a fresh snapshot through one bridge call. Without a path buffer it passes null and a
// capacity of 0. The snapshot starts zeroed, so anything the bridge leaves unwritten reads as an
// inactive agent with no corners.
Agent read_agent(int crowd, int slot, std::vector<NavPolyRef>* path = nullptr) {
  Agent a{};
  a.corridor_length = sniper_nav_crowd_agent(crowd, slot, a.f, a.i, path ? path->data() : nullptr,
                                             path ? static_cast<int>(path->size()) : 0);
  return a;
}

// Distance on the ground plane; height is ignored.
float dist2d(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

NavCrowd::NavCrowd(const NavMesh& mesh, int max_agents, float max_agent_radius)
    : mesh_(mesh), capacity_(max_agents), max_radius_(max_agent_radius) {
  const std::array<int, 6> layout = agent_layout();
  // Medium-quality velocity sampling, as on the desktop.
  backend_ = sniper_nav_crowd_create(mesh.backend_, max_agents, max_agent_radius, 0.5f, 5, 2, 2, layout.data());
  // A handle of 0 means failure. The destructor does not run when the constructor throws, so
  // sniper_nav_crowd_destroy is never called with that 0.
  if (!backend_) throw std::bad_alloc();
}

NavCrowd::~NavCrowd() { sniper_nav_crowd_destroy(backend_); }

int NavCrowd::add(const Vec3& position, const NavAgentParams& params) {
  Params p = to_port(params, max_radius_);
  // The bridge gets a pointer to x and reads the position from there, which relies on Vec3 holding
  // its three floats side by side.
  return sniper_nav_crowd_add(backend_, &position.x, p.values.data(), p.flags);
}

void NavCrowd::remove(int slot) { sniper_nav_crowd_remove(backend_, slot); }

bool NavCrowd::on_surface(int slot) const {
  Agent a = read_agent(backend_, slot);
  return a.active() && a.state() == DT_CROWDAGENT_STATE_WALKING;
}

NavPolyRef NavCrowd::poly(int slot) const { return read_agent(backend_, slot).first_poly(); }

void NavCrowd::set_params(int slot, const NavAgentParams& params) {
  Params p = to_port(params, max_radius_);
  sniper_nav_crowd_set_params(backend_, slot, p.values.data(), p.flags);
}

bool NavCrowd::request_move(int slot, const NavPoint& target) {
  return sniper_nav_crowd_request_move(backend_, slot, target.poly, &target.position.x) != 0;
}

void NavCrowd::reset_move(int slot) { sniper_nav_crowd_reset_move(backend_, slot); }

void NavCrowd::nudge(int slot, const Vec3& position) {
  // The extents follow the crowd's largest radius on x and z but stay at 2 in height: a radius of
  // 0.6 gives 1.2, 2, 1.2.
  const Vec3 extents(2 * max_radius_, 2.f, 2 * max_radius_);
  sniper_nav_crowd_nudge(backend_, slot, &position.x, &extents.x);
}

void NavCrowd::halt(int slot) { sniper_nav_crowd_halt(backend_, slot); }

NavMoveState NavCrowd::move_state(int slot) const { return nav_move_state(read_agent(backend_, slot).target_state()); }

bool NavCrowd::partial(int slot) const { return read_agent(backend_, slot).partial(); }

Vec3 NavCrowd::position(int slot) const { return read_agent(backend_, slot).npos(); }
Vec3 NavCrowd::velocity(int slot) const { return read_agent(backend_, slot).vel(); }

// Adds up the legs through the few corners the crowd has already worked out, which is cheaper than
// remaining_distance. If the last known corner is not the path's end, the sum stops short of the
// target and exact is false. With no corners it returns the straight line to the target and leaves
// exact true.
float NavCrowd::remaining_estimate(int slot, bool& exact) const {
  Agent a = read_agent(backend_, slot);
  exact = true;
  if (a.corners() == 0) return distance(a.npos(), a.target());
  float d = distance(a.npos(), a.corner(0));
  for (int k = 1; k < a.corners(); ++k) d += distance(a.corner(k - 1), a.corner(k));
  exact = (a.corner_flags(a.corners() - 1) & DT_STRAIGHTPATH_END) != 0;
  return d;
}

// A factor from 0 to 1 that falls linearly over the last two radii before the path's end. With
// radius 0.5 the range is 1, so an agent 0.25 from the end gets 0.25. It stays 1 while the end is
// not among the known corners, and a zero radius returns early instead of dividing by zero.
float NavCrowd::end_slowdown(int slot) const {
  Agent a = read_agent(backend_, slot);
  const float range = 2 * a.radius();
  const int n = a.corners();
  if (n == 0 || !(a.corner_flags(n - 1) & DT_STRAIGHTPATH_END) || range <= 0) return 1;
  return std::min(dist2d(a.npos(), a.corner(n - 1)), range) / range;
}

// Measures along the whole corridor, not just the next corners: it copies out the polygons and has
// the mesh pull a straight path through them.
float NavCrowd::remaining_distance(int slot) const {
  std::vector<NavPolyRef> path(256);
  Agent a = read_agent(backend_, slot, &path);
  // The corridor may be longer than the buffer. The cap keeps straight_path inside it, and only
  // the first 256 polygons are then measured.
  const int n = std::min<int>(a.corridor_length, static_cast<int>(path.size()));
  std::vector<Vec3> corners = mesh_.straight_path(a.corridor_pos(), a.target(), path.data(), n);
  // An empty corridor or a failed query leaves no corners, so the straight line stands in.
  if (corners.empty()) return distance(a.npos(), a.target());
  float d = distance(a.npos(), corners.front());
  for (size_t k = 1; k < corners.size(); ++k) d += distance(corners[k - 1], corners[k]);
  return d;
}

void NavCrowd::update(float dt) { sniper_nav_crowd_update(backend_, dt); }

int NavCrowd::active_count() const { return sniper_nav_crowd_active_count(backend_); }

}  // namespace eng
