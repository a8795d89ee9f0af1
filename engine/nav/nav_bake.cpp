/*
 * Turns level triangles and solids into Detour tiles that can be loaded as a walkable surface. The
 * entry point checks settings and input, prepares one shared job, and lets several threads bake
 * tiles from it independently. Each tile goes through the Recast stages from voxels to polygons
 * and ends as a byte block. The job is filled before the threads start and only read while they
 * run; results are gathered after they have joined. Problems the bake detects come back as text in
 * the result, which then carries no mesh data.
 */
#include "engine/nav/nav_bake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace eng {

namespace {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "vertices are handed to Recast as packed floats");

constexpr unsigned short kWalkFlag = 1;  // every polygon is plain walkable ground
// Detour refuses a 32-bit mesh with fewer than 10 salt bits. The salt lets it tell a stale
// reference from one to a tile loaded later in the same place.
constexpr int kRefBits = 22;             // tile + polygon bits of a 32-bit dtPolyRef (10 left for salt)

// Recast reports failures through its context; keep the last error for the message.
class BakeContext : public rcContext {
 public:
  // The base constructor argument turns logging on, without which doLog is not called; timers are
  // not needed.
  BakeContext() : rcContext(true) { enableTimer(false); }
  std::string last_error;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) last_error.assign(msg, static_cast<size_t>(std::max(0, len)));
  }
};

// One overload per Recast type lets a single deleter serve every RcPtr, so each early return in
// bake_tile frees what was built so far.
struct RcFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RcFree>;

struct Rect {  // on the ground plane
  float x0, z0, x1, z1;
};

// Everything the tiles share, prepared once.
struct Job {
  // Both pointers are borrowed from the caller of bake_nav_mesh, which joins its threads before
  // returning.
  const NavBuildInput* in = nullptr;
  const NavBakeSettings* s = nullptr;
  rcConfig cfg{};
  Vec3 origin{0.f};
  float tile_world = 0;
  int tiles_x = 0, tiles_z = 0;
  std::vector<int> tris;               // all triangles as Recast wants them
  std::vector<unsigned char> areas;    // per triangle
  std::vector<std::vector<int>> tile_tris;    // triangle numbers per tile
  std::vector<std::vector<int>> tile_solids;  // solid numbers per tile
};

// Empty bytes with an empty error mean that the tile has no walkable ground, which is not a
// failure.
struct TileOut {
  std::vector<uint8_t> bytes;
  std::string error;
  int polys = 0;
};

// Number of bits needed to number v things from 0: 1 gives 0, 5 gives 3 and 8 gives 3.
int ilog2_ceil(unsigned v) {
  int bits = 0;
  while ((1u << bits) < v) ++bits;
  return bits;
}

// The tiles a ground rectangle touches, widened by the tile border the bake reads around a tile.
template <class F>
void for_tiles_touching(const Job& j, const Rect& r, F&& f) {
  // With a border of 5 cells of 0.3 the pad is 1.5. For tiles 19.2 wide starting at 0, a rectangle
  // from x 18 to 19 widens to 16.5 to 20.5 and so reaches tiles 0 and 1, though it lies wholly in
  // tile 0.
  float pad = static_cast<float>(j.cfg.borderSize) * j.cfg.cs;
  int tx0 = static_cast<int>(std::floor((r.x0 - pad - j.origin.x) / j.tile_world));
  int tx1 = static_cast<int>(std::floor((r.x1 + pad - j.origin.x) / j.tile_world));
  int tz0 = static_cast<int>(std::floor((r.z0 - pad - j.origin.z) / j.tile_world));
  int tz1 = static_cast<int>(std::floor((r.z1 + pad - j.origin.z) / j.tile_world));
  // The pad reaches outside the grid at the level's edges, giving a tile number of -1 for example,
  // so the range is clamped before it becomes an index.
  for (int tz = std::max(0, tz0); tz <= std::min(j.tiles_z - 1, tz1); ++tz)
    for (int tx = std::max(0, tx0); tx <= std::min(j.tiles_x - 1, tx1); ++tx) f(tz * j.tiles_x + tx);
}

void sort_into_tiles(Job& j) {
  const NavBuildInput& in = *j.in;
  size_t ntiles = static_cast<size_t>(j.tiles_x) * j.tiles_z;
  j.tile_tris.assign(ntiles, {});
  j.tile_solids.assign(ntiles, {});
  for (size_t t = 0; t < in.triangle_count(); ++t) {
    const Vec3& a = in.vertices[in.indices[3 * t]];
    const Vec3& b = in.vertices[in.indices[3 * t + 1]];
    const Vec3& c = in.vertices[in.indices[3 * t + 2]];
    // The bounding rectangle may name tiles that a slanted triangle misses. That costs a little
    // time but no accuracy, since rasterising clips to the tile. A triangle near a seam is listed
    // in several tiles.
    Rect r{std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}), std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})};
    for_tiles_touching(j, r, [&](int tile) { j.tile_tris[tile].push_back(static_cast<int>(t)); });
  }
  for (size_t i = 0; i < in.solids.size(); ++i) {
    const auto& fp = in.solids[i].footprint;
    // Footprint points are 2D, so their y is the world z. The rectangle starts from the first
    // point, so a footprint needs at least one.
    Rect r{fp[0].x, fp[0].y, fp[0].x, fp[0].y};
    for (const Vec2& p : fp) r = {std::min(r.x0, p.x), std::min(r.z0, p.y), std::max(r.x1, p.x), std::max(r.z1, p.y)};
    for_tiles_touching(j, r, [&](int tile) { j.tile_solids[tile].push_back(static_cast<int>(i)); });
  }
}

void classify_triangles(Job& j) {
  const NavBuildInput& in = *j.in;
  // The y of a unit normal is the cosine of the slope. With a limit of 45 degrees this is about
  // 0.707: a 30 degree ramp (0.866) passes and a 60 degree one (0.5) does not.
  float min_up = std::cos(j.s->agent_max_slope * kDeg2Rad);
  j.tris.assign(in.indices.begin(), in.indices.end());
  j.areas.resize(in.triangle_count());
  for (size_t t = 0; t < in.triangle_count(); ++t) {
    Vec3 n = glm::cross(in.vertices[in.indices[3 * t + 1]] - in.vertices[in.indices[3 * t]],
                        in.vertices[in.indices[3 * t + 2]] - in.vertices[in.indices[3 * t]]);
    float len = glm::length(n);
    // The length test comes before the division, so a triangle without area never divides by zero.
    // The winding matters: a triangle facing down has a negative n.y and is not floor.
    bool floor = in.walkable[t] && len > 1e-12f && n.y / len > min_up;
    // Triangles that are not floor are still rasterised, because they must block the space they
    // fill.
    j.areas[t] = floor ? RC_WALKABLE_AREA : RC_NULL_AREA;
  }
}

// Cuts the inside of solids out of the compact heightfield. A span counts as inside when its floor
// lies between the solid's bottom and top; a walkable solid keeps the floor on its top.
void cut_solids(BakeContext& ctx, const Job& j, int tile, rcCompactHeightfield& chf) {
  const float ch = j.cfg.ch;
  for (int i : j.tile_solids[tile]) {
    const NavSolid& so = j.in->solids[i];
    std::vector<float> verts;
    // Recast wants x, y, z corners but ignores their y here; the height range is passed
    // separately.
    for (const Vec2& p : so.footprint) verts.insert(verts.end(), {p.x, 0.f, p.y});
    float hmin = so.bottom - ch;
    // With a cell height of 0.2, a solid from 0 to 1 clears floors from -0.2 to 1.2. With a
    // walkable top it clears only up to 0.6, so the floor at 1 survives voxel rounding.
    float hmax = so.walkable_top ? so.top - 2 * ch : so.top + ch;
    // A walkable solid thinner than one cell height has no inside left to cut.
    if (hmax < hmin) continue;
    rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(so.footprint.size()), hmin, hmax, RC_NULL_AREA, chf);
  }
}

// Runs on several threads at once, so all it changes is local: its own context, its own copy of
// the config and its own output.
TileOut bake_tile(const Job& j, int tile) {
  TileOut out;
  BakeContext ctx;
  const int tx = tile % j.tiles_x, tz = tile / j.tiles_x;
  auto failed = [&](const char* step) {
    out.error = std::string(step) + " failed in tile (" + std::to_string(tx) + ", " + std::to_string(tz) + ")";
    if (!ctx.last_error.empty()) out.error += ": " + ctx.last_error;
    return out;
  };
  // Solids only take ground away, so a tile without triangles has nothing to bake.
  if (j.tile_tris[tile].empty()) return out;

  rcConfig cfg = j.cfg;
  const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
  // Tile 1 of 64 cells of 0.3, with a pad of 1.5, spans 17.7 to 39.9 from the origin. That is 22.2
  // units or 74 cells, matching the width set in the shared config.
  cfg.bmin[0] = j.origin.x + tx * j.tile_world - pad;
  cfg.bmin[2] = j.origin.z + tz * j.tile_world - pad;
  cfg.bmax[0] = j.origin.x + (tx + 1) * j.tile_world + pad;
  cfg.bmax[2] = j.origin.z + (tz + 1) * j.tile_world + pad;

  RcPtr<rcHeightfield> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return failed("creating the heightfield");
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  tris.reserve(j.tile_tris[tile].size() * 3);
  for (int t : j.tile_tris[tile]) {
    // Corners keep their level-wide vertex numbers, so the whole vertex array is passed below.
    tris.insert(tris.end(), {j.tris[3 * t], j.tris[3 * t + 1], j.tris[3 * t + 2]});
    areas.push_back(j.areas[t]);
  }
  const auto* verts = reinterpret_cast<const float*>(j.in->vertices.data());
  if (!rcRasterizeTriangles(&ctx, verts, static_cast<int>(j.in->vertices.size()), tris.data(), areas.data(),
                            static_cast<int>(areas.size()), *hf, cfg.walkableClimb))
    return failed("rasterising");
  // Kerbs and steps stay walkable; ledge tops and spans without head room do not.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  // Must come after the low-hanging filter, which could otherwise make spans walkable again that
  // this one has cleared.
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return failed("compacting the heightfield");
  // The compact form holds what the later stages need; freeing the voxels now lowers the peak
  // memory when many tiles bake at once.
  hf.reset();
  // Solids are cut before the erosion so the agent radius is kept from them as from any wall.
  cut_solids(ctx, j, tile, *chf);
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return failed("eroding by the agent radius");
  switch (j.s->partition) {
    case NavPartition::watershed:
      // Only the watershed partition needs the distance field, and it must exist before the
      // regions are built.
      if (!rcBuildDistanceField(&ctx, *chf)) return failed("building the distance field");
      if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return failed("building regions");
      break;
    case NavPartition::monotone:
      if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return failed("building regions");
      break;
    case NavPartition::layers:
      if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) return failed("building regions");
      break;
  }

  RcPtr<rcContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return failed("tracing contours");
  // Erosion or the region size limits can leave no ground at all; such a tile is empty, not
  // failed.
  if (cset->nconts == 0) return out;
  RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return failed("building polygons");
  RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return failed("building the detail mesh");
  if (pmesh->npolys == 0) return out;
  // Corner numbers are 16-bit and 0xffff marks an unused corner, so the count is checked here to
  // give a clearer message than the packing step would.
  if (pmesh->nverts >= 0xffff) return failed("packing (too many corners in one tile; lower tile_size)");

  // Detour's default query filter skips polygons whose flags are 0, so each one needs a bit set.
  std::vector<unsigned short> flags(pmesh->npolys, kWalkFlag);
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->areas[i] = 0;  // one kind of ground, cost 1
  dtNavMeshCreateParams p{};
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = flags.data();
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes;
  p.detailVerts = dmesh->verts;
  p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris;
  p.detailTriCount = dmesh->ntris;
  // Detour takes these three in world units, unlike the cell counts in the Recast config.
  p.walkableHeight = j.s->agent_height;
  p.walkableRadius = j.s->agent_radius;
  p.walkableClimb = j.s->agent_max_climb;
  p.tileX = tx;
  p.tileY = tz;
  p.tileLayer = 0;
  // Taken from the polygon mesh and not from cfg, whose bounds still include the border around the
  // tile.
  rcVcopy(p.bmin, pmesh->bmin);
  rcVcopy(p.bmax, pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return failed("packing the tile");
  // Detour allocated the block, so it is copied out and released with Detour's own dtFree.
  out.bytes.assign(data, data + size);
  dtFree(data);
  out.polys = pmesh->npolys;
  return out;
}

}  // namespace

// Returns the first problem found, or an empty string. Tests written as !(x >= 0) also reject NaN,
// which x < 0 would let through.
std::string nav_settings_problem(const NavBakeSettings& s) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  if (!positive(s.cell_size) || !positive(s.cell_height)) return "cell size and cell height must be positive";
  if (!positive(s.agent_height)) return "agent height must be positive";
  if (!(s.agent_radius >= 0) || !(s.agent_max_climb >= 0) || !std::isfinite(s.agent_radius) ||
      !std::isfinite(s.agent_max_climb))
    return "agent radius and climb must not be negative";
  if (!(s.agent_max_slope >= 0 && s.agent_max_slope < 90)) return "agent slope must be in [0, 90) degrees";
  if (s.tile_size < 16 || s.tile_size > 1024) return "tile size must be between 16 and 1024 cells";
  // The compact heightfield stores the clearance above a floor in 8 bits.
  if (s.agent_height / s.cell_height > 255) return "agent height is too many cell heights (at most 255)";
  if (s.region_min_size < 0 || s.region_merge_size < 0) return "region sizes must not be negative";
  if (!positive(s.edge_max_length) || !positive(s.edge_max_error)) return "edge limits must be positive";
  if (!(s.detail_sample_distance >= 0) || !(s.detail_sample_max_error >= 0))
    return "detail settings must not be negative";
  return {};
}

NavBakeResult bake_nav_mesh(const NavBuildInput& in, const NavBakeSettings& s) {
  auto t0 = std::chrono::steady_clock::now();
  NavBakeResult r;
  // Every return goes through here, so the time is set on failure too and a failed result carries
  // no tiles. It moves the result out, so it may run only once.
  auto finish = [&](std::string error) {
    r.error = std::move(error);
    if (!r.ok()) r.data = {};
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return std::move(r);
  };
  // Settings are checked first because the steps below divide by the cell sizes.
  if (std::string p = nav_settings_problem(s); !p.empty()) return finish("bad bake settings: " + p);
  if (in.empty()) return finish("nothing to bake: no walkable or obstacle geometry");
  // `walkable` has one entry per triangle. This and the range check below let the later loops
  // index without checks.
  if (in.indices.size() != 3 * in.walkable.size()) return finish("bake input has mismatched triangle lists");
  for (uint32_t i : in.indices)
    if (i >= in.vertices.size()) return finish("bake input has a triangle corner out of range");
  for (const Vec3& v : in.vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return finish("bake input has a corner that is not finite");
  Vec3 lo, hi;
  in.bounds(lo, hi);
  if ((hi.y - lo.y + s.agent_height + 2.f) / s.cell_height >= RC_SPAN_MAX_HEIGHT)
    return finish("the level is too tall for the cell height (" + std::to_string(hi.y - lo.y) + " units)");

  Job j;
  j.in = &in;
  j.s = &s;
  rcConfig& c = j.cfg;
  c.cs = s.cell_size;
  c.ch = s.cell_height;
  c.walkableSlopeAngle = s.agent_max_slope;
  // Rounding goes against the agent, so it is never let through where it does not fit. With cells
  // of 0.3, a height of 2 becomes 7 cells, a climb of 0.4 becomes 1 and a radius of 0.5 becomes 2.
  c.walkableHeight = static_cast<int>(std::ceil(s.agent_height / s.cell_height));
  c.walkableClimb = static_cast<int>(std::floor(s.agent_max_climb / s.cell_height));
  c.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / s.cell_size));
  c.maxEdgeLen = static_cast<int>(s.edge_max_length / s.cell_size);
  c.maxSimplificationError = s.edge_max_error;
  // The settings give the side of a square in cells and Recast wants an area: 8 becomes 64.
  c.minRegionArea = s.region_min_size * s.region_min_size;
  c.mergeRegionArea = s.region_merge_size * s.region_merge_size;
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.tileSize = s.tile_size;
  c.borderSize = c.walkableRadius + 3;  // enough context for erosion and contours at tile seams
  c.width = c.height = c.tileSize + 2 * c.borderSize;
  c.detailSampleDist = s.detail_sample_distance < 0.9f ? 0 : s.cell_size * s.detail_sample_distance;
  c.detailSampleMaxError = s.cell_height * s.detail_sample_max_error;
  // Head room above the highest floor, and a little below the lowest, so nothing is clipped.
  // Span tops round up to whole cell heights from here; starting a hair above a whole number of
  // cells below the lowest point keeps floors level with it (or whole cells above it) from
  // rounding up a full cell on float error.
  c.bmin[1] = lo.y - 10.f * s.cell_height + 0.01f * s.cell_height;
  c.bmax[1] = hi.y + s.agent_height + 1.f;

  j.origin = lo;
  j.tile_world = static_cast<float>(s.tile_size) * s.cell_size;
  int gw = 0, gh = 0;
  rcCalcGridSize(&lo.x, &hi.x, s.cell_size, &gw, &gh);
  // Rounds up so that a partly filled last tile counts: 130 cells at 64 per tile give 3. At least
  // one tile remains for a level with no width.
  j.tiles_x = std::max(1, (gw + s.tile_size - 1) / s.tile_size);
  j.tiles_z = std::max(1, (gh + s.tile_size - 1) / s.tile_size);
  r.tiles_x = j.tiles_x;
  r.tiles_z = j.tiles_z;
  const long long ntiles = static_cast<long long>(j.tiles_x) * j.tiles_z;
  // Checked before the per-tile lists are allocated.
  if (ntiles > (1 << 16)) return finish("the level needs " + std::to_string(ntiles) + " tiles; raise tile_size");

  classify_triangles(j);
  sort_into_tiles(j);

  // Sized up front, so each worker writes only to the slots of the tiles it took and no lock is
  // needed.
  std::vector<TileOut> tiles(static_cast<size_t>(ntiles));
  std::atomic<int> next{0};
  auto worker = [&] {
    // The atomic counter hands out each tile number once, so threads that draw quick tiles simply
    // take more of them.
    for (int t = next++; t < ntiles; t = next++) tiles[t] = bake_tile(j, t);
  };
  // hardware_concurrency may return 0 when it cannot tell, hence the lower bound of 1.
  int threads = s.threads > 0 ? s.threads
                              : static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  threads = static_cast<int>(std::min<long long>(threads, ntiles));
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works as well.
  for (int i = 1; i < threads; ++i) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();

  int max_polys = 1;
  for (TileOut& t : tiles) {
    // Walking in tile order makes the reported error and the order of the stored tiles independent
    // of thread timing.
    if (!t.error.empty()) return finish(t.error);
    if (t.bytes.empty()) continue;
    max_polys = std::max(max_polys, t.polys);
    r.data.tiles.push_back(std::move(t.bytes));
  }
  if (r.data.tiles.empty()) return finish("the geometry has no walkable surface an agent fits on");
  // Counts the whole grid, empty tiles included. 100 tiles need 7 bits and 300 polygons 9;
  // together that is 16, within the limit of 22.
  int tile_bits = ilog2_ceil(static_cast<unsigned>(ntiles));
  int poly_bits = ilog2_ceil(static_cast<unsigned>(max_polys));
  if (tile_bits + poly_bits > kRefBits)
    return finish("the level has too many tiles and polygons for 32-bit polygon ids; raise tile_size");
  r.data.origin = lo;
  r.data.tile_width = r.data.tile_depth = j.tile_world;
  // Rounded up to the power of two the bits can number, so 100 tiles give 128.
  r.data.max_tiles = 1 << tile_bits;
  r.data.max_polys_per_tile = 1 << poly_bits;
  r.data.input_hash = in.hash(s);
  return finish({});
}

}  // namespace eng
