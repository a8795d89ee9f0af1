#include "engine/nav/nav_mesh_data.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/reflection.h"

namespace eng {

namespace {

constexpr uint32_t kFileMagic = 'S' | 'N' << 8 | 'A' << 16 | 'V' << 24;
constexpr uint32_t kFileVersion = 1;

uint64_t align4(uint64_t n) { return (n + 3) & ~uint64_t{3}; }

template <class T>
T read_at(const uint8_t* base, uint64_t offset) {
  T v;
  std::memcpy(&v, base + offset, sizeof v);
  return v;
}

class Writer {
 public:
  template <class T>
  void value(const T& v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof v);
  }
  std::vector<uint8_t> out;
};

class Reader {
 public:
  Reader(const uint8_t* d, size_t n, const std::string& what) : d_(d), n_(n), what_(what) {}
  template <class T>
  T value(const char* name) {
    need(sizeof(T), name);
    T v = read_at<T>(d_, at_);
    at_ += sizeof(T);
    return v;
  }
  const uint8_t* bytes(size_t n, const char* name) {
    need(n, name);
    const uint8_t* p = d_ + at_;
    at_ += n;
    return p;
  }
  bool done() const { return at_ == n_; }
  [[noreturn]] void fail(const std::string& why) const { throw LoadError(what_ + ": " + why); }

 private:
  void need(size_t n, const char* name) const {
    if (n > n_ - at_) fail(std::string("cut short while reading ") + name);
  }
  const uint8_t* d_;
  size_t n_;
  size_t at_ = 0;
  const std::string& what_;
};

}  // namespace

int NavMeshData::polygon_count() const {
  int n = 0;
  for (const auto& t : tiles)
    if (t.size() >= sizeof(dtMeshHeader)) n += read_at<dtMeshHeader>(t.data(), 0).polyCount;
  return n;
}

std::vector<uint8_t> NavMeshData::to_bytes() const {
  Writer w;
  w.value(kFileMagic);
  w.value(kFileVersion);
  for (float f : {origin.x, origin.y, origin.z, tile_width, tile_depth}) w.value(f);
  w.value(static_cast<int32_t>(max_tiles));
  w.value(static_cast<int32_t>(max_polys_per_tile));
  w.value(input_hash);
  w.value(static_cast<uint32_t>(tiles.size()));
  for (const auto& t : tiles) {
    w.value(static_cast<uint32_t>(t.size()));
    w.out.insert(w.out.end(), t.begin(), t.end());
  }
  return std::move(w.out);
}

NavMeshData NavMeshData::from_bytes(const uint8_t* data, size_t size, const std::string& what) {
  Reader r(data, size, what);
  if (r.value<uint32_t>("the file tag") != kFileMagic) r.fail("not a baked walkable surface (wrong file tag)");
  if (uint32_t v = r.value<uint32_t>("the version"); v != kFileVersion)
    r.fail("baked with format version " + std::to_string(v) + ", this build reads " + std::to_string(kFileVersion));
  NavMeshData m;
  m.origin.x = r.value<float>("the origin");
  m.origin.y = r.value<float>("the origin");
  m.origin.z = r.value<float>("the origin");
  m.tile_width = r.value<float>("the tile size");
  m.tile_depth = r.value<float>("the tile size");
  m.max_tiles = r.value<int32_t>("the tile limit");
  m.max_polys_per_tile = r.value<int32_t>("the polygon limit");
  m.input_hash = r.value<uint64_t>("the input hash");
  uint32_t count = r.value<uint32_t>("the tile count");
  if (!std::isfinite(m.origin.x) || !std::isfinite(m.origin.y) || !std::isfinite(m.origin.z) ||
      !(m.tile_width > 0) || !(m.tile_depth > 0) || !std::isfinite(m.tile_width) || !std::isfinite(m.tile_depth))
    r.fail("the tile grid is not a finite, positive size");
  // A query visits every grid cell its box overlaps: cells far smaller than any bake makes would
  // turn one query into billions of lookups.
  if (m.tile_width < 0.1f || m.tile_depth < 0.1f || m.tile_width > 1e5f || m.tile_depth > 1e5f)
    r.fail("tile size " + std::to_string(m.tile_width) + " x " + std::to_string(m.tile_depth) +
           " m is outside 0.1 to 100000 m");
  if (m.max_tiles < 1 || m.max_polys_per_tile < 1 || count > static_cast<uint32_t>(m.max_tiles))
    r.fail("tile limits do not fit the tiles (" + std::to_string(count) + " tiles, limit " +
           std::to_string(m.max_tiles) + ")");
  // Detour packs tile and polygon numbers into 32-bit ids and needs 10 bits left for its salt; it
  // does not check that itself, and bigger limits also make it allocate for every possible tile.
  auto bits = [](int32_t v) {
    int b = 0;
    while ((int64_t{1} << b) < v) ++b;
    return b;
  };
  if (bits(m.max_tiles) + bits(m.max_polys_per_tile) > 22)
    r.fail("tile limits (" + std::to_string(m.max_tiles) + " tiles of " + std::to_string(m.max_polys_per_tile) +
           " polygons) are too large for polygon ids");
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t n = r.value<uint32_t>("a tile size");
    const uint8_t* p = r.bytes(n, "a tile");
    if (std::string problem = nav_tile_problem(p, n); !problem.empty())
      r.fail("tile " + std::to_string(i) + ": " + problem);
    const auto h = read_at<dtMeshHeader>(p, 0);
    if (h.polyCount > m.max_polys_per_tile) r.fail("tile " + std::to_string(i) + " has more polygons than the limit");
    // Its bounds (its grid cell, widened by the bake's border) must lie where its grid cell is, or
    // queries near it would search the grid far and wide.
    const double x0 = m.origin.x + double(h.x) * m.tile_width, z0 = m.origin.z + double(h.y) * m.tile_depth;
    if (h.bmin[0] < x0 - m.tile_width || h.bmax[0] > x0 + 2.0 * m.tile_width || h.bmin[2] < z0 - m.tile_depth ||
        h.bmax[2] > z0 + 2.0 * m.tile_depth)
      r.fail("tile " + std::to_string(i) + " lies outside its place in the tile grid");
    m.tiles.emplace_back(p, p + n);
  }
  if (!r.done()) r.fail("unexpected bytes after the last tile");
  return m;
}

std::string nav_tile_problem(const uint8_t* data, size_t size) {
  if (size < sizeof(dtMeshHeader)) return "shorter than a tile header";
  auto h = read_at<dtMeshHeader>(data, 0);
  if (h.magic != DT_NAVMESH_MAGIC) return "wrong tile tag";
  if (h.version != DT_NAVMESH_VERSION) return "tile format version " + std::to_string(h.version);
  for (int c : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                h.bvNodeCount, h.offMeshConCount})
    if (c < 0 || c > (1 << 20)) return "a count is out of range";
  // Detour threads its link free list through links[maxLinkCount - 1]: none at all would write
  // before the array.
  if (h.polyCount < 1 || h.maxLinkCount < 1) return "a tile without polygons or links";
  // Detour reaches every array through the header's counts, so they must add up to the size.
  const uint64_t polys_at = align4(sizeof(dtMeshHeader)) + align4(12ull * h.vertCount);
  const uint64_t links_at = polys_at + align4(sizeof(dtPoly) * uint64_t(h.polyCount));
  const uint64_t details_at = links_at + align4(sizeof(dtLink) * uint64_t(h.maxLinkCount));
  const uint64_t dverts_at = details_at + align4(sizeof(dtPolyDetail) * uint64_t(h.detailMeshCount));
  const uint64_t dtris_at = dverts_at + align4(12ull * h.detailVertCount);
  const uint64_t bv_at = dtris_at + align4(4ull * h.detailTriCount);
  const uint64_t offmesh_at = bv_at + align4(sizeof(dtBVNode) * uint64_t(h.bvNodeCount));
  const uint64_t end = offmesh_at + align4(sizeof(dtOffMeshConnection) * uint64_t(h.offMeshConCount));
  if (end != size) return "its counts do not add up to its size";
  if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return "off-mesh links are not supported";
  if (h.detailMeshCount != h.polyCount) return "detail meshes do not match the polygons";
  for (int i = 0; i < h.polyCount; ++i) {
    auto p = read_at<dtPoly>(data, polys_at + sizeof(dtPoly) * i);
    if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) return "a polygon has a bad corner count";
    if (p.getType() != DT_POLYTYPE_GROUND) return "a polygon has an unknown type";
    for (int k = 0; k < p.vertCount; ++k) {
      if (p.verts[k] >= h.vertCount) return "a polygon corner is out of range";
      unsigned nei = p.neis[k];
      if (!(nei & DT_EXT_LINK) && nei > static_cast<unsigned>(h.polyCount))
        return "a polygon neighbour is out of range";
    }
    auto d = read_at<dtPolyDetail>(data, details_at + sizeof(dtPolyDetail) * i);
    if (uint64_t(d.vertBase) + d.vertCount > uint64_t(h.detailVertCount) ||
        uint64_t(d.triBase) + d.triCount > uint64_t(h.detailTriCount))
      return "a detail mesh is out of range";
    // Detour's height and closest-point queries walk a polygon's detail triangles: none crashes them.
    if (d.triCount < 1) return "a detail mesh without triangles";
    // Closest-point queries fall back to the polygon's outline edges, found through these flags;
    // with none flagged Detour reads through a null pointer.
    bool outline = false;
    for (int t = 0; t < d.triCount; ++t) {
      for (int k = 0; k < 3; ++k)
        if (data[dtris_at + 4ull * (d.triBase + t) + k] >= p.vertCount + d.vertCount)
          return "a detail triangle corner is out of range";
      for (int e = 0; e < 3; ++e)
        if (dtGetDetailTriEdgeFlags(data[dtris_at + 4ull * (d.triBase + t) + 3], e) & DT_DETAIL_EDGE_BOUNDARY)
          outline = true;
    }
    if (!outline) return "a polygon's detail triangles do not mark its outline";
  }
  for (int i = 0; i < h.bvNodeCount; ++i) {
    auto n = read_at<dtBVNode>(data, bv_at + sizeof(dtBVNode) * i);
    // A leaf names a polygon; an escape skips ahead, but never past the end.
    if (n.i >= 0 ? n.i >= h.polyCount : int64_t(i) - n.i > h.bvNodeCount)
      return "a bounding-volume node is out of range";
  }
  for (float f : {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0], h.bmin[1], h.bmin[2], h.bmax[0],
                  h.bmax[1], h.bmax[2], h.bvQuantFactor})
    if (!std::isfinite(f)) return "a tile bound is not finite";
  if (!(h.bvQuantFactor > 0)) return "a tile bound is not finite";
  // Queries do arithmetic on corners and bounds and quantise positions in a tile to 16 bits: keep
  // them where that arithmetic stays finite and the quantised bounds fit.
  float extent = 0;
  for (int k = 0; k < 3; ++k) {
    if (!(h.bmin[k] <= h.bmax[k]) || std::fabs(h.bmin[k]) > 1e7f || std::fabs(h.bmax[k]) > 1e7f)
      return "a tile bound is out of range";
    extent = std::max(extent, h.bmax[k] - h.bmin[k]);
  }
  if (h.bvQuantFactor * extent > 65535.f) return "the bounding-volume scale does not fit 16 bits";
  auto near_bounds = [&](uint64_t at, int count) {
    for (int i = 0; i < count; ++i)
      for (int k = 0; k < 3; ++k) {
        const float v = read_at<float>(data, at + 12ull * i + 4ull * k), slack = h.bmax[k] - h.bmin[k] + 1;
        if (!(v >= h.bmin[k] - slack && v <= h.bmax[k] + slack)) return false;  // also not NaN
      }
    return true;
  };
  if (!near_bounds(align4(sizeof(dtMeshHeader)), h.vertCount) || !near_bounds(dverts_at, h.detailVertCount))
    return "a corner lies outside its tile";
  return {};
}

std::string nav_surface_problem(const NavMeshData& data) {
  if (data.empty()) return "the walkable surface has no tiles";
  if (data.max_tiles < static_cast<int>(data.tiles.size()) || data.max_polys_per_tile < 1)
    return "the walkable surface's tile limits do not fit its tiles";
  return {};
}

}  // namespace eng
