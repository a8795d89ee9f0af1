// Navigation inputs: level-geometry documents (build time) and baked surface files (run time).
#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/asset_db.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_data.h"
#include "tests/fuzz/feed.h"

namespace fuzz {
namespace {

bool finite(const eng::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The surface a file describes must carry the queries the game makes on it.
void query(const eng::NavMeshData& data) {
  std::string error;
  std::unique_ptr<eng::NavMesh> mesh = eng::NavMesh::create(data, &error);
  if (!mesh) {
    require(!error.empty(), "NavMesh::create failed without saying why");
    return;
  }
  require(mesh->polygon_count() == data.polygon_count(), "the loaded surface lost polygons");
  dtMeshHeader h;
  std::memcpy(&h, data.tiles.front().data(), sizeof h);
  const eng::Vec3 lo(h.bmin[0], h.bmin[1], h.bmin[2]), hi(h.bmax[0], h.bmax[1], h.bmax[2]);
  const eng::Vec3 mid = (lo + hi) * 0.5f;
  if (auto p = mesh->nearest(mid, glm::abs(hi - lo) * 0.5f + 1.f)) require(finite(p->position), "a nearest point that is not finite");
  eng::NavPath path = mesh->find_path(lo, hi, glm::abs(hi - lo) * 0.5f + 1.f);
  for (const eng::Vec3& c : path.corners) require(finite(c), "a path corner that is not finite");
}

}  // namespace

Outcome feed_nav_geometry(std::string_view bytes) {
  const std::string what = "nav/fuzz_input.json";
  eng::NavGeometry g;
  if (!parses<eng::LoadError>([&] { g = eng::NavGeometry::parse(eng::parse_json(bytes, what), what); }, what))
    return Outcome::Refused;
  // What a NavSurface does with it: every shape into bake input, placed off the origin.
  eng::NavBuildInput in;
  const eng::Mat4 placed = glm::rotate(glm::translate(eng::Mat4(1.f), {10, 2, -5}), 0.5f, eng::Vec3(0, 1, 0));
  try {
    g.append_to(placed, in);
  } catch (const std::exception& e) {
    throw Finding(std::string("a parsed document cannot be turned into bake input: ") + e.what());
  }
  require(in.indices.size() == in.walkable.size() * 3, "bake input with a partial triangle");
  for (uint32_t i : in.indices) require(i < in.vertices.size(), "bake input with an index past its vertices");
  for (const eng::Vec3& v : in.vertices) require(finite(v), "bake input with a corner that is not finite");
  for (const eng::NavSolid& s : in.solids)
    require(std::isfinite(s.bottom) && std::isfinite(s.top) && s.bottom <= s.top, "a solid without a finite height");
  return Outcome::Parsed;
}

Outcome feed_nav_data(std::string_view bytes) {
  const std::string what = "nav/fuzz_input.nav";
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  eng::NavMeshData m;
  if (!parses<eng::LoadError>([&] { m = eng::NavMeshData::from_bytes(data, bytes.size(), what); }, what))
    return Outcome::Refused;
  // The format has one way to write each surface: what was read writes back byte for byte.
  std::vector<uint8_t> back = m.to_bytes();
  require(back.size() == bytes.size() && std::memcmp(back.data(), data, back.size()) == 0,
          "does not write back to the bytes it was read from");
  if (!m.empty()) query(m);
  return Outcome::Parsed;
}

}  // namespace fuzz
