#pragma once
// Small, valid pieces of data made in code: the seed maker writes them into the corpora, and the
// feeds put the same pieces where a document may refer to them (a glTF's external buffer, a
// material's texture), so seeds that name them reach past the reference.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/draw_2d.h"

namespace fuzz::seed_data {

// Asset ids of the referenced pieces inside scratch_assets().
inline constexpr const char* kTextureId = "textures/grid.png";
inline constexpr const char* kMeshId = "meshes/fuzz_input.gltf";
inline constexpr const char* kMeshBufferUri = "quad.bin";  // next to the mesh
inline constexpr const char* kMeshImageUri = "grid.png";   // next to the mesh

// A 2 x 1 quad as glTF binary data: bytes 0..47 positions, 48..95 normals, 96..127 uvs, 128..139
// 16-bit indices (140 bytes).
std::string quad_buffer();
// The glTF document for quad_buffer(), its buffer without a uri (a GLB's binary chunk).
nlohmann::json quad_document();
// The same as text with the buffer at `buffer_uri`; `textured` adds a base colour texture read
// from kMeshImageUri.
std::string quad_gltf(const std::string& buffer_uri, bool textured);
// A GLB container of a JSON document and a binary chunk.
std::string glb(const std::string& json, const std::string& bin);
// A 4 x 4 two-colour checker.
eng::render::Image grid_image();
std::string grid_png();
std::string base64(const std::string& bytes);

}  // namespace fuzz::seed_data
