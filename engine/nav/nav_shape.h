#pragma once
// Build time: the shapes a level author describes (a box, a plane, a height-field terrain or a
// triangle list) and how each becomes bake input. Shapes sit in their own local space, centred on
// their origin; `to_world` places them.
//
//   box          `size` is the full extent on x, y, z
//   plane        flat, facing up, `size.x` by `size.z`
//   heightfield  `size.x` by `size.z`, samples in rows along z of `columns` samples along x;
//                a sample's height is its value times `size.y`
//   mesh         `triangles`: three corners per triangle (winding does not matter)
//
// A walkable shape is floor wherever it is flat enough. An obstacle is never floor, and blocks its
// whole footprint between its lowest and its highest point.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_build_input.h"

namespace eng {

enum class NavShapeKind { box, plane, heightfield, mesh };

struct NavShape {
  NavShapeKind kind = NavShapeKind::box;
  Vec3 size{1.f};
  int columns = 0;
  std::vector<float> heights;
  std::vector<Vec3> triangles;
  bool walkable = true;
};

std::optional<NavShapeKind> nav_shape_kind(std::string_view name);  // "box", "plane", ...
const char* nav_shape_kind_name(NavShapeKind kind);

// What is wrong with a shape, or an empty string when it can be baked.
std::string nav_shape_problem(const NavShape& shape);
// Adds a shape that has no problem (see above) to the input.
void append_shape(const NavShape& shape, const Mat4& to_world, NavBuildInput& input);

}  // namespace eng
