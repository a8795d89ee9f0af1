/*
 * Gives each mesh its serial, derives its bounds and smooth normals, and loads glTF assets.
 * finish() reads the vertex positions and the wave amplitude, so it has to run again after either
 * changes. load_asset leaves the parsing to from_gltf_bytes and supplies a reader for the files a
 * document refers to.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>

#include "engine/core/asset_db.h"

namespace eng::render {

namespace {
std::atomic<uint64_t> g_next_mesh_serial{1};
}

Mesh::Mesh() : serial_(g_next_mesh_serial++) {}

void Mesh::finish() {
  if (vertices.empty()) {
    min_ = max_ = center_ = Vec3(0.f);
    radius_ = 0;
    return;
  }
  min_ = max_ = vertices[0].position;
  for (const Vertex& v : vertices) {
    min_ = glm::min(min_, v.position);
    max_ = glm::max(max_, v.position);
  }
  // Middle of the box, not the tightest sphere: corners (0,0,0), (2,0,0), (0,2,0) give centre
  // (1,1,0) and radius sqrt(2).
  center_ = (min_ + max_) * 0.5f;
  float r2 = 0;
  for (const Vertex& v : vertices) {
    Vec3 d = v.position - center_;
    r2 = std::max(r2, glm::dot(d, d));
  }
  radius_ = std::sqrt(r2) + waves.amplitude * 2.f;  // waves lift the surface above its rest shape
}

// Expects every index to be below vertices.size(); leftover indices that make no full triangle are
// ignored.
void Mesh::compute_normals() {
  for (Vertex& v : vertices) v.normal = Vec3(0.f);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vertex& a = vertices[indices[i]];
    Vertex& b = vertices[indices[i + 1]];
    Vertex& c = vertices[indices[i + 2]];
    Vec3 n = glm::cross(b.position - a.position, c.position - a.position);  // length = 2 * area
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  for (Vertex& v : vertices) {
    float len = glm::length(v.normal);
    // Vertices without any triangle area around them point up, which avoids dividing by zero.
    v.normal = len > 1e-12f ? v.normal / len : Vec3(0, 1, 0);
  }
}

std::shared_ptr<const Mesh> Mesh::load_asset(AssetDb& db, const std::string& id) {
  std::string what = db.path_of(id).string();
  std::string ext = std::filesystem::path(id).extension().string();
  if (ext != ".gltf" && ext != ".glb") throw LoadError(what + ": a mesh asset must be a .gltf or .glb file");
  // URIs are relative to the mesh: "crate.bin" named by "meshes/crate.gltf" is read as
  // "meshes/crate.bin".
  std::string dir = std::filesystem::path(id).parent_path().generic_string();
  ExternalReader reader = [&db, dir](const std::string& uri) {
    return db.read_bytes(dir.empty() ? uri : dir + "/" + uri);
  };
  auto mesh = from_gltf_bytes(db.read_bytes(id), what, reader);
  if (mesh->name.empty()) mesh->name = id;
  return mesh;
}

}  // namespace eng::render
