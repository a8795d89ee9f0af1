#include "engine/nav/nav_surface.h"

#include "engine/nav/nav_system.h"

namespace eng {

ENGINE_REGISTER(NavSurface)

bool NavSurface::append_to(NavBuildInput& input, std::string& problem) const {
  const Mat4 to_world = object().local_to_world();
  if (kind == "geometry") {
    if (!geometry) {
      problem = "kind 'geometry' needs a 'geometry' document";
      return false;
    }
    geometry->append_to(to_world, input);
    return true;
  }
  auto k = nav_shape_kind(kind);
  if (!k) {
    problem = "unknown kind '" + kind + "' (box, plane, heightfield, mesh or geometry)";
    return false;
  }
  NavShape shape;
  shape.kind = *k;
  shape.size = size;
  shape.walkable = walkable;
  shape.columns = columns;
  shape.heights = heights;
  shape.triangles = triangles;
  problem = nav_shape_problem(shape);
  if (!problem.empty()) return false;
  append_shape(shape, to_world, input);
  return true;
}

// A scene with level geometry gets its navigation system before it finishes loading, so the
// system is there to bake when the load completes.
void NavSurface::awake() { NavSystem::of(world()); }

}  // namespace eng
