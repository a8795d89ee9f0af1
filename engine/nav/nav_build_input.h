#pragma once
// Build time, input side: the level geometry a bake reads, as plain data in world space, and the
// settings it bakes with. Nothing here knows about scenes or components; the system gathers this
// from NavSurface markers, tests and tools fill it by hand.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

// How walkable cells are grouped before they are traced into polygons. Watershed gives the
// roundest polygons and is the slowest; monotone is fastest and makes long thin ones; layers sits
// between and suits tiles of this size (a 600 x 600 level bakes in about 60% of watershed's time).
enum class NavPartition { watershed, monotone, layers };

// How the walkable surface is cut out of the geometry. Lengths in world units, slope in degrees.
struct NavBakeSettings {
  float cell_size = 0.3f;     // horizontal voxel size
  float cell_height = 0.1f;   // vertical voxel size
  float agent_radius = 0.4f;  // the surface keeps this far from walls and obstacles
  float agent_height = 1.8f;  // overhangs lower than this are not walkable beneath
  float agent_max_climb = 0.5f;
  float agent_max_slope = 45.f;
  int tile_size = 128;              // cells per tile side; large levels bake tile by tile
  int region_min_size = 8;          // islands smaller than this many cells squared are dropped
  int region_merge_size = 20;       // regions smaller than this many cells squared merge into neighbours
  float edge_max_length = 12.f;     // long polygon edges are split
  float edge_max_error = 1.3f;      // contour simplification, in cells
  float detail_sample_distance = 6.f;   // in cells; heights follow terrain at this spacing
  float detail_sample_max_error = 1.f;  // in cell heights
  NavPartition partition = NavPartition::layers;
  int threads = 0;  // tiles bake in parallel; 0 = what the machine offers (at most 8)
};

// A volume whose inside is never walkable: its floor spans are cut from the surface, so closed
// shapes do not leave a walkable hollow inside. `footprint` is a convex outline on the ground (x, z).
// A walkable solid keeps its top surface (a crate one can stand on); an obstacle loses that too.
struct NavSolid {
  std::vector<Vec2> footprint;
  float bottom = 0;
  float top = 0;
  bool walkable_top = false;
};

struct NavBuildInput {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  std::vector<uint8_t> walkable;  // one per triangle: 1 = may be walked on (if not too steep)
  std::vector<NavSolid> solids;

  // Winding does not matter: walkable triangles are turned to face up.
  void add_triangle(const Vec3& a, const Vec3& b, const Vec3& c, bool walkable_surface);
  // A box of `size` centred on the origin of `box_to_world` (which may rotate and scale it).
  void add_box(const Mat4& box_to_world, const Vec3& size, bool walkable_top);
  void add_solid(NavSolid solid);
  void append(const NavBuildInput& other);

  size_t triangle_count() const { return walkable.size(); }
  bool empty() const { return walkable.empty(); }
  // Axis-aligned bounds of every vertex; false when there is none.
  bool bounds(Vec3& lo, Vec3& hi) const;
  // Equal inputs baked with equal settings give equal meshes; this is the cache key for that.
  uint64_t hash(const NavBakeSettings& settings) const;
};

// Convex hull of points on the ground plane, counter-clockwise, without repeated points.
std::vector<Vec2> convex_hull(std::vector<Vec2> points);

}  // namespace eng
