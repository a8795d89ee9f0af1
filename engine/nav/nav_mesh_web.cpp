// NavMesh in the browser: the same tiles and queries, answered by the page's WebAssembly
// navigation module (internal/nav_port.h). Detour's headers give the limits and status flags only.
#include <DetourNavMeshQuery.h>

#include "engine/nav/internal/nav_port.h"
#include "engine/nav/nav_mesh.h"

namespace eng {

namespace {
// Passed to the module together with the buffer, so it is both the size of the polygon list and
// the most steps one query can return.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
}  // namespace

std::unique_ptr<NavMesh> NavMesh::create(const NavMeshData& data, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<NavMesh> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // The surface as a whole is checked first, then each tile, and the module is called only once
  // everything has passed.
  if (std::string problem = nav_surface_problem(data); !problem.empty()) return fail(problem);
  std::vector<const uint8_t*> tiles;
  std::vector<uint32_t> sizes;
  for (size_t i = 0; i < data.tiles.size(); ++i) {
    const auto& t = data.tiles[i];
    if (std::string problem = nav_tile_problem(t.data(), t.size()); !problem.empty())
      return fail("tile " + std::to_string(i) + ": " + problem);
    // Only the address is kept. The bytes stay owned by `data`, which has to stay alive and
    // unchanged until the create call returns.
    tiles.push_back(t.data());
    sizes.push_back(static_cast<uint32_t>(t.size()));
  }
  int info[3] = {0, 0, 0};
  int h = sniper_nav_mesh_create(&data.origin.x, data.tile_width, data.tile_depth, data.max_tiles,
                                 data.max_polys_per_tile, tiles.data(), sizes.data(), static_cast<int>(tiles.size()),
                                 info);
  if (h == 0) return fail("the page has no navigation module; no walkable surface");
  if (h == -1) return fail("the walkable surface's tile grid is too large for polygon ids");
  // Codes from -2 downwards carry the index of the refused tile: -2 is tile 0, and -5 gives -2 + 5
  // = tile 3.
  if (h < 0) return fail("tile " + std::to_string(-2 - h) + " does not fit the grid (duplicate or too many polygons)");
  std::unique_ptr<NavMesh> m(new NavMesh());
  m->backend_ = h;
  m->polygon_count_ = info[0];
  m->tile_count_ = info[1];
  m->island_count_ = info[2];
  m->input_hash_ = data.input_hash;
  return m;
}

NavMesh::~NavMesh() { sniper_nav_mesh_destroy(backend_); }

bool NavMesh::connected(NavPolyRef a, NavPolyRef b) const { return sniper_nav_connected(backend_, a, b) != 0; }

std::optional<NavPoint> NavMesh::nearest(const Vec3& p, const Vec3& half_extents) const {
  NavPoint out;
  // Vectors cross to the module as the address of x, so x, y and z must lie next to each other as
  // floats.
  if (!sniper_nav_nearest(backend_, &p.x, &half_extents.x, &out.position.x, &out.poly)) return std::nullopt;
  return out;
}

NavPath NavMesh::find_path(const Vec3& from, const Vec3& to, const Vec3& half_extents) const {
  NavPath path;
  // Both ends are first moved onto the surface, so the path starts at the snapped point and not at
  // `from`. If either end has no surface within the search box, the path stays empty and
  // incomplete.
  auto a = nearest(from, half_extents);
  auto b = nearest(to, half_extents);
  if (!a || !b) return path;
  std::vector<NavPolyRef> polys(kMaxPathPolys);
  int flags = 0;
  int n = sniper_nav_find_path(backend_, a->poly, b->poly, &a->position.x, &b->position.x, polys.data(),
                               kMaxPathPolys, &flags);
  // Leaving on a zero count also protects `polys[n - 1]` below, which would otherwise read before
  // the start of the list.
  if ((flags & 1) || n == 0) return path;
  Vec3 end = b->position;
  // Complete means that the last polygon is the goal's own and that flag 2 is clear.
  path.complete = polys[n - 1] == b->poly && !(flags & 2);
  // A partial path ends on the last polygon it reached, so its end point is taken from that
  // polygon instead of from the goal.
  if (!path.complete) sniper_nav_closest_on_poly(backend_, polys[n - 1], &b->position.x, &end.x);
  path.corners = straight_path(a->position, end, polys.data(), n);
  return path;
}

std::vector<Vec3> NavMesh::straight_path(const Vec3& start, const Vec3& end, const NavPolyRef* polys, int count) const {
  std::vector<Vec3> out;
  if (count <= 0) return out;
  std::vector<float> verts(3 * kMaxCorners);
  int n = sniper_nav_straight_path(backend_, &start.x, &end.x, polys, count, verts.data(), kMaxCorners);
  // Corners come back as flat x, y, z triples: corner 2 is read from indices 6, 7 and 8.
  for (int i = 0; i < n; ++i) out.emplace_back(verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]);
  return out;
}

}  // namespace eng
