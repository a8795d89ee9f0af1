#pragma once
// Procedural meshes: the content we build from shapes instead of art files.
//
// In a scene file a MeshRenderer names its shape:
//   "primitive": "box"                                          unit cube
//   "primitive": { "shape": "box", "size": [2, 1, 4] }
//   "primitive": { "shape": "cylinder", "radius": 0.5, "height": 2, "segments": 24 }
//   "primitive": { "shape": "capsule", "radius": 0.3, "height": 1.8 }
//   "primitive": { "shape": "sphere", "radius": 0.5, "segments": 24, "rings": 12 }
//   "primitive": { "shape": "plane", "size": [10, 0, 10], "resolution": 4, "uv_scale": [5, 5] }
//   "primitive": { "shape": "terrain", "size": [400, 0, 400], "resolution": 128,
//                  "noise": { "seed": 7, "amplitude": 18, "frequency": 0.008, "octaves": 5 } }
//   "primitive": { "shape": "terrain", "size": [10, 0, 10], "heights": [[0, 1, 0], [1, 2, 1]] }
//   "primitive": { "shape": "water", "size": [600, 0, 600], "resolution": 96,
//                  "waves": { "amplitude": 0.3, "wavelength": 10, "speed": 2 } }
// Shapes are centred on the object: boxes, cylinders, capsules and spheres on their middle (long
// axis along +Y), planes, terrain and water on y = 0 facing up across X and Z.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/render/mesh.h"

namespace eng::render {

enum class Shape : uint8_t { None, Box, Cylinder, Capsule, Sphere, Plane, Terrain, Water };
const char* shape_name(Shape s);

// Fractal gradient noise: the sum of `octaves` layers, each `lacunarity` times finer and
// `persistence` times weaker than the one before.
struct TerrainNoise {
  uint32_t seed = 1;
  int octaves = 4;
  float amplitude = 10;     // metres, of the first layer
  float frequency = 0.01f;  // cycles per metre, of the first layer
  float persistence = 0.5f;
  float lacunarity = 2;
  float offset = 0;  // added to every height
  bool operator==(const TerrainNoise&) const = default;
};

struct PrimitiveDesc {
  Shape shape = Shape::None;
  Vec3 size{1.f};       // box edges; x and z extent of planes, terrain and water
  float radius = 0.5f;  // cylinder, capsule, sphere
  float height = 2;     // cylinder, capsule (end to end)
  int segments = 24;    // around the Y axis
  int rings = 12;       // from pole to pole (sphere, capsule; even for capsules)
  int resolution = 16;  // cells along each side of planes, terrain and water
  Vec2 uv_scale{1.f};   // texture repeats across planes, terrain and water
  // Terrain: either a grid of heights (rows along +Z, columns along +X, at least 2 x 2) or noise.
  std::vector<std::vector<float>> heights;
  bool has_noise = false;
  TerrainNoise noise;
  WaveParams waves;  // water

  bool empty() const { return shape == Shape::None; }
  bool operator==(const PrimitiveDesc&) const = default;
};

// Height of a terrain description at object-space (x, z); the mesh's vertices sit on it, so
// game code can place things on the ground with it. 0 for shapes that are not terrain.
float terrain_height(const PrimitiveDesc& d, float x, float z);

// Builds the mesh of a shape. Throws LoadError on a description that makes no sense.
std::shared_ptr<Mesh> build_primitive(const PrimitiveDesc& d);
// The same, shared between every renderer asking for an identical shape while one is alive.
std::shared_ptr<const Mesh> primitive_mesh(const PrimitiveDesc& d);

// Parses the forms shown above; throws LoadError through `c` with the key at fault.
PrimitiveDesc parse_primitive(const Json& j, LoadContext& c);
Json primitive_to_json(const PrimitiveDesc& d);

// Scene-file field support (found by argument-dependent lookup).
void read_field(const Json& j, PrimitiveDesc& v, LoadContext& c);
std::string field_text(const PrimitiveDesc& v);

}  // namespace eng::render
