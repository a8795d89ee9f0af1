#pragma once
// The marker that puts level geometry into the bake. Its object's transform places the shape.
//
//   { "type": "NavSurface", "kind": "plane", "size": [60, 0, 60] }                  floor
//   { "type": "NavSurface", "kind": "box", "size": [1, 3, 20], "walkable": false }   wall
//   { "type": "NavSurface", "kind": "heightfield", "size": [40, 3, 40], "columns": 3,
//     "heights": [0, 0.5, 0, 0, 1, 0, 0, 0.5, 0] }                                  terrain
//   { "type": "NavSurface", "kind": "mesh", "triangles": [[0,0,0], [0,0,1], [1,0,0]] }
//   { "type": "NavSurface", "kind": "geometry", "geometry": "nav/test_yard" }        a document
//
// Shapes are described in nav_shape.h, geometry documents in nav_geometry.h. Only enabled markers on
// active objects count, when the walkable surface is baked (see NavSystem); moving or adding one
// afterwards changes nothing until the next bake.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_geometry.h"

namespace eng {

class NavSurface : public Component {
  ENGINE_COMPONENT(NavSurface)
 public:
  std::string kind = "box";  // box, plane, heightfield, mesh or geometry
  Vec3 size{1.f};
  bool walkable = true;  // false: an obstacle
  int columns = 0;
  std::vector<float> heights;
  std::vector<Vec3> triangles;
  std::shared_ptr<const NavGeometry> geometry;

  // Adds this marker's shape in world space. False, and `problem` says why, when the fields do not
  // describe a shape.
  bool append_to(NavBuildInput& input, std::string& problem) const;

  void awake() override;

  static void describe(TypeBuilder<NavSurface>& t) {
    t.field("kind", &NavSurface::kind);
    t.field("size", &NavSurface::size);
    t.field("walkable", &NavSurface::walkable);
    t.field("columns", &NavSurface::columns);
    t.field("heights", &NavSurface::heights);
    t.field("triangles", &NavSurface::triangles);
    t.field("geometry", &NavSurface::geometry);
  }
};

}  // namespace eng
