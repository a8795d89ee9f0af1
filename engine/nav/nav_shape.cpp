/*
 * Checks shape descriptions and turns them into world-space bake input. `nav_shape_problem` has to
 * pass before `append_shape` is called, because the grid code divides by the column count and by
 * columns minus one without testing them again. Boxes go straight to the input, planes and height
 * fields share one grid routine, and meshes are added triangle by triangle. Obstacles that are not
 * boxes add their triangles first and then solids over their footprint, whose height range is read
 * back from the vertices just added.
 */
#include "engine/nav/nav_shape.h"

#include <cmath>

namespace eng {

namespace {

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The w of 1 makes the matrix's translation apply, as a point needs.
Vec3 place(const Mat4& m, float x, float y, float z) { return Vec3(m * Vec4(x, y, z, 1.f)); }

// An obstacle stands on everything it covers, between its lowest and highest point.
void block_footprints(const std::vector<std::vector<Vec3>>& outlines, NavBuildInput& in, size_t first_vertex) {
  // Reads this vertex without a check, so the caller must have added geometry since it noted
  // `first_vertex`. Starting there keeps the heights of earlier shapes out of the range.
  float bottom = in.vertices[first_vertex].y, top = bottom;
  for (size_t i = first_vertex; i < in.vertices.size(); ++i) {
    bottom = std::min(bottom, in.vertices[i].y);
    top = std::max(top, in.vertices[i].y);
  }
  for (const auto& outline : outlines) {
    std::vector<Vec2> ground;
    // Seen from above: the y of the 2D point holds world z.
    for (const Vec3& p : outline) ground.emplace_back(p.x, p.z);
    in.add_solid(NavSolid{convex_hull(std::move(ground)), bottom, top, false});
  }
}

void append_grid(const NavShape& s, const Mat4& m, NavBuildInput& in) {
  // A plane is a height field of 2 x 2 samples at height 0.
  int cols = s.kind == NavShapeKind::plane ? 2 : s.columns;
  // The row count is not stored but follows from the samples: 9 heights in 3 columns make 3 rows.
  int rows = s.kind == NavShapeKind::plane ? 2 : static_cast<int>(s.heights.size()) / cols;
  auto height = [&](int c, int r) {
    return s.kind == NavShapeKind::plane ? 0.f : s.heights[static_cast<size_t>(r) * cols + c] * s.size.y;
  };
  auto corner = [&](int c, int r) {
    // Spreads the samples evenly from edge to edge: a width of 40 with 3 columns puts them at x =
    // -20, 0 and 20. With a single column this would divide by zero.
    float x = -0.5f * s.size.x + s.size.x * static_cast<float>(c) / static_cast<float>(cols - 1);
    float z = -0.5f * s.size.z + s.size.z * static_cast<float>(r) / static_cast<float>(rows - 1);
    return place(m, x, height(c, r), z);
  };
  size_t first = in.vertices.size();
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < cols; ++c) {
      // Each cell is split along the b-d diagonal, and both triangles are wound to face up in
      // local space.
      Vec3 a = corner(c, r), b = corner(c + 1, r), d = corner(c, r + 1), e = corner(c + 1, r + 1);
      in.add_triangle(a, d, b, s.walkable);
      in.add_triangle(b, d, e, s.walkable);
    }
  if (!s.walkable) {
    float hx = 0.5f * s.size.x, hz = 0.5f * s.size.z;
    // One rectangle covers the whole grid. Its corners sit at local height 0, which does no harm
    // because only their x and z are used; bottom and top come from the vertices.
    block_footprints({{place(m, -hx, 0, -hz), place(m, hx, 0, -hz), place(m, hx, 0, hz), place(m, -hx, 0, hz)}},
                     in, first);
  }
}

void append_mesh(const NavShape& s, const Mat4& m, NavBuildInput& in) {
  size_t first = in.vertices.size();
  std::vector<std::vector<Vec3>> outlines;
  for (size_t i = 0; i + 2 < s.triangles.size(); i += 3) {
    Vec3 a = place(m, s.triangles[i].x, s.triangles[i].y, s.triangles[i].z);
    Vec3 b = place(m, s.triangles[i + 1].x, s.triangles[i + 1].y, s.triangles[i + 1].z);
    Vec3 c = place(m, s.triangles[i + 2].x, s.triangles[i + 2].y, s.triangles[i + 2].z);
    in.add_triangle(a, b, c, s.walkable);
    // One outline per face, since a single hull around the whole mesh would also fill its hollows,
    // such as the inner corner of an L. Each of these solids still spans the full height of the
    // mesh.
    if (!s.walkable) outlines.push_back({a, b, c});
  }
  // Each face's shadow on the ground, together, is the footprint of any closed mesh; walls seen
  // edge-on cast none and are left to the rasteriser.
  if (!s.walkable) block_footprints(outlines, in, first);
}

}  // namespace

std::optional<NavShapeKind> nav_shape_kind(std::string_view name) {
  // Compares against `nav_shape_kind_name`, so the spellings live in one place. A new kind has to
  // be added to this list as well, or its name is not found.
  for (NavShapeKind k : {NavShapeKind::box, NavShapeKind::plane, NavShapeKind::heightfield, NavShapeKind::mesh})
    if (name == nav_shape_kind_name(k)) return k;
  return std::nullopt;
}

const char* nav_shape_kind_name(NavShapeKind kind) {
  switch (kind) {
    case NavShapeKind::box: return "box";
    case NavShapeKind::plane: return "plane";
    case NavShapeKind::heightfield: return "heightfield";
    case NavShapeKind::mesh: return "mesh";
  }
  return "?";
}

std::string nav_shape_problem(const NavShape& s) {
  // Has to come before the size tests: NaN compared with `<= 0` is false and would slip through
  // them.
  if (!finite(s.size)) return "size is not a finite number";
  switch (s.kind) {
    case NavShapeKind::box:
      if (s.size.x <= 0 || s.size.y <= 0 || s.size.z <= 0) return "a box needs a positive size on x, y and z";
      return {};
    case NavShapeKind::plane:
      // The y size is not looked at, so a floor written as [60, 0, 60] is accepted.
      if (s.size.x <= 0 || s.size.z <= 0) return "a plane needs a positive size on x and z";
      return {};
    case NavShapeKind::heightfield:
      if (s.size.x <= 0 || s.size.z <= 0) return "a heightfield needs a positive size on x and z";
      // Has to come before the next test, which takes a remainder by `columns` and converts it to
      // an unsigned type; zero or a negative number would break both.
      if (s.columns < 2) return "a heightfield needs 'columns' of at least 2";
      // With 3 columns, 6 or 9 samples pass, while 3 are too few and 7 leave a broken row.
      if (s.heights.size() < 2 * static_cast<size_t>(s.columns) || s.heights.size() % s.columns != 0)
        return "a heightfield needs 'heights' in whole rows of " + std::to_string(s.columns) +
               " samples, at least two rows (has " + std::to_string(s.heights.size()) + ")";
      for (float h : s.heights)
        if (!std::isfinite(h)) return "a heightfield sample is not a finite number";
      return {};
    case NavShapeKind::mesh:
      if (s.triangles.empty() || s.triangles.size() % 3 != 0)
        return "a mesh needs 'triangles' as three corners per triangle (has " + std::to_string(s.triangles.size()) +
               " corners)";
      for (const Vec3& v : s.triangles)
        if (!finite(v)) return "a mesh corner is not a finite number";
      return {};
  }
  return "unknown kind";
}

void append_shape(const NavShape& s, const Mat4& to_world, NavBuildInput& in) {
  switch (s.kind) {
    case NavShapeKind::box: in.add_box(to_world, s.size, s.walkable); break;
    case NavShapeKind::plane:
    case NavShapeKind::heightfield: append_grid(s, to_world, in); break;
    case NavShapeKind::mesh: append_mesh(s, to_world, in); break;
  }
}

}  // namespace eng
