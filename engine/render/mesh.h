#pragma once
// Triangle meshes: immutable vertex and index data shared by every renderer that shows them.
// Winding: a front face lists its corners so that cross(b - a, c - a) points out of the surface.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {
class AssetDb;
}

namespace eng::render {

class Material;

struct Vertex {
  Vec3 position{0.f};
  Vec3 normal{0.f, 1.f, 0.f};
  Vec2 uv{0.f};
};

// Vertex animation a shader applies to a flat water surface (object space, y up).
struct WaveParams {
  float amplitude = 0;   // metres; 0 means a still surface
  float wavelength = 8;  // metres between crests of the main wave
  float speed = 1;       // metres per second the crests travel
  bool operator==(const WaveParams&) const = default;
};

class Mesh {
 public:
  Mesh();
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  WaveParams waves;
  // The material a file brought with it (glTF); renderers without a material of their own use it.
  std::shared_ptr<const Material> material;
  std::string name;

  size_t triangle_count() const { return indices.size() / 3; }
  // Bounding sphere in object space (computed by finish()).
  Vec3 bounds_center() const { return center_; }
  float bounds_radius() const { return radius_; }
  Vec3 bounds_min() const { return min_; }
  Vec3 bounds_max() const { return max_; }
  // Unique per mesh for the life of the program; backends key their buffers on it.
  uint64_t serial() const { return serial_; }

  // Recomputes the bounds; call after filling vertices (builders and loaders do).
  void finish();
  // Smooth vertex normals from the triangles (area weighted).
  void compute_normals();

  // Asset id of a .gltf or .glb file ("meshes/crate.glb"). Throws LoadError naming the file.
  static std::shared_ptr<const Mesh> load_asset(AssetDb& db, const std::string& id);
  // Parses glTF 2.0 (JSON .gltf with data: URIs or a binary .glb). External buffer and image URIs
  // are fetched through `read_external` (relative to the file); without it they are refused.
  // Throws LoadError("<what>: <reason>") on anything malformed; never reads out of bounds.
  using ExternalReader = std::function<std::string(const std::string& uri)>;
  static std::shared_ptr<Mesh> from_gltf_bytes(std::string_view bytes, const std::string& what,
                                               const ExternalReader& read_external = nullptr);

 private:
  Vec3 center_{0.f};
  float radius_ = 0;
  Vec3 min_{0.f};
  Vec3 max_{0.f};
  uint64_t serial_;
};

}  // namespace eng::render
