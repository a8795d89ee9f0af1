#pragma once
// Build time: bakes level geometry into a walkable surface. Pure function of its input: no world,
// no components, no run-time state, so tools, tests and the system call it alike.
//
//   eng::NavBuildInput in;
//   in.add_box(eng::Mat4(1.f), {60, 0.2f, 60}, true);                   // a floor
//   in.add_box(glm::translate(eng::Mat4(1.f), {0, 1.5f, 0}), {1, 3, 20}, false);  // a wall
//   eng::NavBakeResult r = eng::bake_nav_mesh(in, eng::NavBakeSettings{});
//   if (!r.ok()) eng::log::error(r.error);
//
// The level is cut into square tiles of `tile_size` cells, baked in parallel; a small level is a
// single tile. Each tile: rasterise the triangles into voxels, drop spans too low or too steep for
// the agent, cut out the inside of solids, shrink the walkable area by the agent radius, split it
// into regions, trace their outlines into polygons, add a height detail mesh, and pack the lot as a
// Detour tile.
#include <string>

#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_mesh_data.h"

namespace eng {

struct NavBakeResult {
  NavMeshData data;
  std::string error;  // empty when the bake worked
  double seconds = 0;  // wall-clock time of the bake
  int tiles_x = 0, tiles_z = 0;
  bool ok() const { return error.empty(); }
};

NavBakeResult bake_nav_mesh(const NavBuildInput& input, const NavBakeSettings& settings);

// What is wrong with the settings, or an empty string.
std::string nav_settings_problem(const NavBakeSettings& settings);

}  // namespace eng
