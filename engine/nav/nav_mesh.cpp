/*
 * Loads baked tiles into a Detour navigation mesh and runs nearest-point, connectivity and path
 * queries on it. create checks the data, gives Detour its own copy of each tile, sets up the query
 * object and last has label_islands number the connected pieces. Connectivity is then a table
 * lookup. find_path snaps both ends to the surface with nearest, searches for a corridor of
 * polygons and turns it into corners with straight_path.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstring>
#include <numeric>

namespace eng {

namespace {
// A search that runs out of nodes ends with a partial result, so find_path can report an
// incomplete path on a large surface even where a route exists.
constexpr int kSearchNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;

// Halves the path while it climbs: in the chain 3, 2, 1, 0 a lookup of 3 leaves 3 pointing at 1,
// so later lookups are shorter.
int find_root(std::vector<int>& parent, int i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}
}  // namespace

std::unique_ptr<NavMesh> NavMesh::create(const NavMeshData& data, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<NavMesh> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (std::string problem = nav_surface_problem(data); !problem.empty()) return fail(problem);
  // Each early return below drops m, and its destructor frees whatever was allocated by then.
  std::unique_ptr<NavMesh> m(new NavMesh());
  m->nav_ = dtAllocNavMesh();
  m->query_ = dtAllocNavMeshQuery();
  m->filter_ = std::make_unique<dtQueryFilter>();
  if (!m->nav_ || !m->query_) return fail("out of memory for the walkable surface");
  dtNavMeshParams p{};
  std::memcpy(p.orig, &data.origin.x, sizeof p.orig);
  p.tileWidth = data.tile_width;
  p.tileHeight = data.tile_depth;
  p.maxTiles = data.max_tiles;
  p.maxPolys = data.max_polys_per_tile;
  if (dtStatusFailed(m->nav_->init(&p))) return fail("the walkable surface's tile grid is too large for polygon ids");
  for (size_t i = 0; i < data.tiles.size(); ++i) {
    const auto& t = data.tiles[i];
    if (std::string problem = nav_tile_problem(t.data(), t.size()); !problem.empty())
      return fail("tile " + std::to_string(i) + ": " + problem);
    // addTile keeps this pointer and writes links into the block, so the caller's const bytes
    // cannot be used. DT_TILE_FREE_DATA makes Detour free it later, which requires memory from
    // dtAlloc.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.size()), DT_ALLOC_PERM));
    if (!copy) return fail("out of memory for a tile");
    std::memcpy(copy, t.data(), t.size());
    if (dtStatusFailed(m->nav_->addTile(copy, static_cast<int>(t.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      // Detour takes ownership only when addTile succeeds; after a failure the copy is still ours.
      dtFree(copy);
      return fail("tile " + std::to_string(i) + " does not fit the grid (duplicate or too many polygons)");
    }
  }
  if (dtStatusFailed(m->query_->init(m->nav_, kSearchNodes))) return fail("out of memory for path searches");
  m->input_hash_ = data.input_hash;
  // Runs after the last addTile, because adding a tile also links it to its neighbours.
  m->label_islands();
  return m;
}

NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(nav_);
}

// Meant to run once per mesh: tile_count_ and island_count_ are added to, not reset.
void NavMesh::label_islands() {
  const dtNavMesh& nav = *nav_;
  tile_first_.assign(nav.getMaxTiles(), 0);
  int total = 0;
  for (int i = 0; i < nav.getMaxTiles(); ++i) {
    // Empty slots get the running total too, so the table can be indexed by tile number. Slots
    // with 5, no and 3 polygons give 0, 5, 5 and a total of 8.
    tile_first_[i] = total;
    const dtMeshTile* t = nav.getTile(i);
    if (t && t->header) {
      total += t->header->polyCount;
      ++tile_count_;
    }
  }
  polygon_count_ = total;
  // Union-find over the polygon links: one pass, then each polygon's root is its island.
  std::vector<int> parent(total);
  std::iota(parent.begin(), parent.end(), 0);
  for (int i = 0; i < nav.getMaxTiles(); ++i) {
    const dtMeshTile* t = nav.getTile(i);
    if (!t || !t->header) continue;
    for (int p = 0; p < t->header->polyCount; ++p)
      for (unsigned k = t->polys[p].firstLink; k != DT_NULL_LINK; k = t->links[k].next) {
        int a = find_root(parent, tile_first_[i] + p);
        int b = find_root(parent, dense_index(t->links[k].ref));
        // A link between polygons already joined finds the same root twice and changes nothing.
        if (a != b) parent[a] = b;
      }
  }
  island_.assign(total, -1);
  std::vector<int> id_of_root(total, -1);
  for (int i = 0; i < total; ++i) {
    int r = find_root(parent, i);
    // Roots are arbitrary polygon numbers; this renumbers them from 0 in order of first
    // appearance, so roots 4, 4, 7 become islands 0, 0, 1.
    if (id_of_root[r] < 0) id_of_root[r] = island_count_++;
    island_[i] = id_of_root[r];
  }
}

// Polygons numbered densely across tiles, for the island table.
int NavMesh::dense_index(NavPolyRef ref) const {
  // The id is decoded without a check, so it must be valid; connected tests its arguments first.
  unsigned salt = 0, tile = 0, poly = 0;
  nav_->decodePolyId(ref, salt, tile, poly);
  return tile_first_[tile] + static_cast<int>(poly);
}

bool NavMesh::connected(NavPolyRef a, NavPolyRef b) const {
  if (!nav_->isValidPolyRef(a) || !nav_->isValidPolyRef(b)) return false;
  return island_[dense_index(a)] == island_[dense_index(b)];
}

std::optional<NavPoint> NavMesh::nearest(const Vec3& p, const Vec3& half_extents) const {
  NavPoint out;
  float q[3];
  // Detour reports success with polygon 0 when the box holds no surface, hence the second test.
  if (dtStatusFailed(query_->findNearestPoly(&p.x, &half_extents.x, filter_.get(), &out.poly, q)) || !out.poly)
    return std::nullopt;
  out.position = {q[0], q[1], q[2]};
  return out;
}

NavPath NavMesh::find_path(const Vec3& from, const Vec3& to, const Vec3& half_extents) const {
  NavPath path;
  auto a = nearest(from, half_extents);
  auto b = nearest(to, half_extents);
  // If either end has no surface nearby, the path comes back empty and incomplete.
  if (!a || !b) return path;
  std::vector<NavPolyRef> polys(kMaxPathPolys);
  int n = 0;
  dtStatus st = query_->findPath(a->poly, b->poly, &a->position.x, &b->position.x, filter_.get(), polys.data(), &n,
                                 kMaxPathPolys);
  if (dtStatusFailed(st) || n == 0) return path;
  Vec3 end = b->position;
  // A corridor cut off at kMaxPathPolys also ends on another polygon and counts as incomplete.
  path.complete = polys[n - 1] == b->poly && !(st & DT_PARTIAL_RESULT);
  // The target lies outside the last polygon reached, so the path ends at that polygon's closest
  // point to it.
  if (!path.complete) query_->closestPointOnPoly(polys[n - 1], &b->position.x, &end.x, nullptr);
  path.corners = straight_path(a->position, end, polys.data(), n);
  return path;
}

std::vector<Vec3> NavMesh::straight_path(const Vec3& start, const Vec3& end, const NavPolyRef* polys, int count) const {
  std::vector<Vec3> out;
  if (count <= 0) return out;
  std::vector<float> verts(3 * kMaxCorners);
  int n = 0;
  // A path with more than kMaxCorners corners is not a failure: Detour fills the buffer and the
  // first 256 are returned.
  if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, polys, count, verts.data(), nullptr, nullptr, &n,
                                              kMaxCorners)))
    return out;
  for (int i = 0; i < n; ++i) out.emplace_back(verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]);
  return out;
}

}  // namespace eng
