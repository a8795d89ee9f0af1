/*
 * Builds a small quad as raw vertex bytes and as a glTF document, in text or GLB form, plus a
 * checker image as PNG bytes, and can turn bytes into base64 text. quad_document() describes the
 * exact byte layout that quad_buffer() writes, so the two have to change together. quad_gltf()
 * edits a fresh copy of that document, while glb() wraps whatever JSON and binary it is handed.
 * Nothing is kept between calls, so equal arguments give equal bytes.
 */
#include "tests/fuzz/seed_data.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/render/image_io.h"

namespace fuzz::seed_data {
namespace {

// Copies the elements' memory as it stands, so T must be trivially copyable and the bytes follow
// the host's order; glTF expects little-endian.
template <class T>
void append(std::string& b, const std::vector<T>& v) {
  b.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}

// Writes the low byte first on any host: 12 becomes 0C 00 00 00.
void append_u32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string quad_buffer() {
  std::string bin;
  // Four vertices of three 4-byte floats take 48 bytes, which is why the normals start at 48 and
  // the uvs at 96.
  append(bin, std::vector<float>{0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0});
  append(bin, std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
  append(bin, std::vector<float>{0, 1, 1, 1, 1, 0, 0, 0});
  // Two triangles share the edge 0-2; six 2-byte indices after byte 128 end the buffer at 140.
  append(bin, std::vector<uint16_t>{0, 1, 2, 0, 2, 3});
  return bin;
}

nlohmann::json quad_document() {
  return nlohmann::json::parse(R"({
    "asset": {"version": "2.0"},
    "scene": 0,
    "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "root", "children": [1], "rotation": [0, 0.7071068, 0, 0.7071068]},
              {"mesh": 0, "translation": [0, 0, 5], "scale": [1, 2, 1]}],
    "meshes": [{"name": "quad", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2},
                                                 "indices": 3, "material": 0, "mode": 4}]}],
    "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0.25, 1]}, "doubleSided": true}],
    "buffers": [{"byteLength": 140}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 128},
                    {"buffer": 0, "byteOffset": 128, "byteLength": 12}],
    "accessors": [
      {"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 4, "type": "VEC3",
       "min": [0, 0, 0], "max": [2, 1, 0]},
      {"bufferView": 0, "byteOffset": 48, "componentType": 5126, "count": 4, "type": "VEC3"},
      {"bufferView": 0, "byteOffset": 96, "componentType": 5126, "count": 4, "type": "VEC2"},
      {"bufferView": 1, "componentType": 5123, "count": 6, "type": "SCALAR"}]
  })");
}

std::string quad_gltf(const std::string& buffer_uri, bool textured) {
  nlohmann::json d = quad_document();
  // With no uri the key stays absent, which is how glTF points a buffer at the GLB's binary chunk.
  if (!buffer_uri.empty()) d["buffers"][0]["uri"] = buffer_uri;
  if (textured) {
    // The explicit array() keeps the outer list an array while the inner pair becomes an object:
    // [{"uri": ...}].
    d["images"] = nlohmann::json::array({{{"uri", kMeshImageUri}}});
    d["textures"] = nlohmann::json::array({{{"source", 0}}});
    d["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
  }
  return d.dump(1);
}

std::string glb(const std::string& json, const std::string& bin) {
  // GLB chunks are 4-byte aligned, so a 5-byte JSON grows to 8. Padding comes before the lengths
  // are written because they include it.
  std::string j = json, b = bin;
  while (j.size() % 4) j += ' ';
  while (b.size() % 4) b += '\0';
  std::string out = "glTF";
  append_u32(out, 2);
  // File header, chunk header, JSON, then the optional binary chunk: 400 bytes of JSON and 140 of
  // binary give 12 + 8 + 400 + 148 = 568.
  append_u32(out, static_cast<uint32_t>(12 + 8 + j.size() + (b.empty() ? 0 : 8 + b.size())));
  append_u32(out, static_cast<uint32_t>(j.size()));
  append_u32(out, 0x4E4F534Au);  // "JSON"
  out += j;
  if (!b.empty()) {
    append_u32(out, static_cast<uint32_t>(b.size()));
    append_u32(out, 0x004E4942u);  // "BIN\0"
    out += b;
  }
  return out;
}

eng::render::Image grid_image() {
  eng::render::Image img;
  img.width = 4;
  img.height = 4;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Pixel (0,0) gets v = 40 and becomes 40, 215, 128; its neighbour (1,0) gets 230 and becomes
      // 230, 25, 128.
      uint8_t v = (x + y) % 2 ? 230 : 40;
      img.rgba.insert(img.rgba.end(), {v, static_cast<uint8_t>(255 - v), 128, 255});
    }
  return img;
}

std::string grid_png() {
  std::vector<uint8_t> png = eng::render::encode_png(grid_image());
  return std::string(png.begin(), png.end());
}

std::string base64(const std::string& bytes) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The uint8_t casts keep bytes above 127 from sign-extending into the other bits. "Man" gives
    // "TWFu".
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
  }
  // One or two bytes are left over: "M" gives "TQ==" and "Ma" gives "TWE=".
  if (i < bytes.size()) {
    uint32_t v = uint8_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= uint8_t(bytes[i + 1]) << 8;
    out += k[(v >> 18) & 63];
    out += k[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? k[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace fuzz::seed_data
