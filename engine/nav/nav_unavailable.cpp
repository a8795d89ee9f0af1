// The navigation backend of a build without the native Recast/Detour libraries (the browser build):
// no surface can be baked or loaded, so NavSystem keeps none and agents wait where they stand, as
// they do in a scene without markers. Every query answers "nothing here".
#include <DetourNavMeshQuery.h>  // the filter a NavMesh owns (header only: no Detour code runs)

#include <cmath>

#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh.h"

namespace eng {
namespace {
constexpr const char* kNoBackend = "this build has no navigation library; no walkable surface";
}  // namespace

std::string nav_settings_problem(const NavBakeSettings&) { return {}; }

NavBakeResult bake_nav_mesh(const NavBuildInput&, const NavBakeSettings&) {
  NavBakeResult r;
  r.error = kNoBackend;
  return r;
}

float NavPath::length() const {
  float d = 0;
  for (size_t i = 1; i < corners.size(); ++i) d += distance(corners[i - 1], corners[i]);
  return d;
}

std::unique_ptr<NavMesh> NavMesh::create(const NavMeshData&, std::string* error) {
  if (error) *error = kNoBackend;
  return nullptr;
}
NavMesh::~NavMesh() = default;
std::optional<NavPoint> NavMesh::nearest(const Vec3&, const Vec3&) const { return std::nullopt; }
bool NavMesh::connected(NavPolyRef, NavPolyRef) const { return false; }
NavPath NavMesh::find_path(const Vec3&, const Vec3&, const Vec3&) const { return {}; }
std::vector<Vec3> NavMesh::straight_path(const Vec3&, const Vec3&, const NavPolyRef*, int) const { return {}; }

// A crowd needs a mesh, and none can exist here; these keep the interface whole (and leave the
// crowd's Detour fields unused, which clang reports).
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wunused-private-field"
#endif
NavCrowd::NavCrowd(const NavMesh& mesh, int max_agents, float max_agent_radius)
    : mesh_(mesh), capacity_(max_agents), max_radius_(max_agent_radius) {}
NavCrowd::~NavCrowd() = default;
int NavCrowd::add(const Vec3&, const NavAgentParams&) { return -1; }
void NavCrowd::remove(int) {}
bool NavCrowd::on_surface(int) const { return false; }
NavPolyRef NavCrowd::poly(int) const { return 0; }
void NavCrowd::set_params(int, const NavAgentParams&) {}
bool NavCrowd::request_move(int, const NavPoint&) { return false; }
void NavCrowd::reset_move(int) {}
void NavCrowd::nudge(int, const Vec3&) {}
void NavCrowd::halt(int) {}
NavMoveState NavCrowd::move_state(int) const { return NavMoveState::none; }
bool NavCrowd::partial(int) const { return false; }
Vec3 NavCrowd::position(int) const { return Vec3(0.f); }
Vec3 NavCrowd::velocity(int) const { return Vec3(0.f); }
float NavCrowd::remaining_estimate(int, bool& exact) const {
  exact = true;
  return 0;
}
float NavCrowd::end_slowdown(int) const { return 1; }
float NavCrowd::remaining_distance(int) const { return 0; }
void NavCrowd::update(float) {}
int NavCrowd::active_count() const { return 0; }

}  // namespace eng
