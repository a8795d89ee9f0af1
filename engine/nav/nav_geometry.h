#pragma once
// Build time: a level-geometry document, loadable by asset id ("nav/test_yard"). A NavSurface of
// kind "geometry" bakes every shape of one, placed relative to its object.
//
//   { "shapes": [
//       { "kind": "plane", "size": [60, 0, 60] },
//       { "kind": "box", "size": [1, 3, 20], "position": [0, 1.5, 0], "rotation": [0, 30, 0],
//         "walkable": false },
//       { "kind": "heightfield", "size": [40, 2, 40], "columns": 3, "heights": [0, 1, 0, 0, 1, 0] },
//       { "kind": "mesh", "triangles": [[0, 0, 0], [1, 0, 0], [0, 0, 1]] } ] }
//
// "walkable" defaults to true, "position" to the origin, "rotation" (Euler degrees) to none.
// Shapes are described in nav_shape.h.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset_db.h"
#include "engine/core/math.h"
#include "engine/nav/nav_shape.h"

namespace eng {

struct NavPlacedShape {
  NavShape shape;
  Vec3 position{0.f};
  Quat rotation{1.f, 0.f, 0.f, 0.f};
};

class NavGeometry {
 public:
  static std::shared_ptr<const NavGeometry> load_asset(AssetDb& db, const std::string& id);
  // Throws LoadError naming `what`, the shape and the key on anything malformed.
  static NavGeometry parse(const Json& doc, const std::string& what);

  const std::vector<NavPlacedShape>& shapes() const { return shapes_; }
  void append_to(const Mat4& to_world, NavBuildInput& input) const;

 private:
  std::vector<NavPlacedShape> shapes_;
};

}  // namespace eng
