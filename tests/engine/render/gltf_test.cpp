// glTF loading: a small valid file in both containers, a table of broken ones, and mutated bytes.
#include <cstring>
#include <random>

#include "render_fixture.h"

namespace render_test {
namespace {

// Turns each three bytes into four characters of six bits. One or two bytes left over are padded
// with '=': "Man" gives "TWFu", and "M" alone gives "TQ==".
std::string base64(const std::string& bytes) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts to uint8_t matter where char is signed: a byte of 0x80 or above would otherwise be
    // sign-extended and overwrite the bits of its neighbours.
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
  }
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

template <class T>
void append(std::string& b, const std::vector<T>& v) {
  // Copies the values in the machine's own byte order. glTF data is little-endian, so the bytes
  // are right on a little-endian host.
  b.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}

// A 2 x 1 quad in the file's own (right-handed) frame, facing +Z, with normals, uvs and 16-bit
// indices; bytes 0..47 positions, 48..95 normals, 96..127 uvs, 128..139 indices.
struct QuadFile {
  std::string bin;
  Json doc;
  QuadFile() {
    append(bin, std::vector<float>{0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0});
    append(bin, std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
    append(bin, std::vector<float>{0, 1, 1, 1, 1, 0, 0, 0});
    // Two triangles, 0-1-2 and 0-2-3, both counter-clockwise when seen from +Z, which agrees with
    // the normals above.
    append(bin, std::vector<uint16_t>{0, 1, 2, 0, 2, 3});
    // The buffer has no uri here: gltf() adds one with the data inline, and glb() relies on the
    // binary chunk instead. The lengths must match the appends above: 48 + 48 + 32 + 12 = 140
    // bytes, split into a view of 128 and a view of 12.
    doc = Json::parse(R"({
      "asset": {"version": "2.0"},
      "scene": 0,
      "scenes": [{"nodes": [0]}],
      "nodes": [{"mesh": 0, "translation": [0, 0, 5]}],
      "meshes": [{"name": "quad", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2},
                                                   "indices": 3, "material": 0}]}],
      "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0.25, 1]}}],
      "buffers": [{"byteLength": 140}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 128},
                      {"buffer": 0, "byteOffset": 128, "byteLength": 12}],
      "accessors": [
        {"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
        {"bufferView": 0, "byteOffset": 48, "componentType": 5126, "count": 4, "type": "VEC3"},
        {"bufferView": 0, "byteOffset": 96, "componentType": 5126, "count": 4, "type": "VEC2"},
        {"bufferView": 1, "componentType": 5123, "count": 6, "type": "SCALAR"}]
    })");
  }
  std::string gltf() const {
    // Works on a copy so that doc stays without a uri and can still be used for the binary form.
    Json d = doc;
    d["buffers"][0]["uri"] = "data:application/octet-stream;base64," + base64(bin);
    return d.dump();
  }
  // Binary container; `extra_bin` is appended to the binary chunk (an embedded image, say).
  std::string glb(const Json& d, const std::string& payload) const {
    std::string json = d.dump();
    while (json.size() % 4) json += ' ';
    // Both chunks must end on a multiple of four bytes, the JSON padded with spaces and the data
    // with zeros. The padding is done before the sizes are written, so the lengths below include
    // it.
    std::string data = payload;
    while (data.size() % 4) data += '\0';
    std::string out = "glTF";
    auto u32 = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    u32(2);
    // Total file size: a 12-byte header, then 8 bytes of chunk header before each chunk. For the
    // plain quad that is 168 bytes plus the padded JSON.
    u32(static_cast<uint32_t>(12 + 8 + json.size() + 8 + data.size()));
    u32(static_cast<uint32_t>(json.size()));
    u32(0x4E4F534Au);
    out += json;
    u32(static_cast<uint32_t>(data.size()));
    u32(0x004E4942u);
    out += data;
    return out;
  }
  std::string glb() const { return glb(doc, bin); }
};

TEST(Gltf, LoadsAQuadFromTextAndBinaryAlike) {
  QuadFile f;
  for (const std::string& bytes : {f.gltf(), f.glb()}) {
    auto m = Mesh::from_gltf_bytes(bytes, "quad");
    ASSERT_EQ(m->vertices.size(), 4u);
    ASSERT_EQ(m->triangle_count(), 2u);
    EXPECT_EQ(m->name, "quad");
    // Mirrored into our left-handed frame: x flips, the node's translation applies.
    EXPECT_EQ(m->vertices[1].position, Vec3(-2, 0, 5));
    // File vertex 2 is (2, 1, 0): x is negated and the node adds 5 to z.
    EXPECT_EQ(m->vertices[2].position, Vec3(-2, 1, 5));
    EXPECT_EQ(m->vertices[0].normal, Vec3(0, 0, 1));
    // Texture rows run bottom-up here, top-down in the file.
    EXPECT_EQ(m->vertices[0].uv, Vec2(0, 0));
    // The file gives this vertex v = 0, which becomes 1 - 0 = 1; vertex 0 goes from 1 to 0 in the
    // same way.
    EXPECT_EQ(m->vertices[3].uv, Vec2(0, 1));
    // Triangles keep facing the way their normals say after the mirror.
    for (size_t t = 0; t < m->indices.size(); t += 3) {
      const Vec3 &a = m->vertices[m->indices[t]].position, &b = m->vertices[m->indices[t + 1]].position,
                 &c = m->vertices[m->indices[t + 2]].position;
      // Mirroring x alone turns triangles round: corners (0,0), (-2,0), (-2,1) in file order give
      // a cross product with z = -2. The check passes only if the loader also reverses the corner
      // order.
      EXPECT_GT(glm::dot(glm::cross(b - a, c - a), Vec3(0, 0, 1)), 0.f);
    }
    ASSERT_NE(m->material, nullptr);
    EXPECT_EQ(m->material->color, Color(1, 0.5f, 0.25f, 1));
    // After the mirror x runs from -2 to 0, so the middle is at -1.
    EXPECT_NEAR(m->bounds_center().x, -1.f, 1e-6f);
  }
}

TEST(Gltf, EmbeddedTextureAndMissingNormals) {
  QuadFile f;
  Image img;
  img.width = 2;
  img.height = 3;
  // 2 x 3 pixels of four bytes each make 24. Width and height differ so that swapping them would
  // show up.
  img.rgba.assign(24, 200);
  std::vector<uint8_t> png = encode_png(img);
  std::string payload = f.bin;
  while (payload.size() % 4) payload += '\0';
  size_t png_at = payload.size();
  payload.append(reinterpret_cast<const char*>(png.data()), png.size());
  Json d = f.doc;
  // The declared length has to grow with the payload, or the new view would lie outside the
  // buffer.
  d["buffers"][0]["byteLength"] = payload.size();
  // The document already has two views, so this one gets index 2, which the image entry below
  // refers to.
  d["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", png_at}, {"byteLength", png.size()}});
  d["images"] = Json::array({{{"bufferView", 2}, {"mimeType", "image/png"}}});
  d["textures"] = Json::array({{{"source", 0}}});
  d["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
  // Only the reference is removed. The accessor for the normals stays in the file unused, so the
  // other accessor indices remain valid.
  d["meshes"][0]["primitives"][0]["attributes"].erase("NORMAL");
  auto m = Mesh::from_gltf_bytes(f.glb(d, payload), "textured");
  ASSERT_TRUE(m->material && m->material->texture);
  EXPECT_EQ(m->material->texture->width(), 2);
  EXPECT_EQ(m->material->texture->height(), 3);
  // Normals rebuilt from the (mirrored) triangles still point out of the front face.
  for (const Vertex& v : m->vertices) EXPECT_NEAR(v.normal.z, 1.f, 1e-5f);
}

// Edits of the valid document that must be refused, with the words the message must contain.
struct Broken {
  // Both the label of the case and the text that the error message has to contain.
  const char* why;
  std::function<std::string(QuadFile&)> make;
};

// Changes the document in place and returns it as text. Since gltf() then writes the buffer's uri
// itself, an edit to that uri would be lost; the cases about uris dump their own copy instead.
std::string edited(QuadFile& f, const std::function<void(Json&)>& edit) {
  edit(f.doc);
  return f.gltf();
}

TEST(Gltf, RefusesBrokenFilesWithClearMessages) {
  // The numbers are chosen to break one rule each. A view moved to byte 136 with 12 bytes ends at
  // 148, past the 140-byte buffer, and 40 positions of 12 bytes need 480 bytes from a 128-byte
  // view.
  const std::vector<Broken> cases = {
      {"not valid JSON", [](QuadFile&) { return std::string("{\"asset\": "); }},
      {"not valid JSON", [](QuadFile&) { return std::string(); }},
      {"must be a JSON object", [](QuadFile&) { return std::string("[1, 2]"); }},
      {"has no \"asset\"", [](QuadFile&) { return std::string("{}"); }},
      {"2.x", [](QuadFile& f) { return edited(f, [](Json& d) { d["asset"]["version"] = "1.0"; }); }},
      {"nested too deeply", [](QuadFile&) { return std::string(5000, '[') + std::string(5000, ']'); }},
      {"bad base64",
       [](QuadFile& f) {
         Json d = f.doc;
         d["buffers"][0]["uri"] = "data:application/octet-stream;base64,@@@@";
         return d.dump();
       }},
      {"only base64 data URIs",
       [](QuadFile& f) {
         Json d = f.doc;
         d["buffers"][0]["uri"] = "data:text/plain,hello";
         return d.dump();
       }},
      {"outside file 'quad.bin'",
       [](QuadFile& f) {
         Json d = f.doc;
         d["buffers"][0]["uri"] = "quad.bin";
         return d.dump();
       }},
      {"should hold 999", [](QuadFile& f) { return edited(f, [](Json& d) { d["buffers"][0]["byteLength"] = 999; }); }},
      {"runs past the end of its buffer",
       [](QuadFile& f) { return edited(f, [](Json& d) { d["bufferViews"][1]["byteOffset"] = 136; }); }},
      {"runs past the end of its buffer view",
       [](QuadFile& f) { return edited(f, [](Json& d) { d["accessors"][0]["count"] = 40; }); }},
      {"componentType", [](QuadFile& f) { return edited(f, [](Json& d) { d["accessors"][0]["componentType"] = 7; }); }},
      {"POSITION must be VEC3",
       [](QuadFile& f) { return edited(f, [](Json& d) { d["accessors"][0]["type"] = "VEC2"; }); }},
      {"sparse", [](QuadFile& f) { return edited(f, [](Json& d) { d["accessors"][1]["sparse"] = Json::object(); }); }},
      {"only triangle lists",
       [](QuadFile& f) { return edited(f, [](Json& d) { d["meshes"][0]["primitives"][0]["mode"] = 1; }); }},
      {"not a multiple of 3", [](QuadFile& f) { return edited(f, [](Json& d) { d["accessors"][3]["count"] = 5; }); }},
      {"is past the 4 vertices",
       [](QuadFile& f) {
         // Changes the low byte of the first 16-bit index from 0 to 9. The document is untouched,
         // so the loader has to look at the index values themselves.
         f.bin[128] = 9;  // first index
         return f.gltf();
       }},
      {"refers to meshes[5]", [](QuadFile& f) { return edited(f, [](Json& d) { d["nodes"][0]["mesh"] = 5; }); }},
      {"refers to accessors[9]",
       [](QuadFile& f) {
         return edited(f, [](Json& d) { d["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 9; });
       }},
      {"whole number", [](QuadFile& f) { return edited(f, [](Json& d) { d["accessors"][0]["count"] = -4; }); }},
      {"too deep", [](QuadFile& f) { return edited(f, [](Json& d) { d["nodes"][0]["children"] = {0}; }); }},
      {"no triangles found",
       [](QuadFile& f) { return edited(f, [](Json& d) { d["scenes"][0]["nodes"] = Json::array(); }); }},
      {"matrix must be 16 numbers",
       [](QuadFile& f) { return edited(f, [](Json& d) {
                           d["nodes"][0]["matrix"] = {1, 0, 0};
                         }); }},
      {"not a PNG or JPG",
       [](QuadFile& f) {
         return edited(f, [](Json& d) {
           // The base64 itself is well formed, so the refusal has to come from recognising the
           // image and not from decoding the uri.
           d["images"] = Json::array({{{"uri", "data:image/png;base64,AAAA"}}});
           d["textures"] = Json::array({{{"source", 0}}});
           d["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
         });
       }},
      {"binary glTF header is cut short", [](QuadFile& f) { return f.glb().substr(0, 10); }},
      {"binary glTF version 1",
       [](QuadFile& f) {
         std::string g = f.glb();
         // Byte 4 is the low byte of the version that glb() writes right after the four-character
         // magic.
         g[4] = 1;
         return g;
       }},
      {"runs past the end of the file",
       [](QuadFile& f) {
         std::string g = f.glb();
         uint32_t huge = 1u << 30;
         // Byte 12 is where the first chunk's length starts, after the magic, version and total
         // size. A length of 1 << 30 reaches far beyond the real bytes.
         std::memcpy(&g[12], &huge, 4);
         return g;
       }},
      {"says it is", [](QuadFile& f) { return f.glb().substr(0, 100); }},
  };
  for (const Broken& c : cases) {
    // Built anew for each case, because make may edit the document or the bytes.
    QuadFile f;
    std::string bytes = c.make(f);
    try {
      Mesh::from_gltf_bytes(bytes, "broken.gltf");
      ADD_FAILURE() << "accepted a file that should fail with: " << c.why;
    } catch (const LoadError& e) {
      std::string what = e.what();
      // rfind with position 0 can match only at the start, so this checks that the message begins
      // with the name passed to the loader.
      EXPECT_EQ(what.rfind("broken.gltf: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.why), std::string::npos) << "wanted '" << c.why << "', got: " << what;
    }
  }
}

TEST(Gltf, MutatedBytesEndInALoadErrorOrAMeshNeverACrash) {
  QuadFile f;
  const std::string seeds[] = {f.gltf(), f.glb()};
  // A fixed seed gives the same mutants on each run, so a failing round can be repeated.
  std::mt19937 rng(1234);
  int loaded = 0, refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = seeds[round % 2];
    int edits = 1 + static_cast<int>(rng() % 8);
    // The edits stop once the text is empty, since the position below is taken modulo its size.
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      size_t at = rng() % bytes.size();
      switch (rng() % 4) {
        case 0:
          bytes[at] = static_cast<char>(rng());
          break;
        case 1:
          bytes.erase(at, 1 + rng() % 16);
          break;
        case 2:
          // The literal has 20 characters, so the index stays within it. They are digits and JSON
          // punctuation, which get further into the parser than random bytes tend to.
          bytes.insert(at, 1, "0123456789{}[],:\"-e."[rng() % 20]);
          break;
        default:
          bytes.resize(at);
          break;
      }
    }
    try {
      auto m = Mesh::from_gltf_bytes(bytes, "mutant");
      // A damaged file may still load, but then each index must name an existing vertex, or code
      // that follows the indices would read out of bounds.
      for (uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
      ++loaded;
    } catch (const LoadError&) {
      ++refused;
    }
  }
  // Guards the test itself: if few mutants were refused, the edits would hardly be reaching the
  // loader's checks.
  EXPECT_GT(refused, 1000);
  EXPECT_EQ(loaded + refused, 3000);
}

TEST(Gltf, MeshAssetsLoadByIdWithExternalBuffers) {
  TempAssets dir;
  QuadFile f;
  Json d = f.doc;
  // The name is relative to the glTF file, so the bytes are written beside it in the meshes
  // folder.
  d["buffers"][0]["uri"] = "quad.bin";
  dir.write("meshes/quad.gltf", d.dump());
  dir.write("meshes/quad.bin", f.bin);
  dir.write("meshes/notes.txt", "hello");
  AssetDb db(dir.root);
  auto m = db.load<Mesh>("meshes/quad.gltf");
  EXPECT_EQ(m->triangle_count(), 2u);
  EXPECT_EQ(db.load<Mesh>("meshes/quad.gltf").get(), m.get());  // cached
  // This file exists, so the error is about its kind; the next one is about a file that is not
  // there.
  EXPECT_THROW(db.load<Mesh>("meshes/notes.txt"), LoadError);
  EXPECT_THROW(db.load<Mesh>("meshes/missing.glb"), LoadError);
}

}  // namespace
}  // namespace render_test
