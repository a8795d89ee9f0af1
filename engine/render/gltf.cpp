// glTF 2.0 loading: positions, normals, texture coordinates and indices of every triangle
// primitive reachable from the default scene (node transforms applied), plus the first
// primitive's material (base colour factor and texture). Everything read from the file is
// bounds-checked; a bad file ends in a LoadError, never in a crash.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/reflection.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace eng::render {

namespace {

// Limit on the vertices of the whole result, summed over primitives and over repeated uses of one
// mesh by several nodes. It also keeps the uint32_t vertex offsets in add_primitive far from
// overflow.
constexpr uint64_t kMaxVertices = 4'000'000;
// Limits the combined index list, and also the element count of a single accessor of whatever
// kind, which bounds the size arithmetic in accessor().
constexpr uint64_t kMaxIndices = 12'000'000;
constexpr int kMaxJsonDepth = 64;
constexpr int kMaxNodeDepth = 64;

// Holds the state of one load. parse_container fills doc, load_buffers turns its buffers into
// owned bytes, load_geometry walks nodes and appends to mesh_out, and load_material uses the
// material index noted on the way. The stages must run in that order, because accessors and images
// resolve through buffers and the material comes from the first primitive met.
struct Loader {
  std::string what;
  // Borrowed from the caller of from_gltf_bytes, so it is valid only during that call. Both a null
  // pointer and an empty function mean that outside files are unavailable.
  const Mesh::ExternalReader* read_external = nullptr;
  Json doc;
  // A view into the caller's bytes, not a copy; load_buffers copies it if the first buffer has no
  // uri.
  std::string_view glb_bin;
  bool has_glb_bin = false;
  // One entry per element of the JSON buffers array, in the same order and cut to the declared
  // length. Views handed out by view_bytes point into these strings, so the list must not change
  // once geometry loading starts.
  std::vector<std::string> buffers;
  struct {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::string name;
  } mesh_out;
  // Stays -1 when the first primitive names no material. A separate flag is needed because -1
  // alone can't tell "not looked yet" from "looked and found none".
  int material_index = -1;
  bool material_seen = false;

  // Marked noreturn so that value-returning helpers may end in a call to it without a return
  // statement.
  [[noreturn]] void fail(const std::string& why) const { throw LoadError(what + ": " + why); }

  // ---- JSON access that never throws anything but LoadError ----
  const Json& member(const Json& obj, const char* key, const std::string& where) const {
    if (!obj.is_object()) fail(where + " must be an object");
    auto it = obj.find(key);
    if (it == obj.end()) fail(where + " has no \"" + key + "\"");
    return *it;
  }
  // Returns null both for a missing key and for an obj that isn't an object, so callers can't tell
  // these apart. A key that is present with a JSON null still gives a non-null pointer, and the
  // type check that follows has to deal with it.
  const Json* optional(const Json& obj, const char* key) const {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }
  // Accepts integers only, so 3 passes while 3.0 and -1 are refused. The signed branch covers
  // values that the JSON library stores as signed although they are not negative.
  uint64_t to_uint(const Json& v, const std::string& where) const {
    if (v.is_number_unsigned()) return v.get<uint64_t>();
    if (v.is_number_integer() && v.get<int64_t>() >= 0) return static_cast<uint64_t>(v.get<int64_t>());
    fail(where + " must be a whole number of at least 0");
  }
  uint64_t uint_member(const Json& obj, const char* key, const std::string& where) const {
    return to_uint(member(obj, key, where), where + "." + key);
  }
  uint64_t uint_or(const Json& obj, const char* key, uint64_t dflt, const std::string& where) const {
    const Json* v = optional(obj, key);
    return v ? to_uint(*v, where + "." + key) : dflt;
  }
  double number(const Json& v, const std::string& where) const {
    if (!v.is_number()) fail(where + " must be a number");
    double d = v.get<double>();
    if (!std::isfinite(d)) fail(where + " is not finite");
    // Callers narrow the result to float, so 1e39, a fine double, has to be refused here before
    // the cast.
    if (std::fabs(d) > std::numeric_limits<float>::max()) fail(where + " is out of range");
    return d;
  }
  // Resolves a glTF cross-reference, which is an index into a top-level array. The reference
  // returned points into doc and lasts as long as doc is left alone.
  const Json& element(const char* array, uint64_t index, const std::string& where) const {
    const Json* a = optional(doc, array);
    if (!a || !a->is_array())
      fail(where + " refers to " + array + "[" + std::to_string(index) + "] but the file has no " + array);
    if (index >= a->size())
      fail(where + " refers to " + array + "[" + std::to_string(index) + "] but there are only " +
           std::to_string(a->size()));
    return (*a)[index];
  }

  // ---- containers ----
  static void check_depth(std::string_view text, const std::string& what) {
    int depth = 0;
    bool in_string = false, escaped = false;
    for (char ch : text) {
      if (in_string) {
        if (escaped)
          escaped = false;
        else if (ch == '\\')
          escaped = true;
        else if (ch == '"')
          in_string = false;
        continue;
      }
      if (ch == '"')
        in_string = true;
      else if (ch == '[' || ch == '{') {
        // Incrementing before the comparison lets 64 levels through and refuses the 65th.
        if (++depth > kMaxJsonDepth) throw LoadError(what + ": JSON nested too deeply");
      } else if (ch == ']' || ch == '}') {
        --depth;
      }
    }
  }

  void parse_json_text(std::string_view text) {
    check_depth(text, what);
    try {
      doc = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
      fail(std::string("not valid JSON (") + e.what() + ")");
    }
    if (!doc.is_object()) fail("the document must be a JSON object");
  }

  // Copies the bytes in the host's own order, while glTF stores numbers little-endian, so this
  // relies on a little-endian host. The caller must have checked that four bytes exist at that
  // offset; memcpy avoids any alignment demand.
  static uint32_t u32(std::string_view b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  }

  void parse_container(std::string_view bytes) {
    // The first four bytes decide between the binary container and plain JSON text; the file name
    // plays no part.
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "glTF") {
      if (bytes.size() < 12) fail("binary glTF header is cut short");
      uint32_t version = u32(bytes, 4), length = u32(bytes, 8);
      if (version != 2) fail("binary glTF version " + std::to_string(version) + " (only 2 is supported)");
      if (length > bytes.size())
        fail("binary glTF says it is " + std::to_string(length) + " bytes but the file has " +
             std::to_string(bytes.size()));
      if (length < 12) fail("binary glTF length is smaller than its header");
      // Bytes after the declared length are dropped, so the chunk loop can't wander into them.
      bytes = bytes.substr(0, length);
      size_t at = 12;
      bool have_json = false;
      // The offset never exceeds the size, because the chunk length is checked before it is added.
      // A tail of fewer than 8 bytes can't hold a chunk header and is ignored.
      while (at + 8 <= bytes.size()) {
        uint32_t chunk_len = u32(bytes, at), type = u32(bytes, at + 4);
        at += 8;
        // Comparing against the remaining bytes, rather than adding chunk_len to the offset,
        // leaves no sum that could wrap.
        if (chunk_len > bytes.size() - at) fail("binary glTF chunk runs past the end of the file");
        std::string_view data = bytes.substr(at, chunk_len);
        at += chunk_len;
        if (!have_json) {
          if (type != 0x4E4F534Au) fail("binary glTF must start with a JSON chunk");
          parse_json_text(data);
          have_json = true;
        } else if (type == 0x004E4942u && !has_glb_bin) {
          glb_bin = data;
          has_glb_bin = true;
        }
      }
      if (!have_json) fail("binary glTF has no JSON chunk");
    } else {
      parse_json_text(bytes);
    }
    const Json& asset = member(doc, "asset", "the document");
    const Json& version = member(asset, "version", "asset");
    // A prefix test at position 0: "2.0" and "2.1" pass, "2" and "12.0" do not.
    if (!version.is_string() || version.get<std::string>().rfind("2.", 0) != 0)
      fail("asset.version must be \"2.x\" (glTF 2.0)");
  }

  // ---- buffers ----
  static int base64_value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
  }

  // Shifts six bits in per character and takes a byte out whenever eight are waiting. For "TWFu",
  // T is 19 and W is 22, so acc becomes 19 * 64 + 22 = 1238 with 12 bits held; 1238 >> 4 gives 77,
  // the letter M, and 4 bits stay for the next byte. Old bits falling off the top of acc do no
  // harm, as at most 12 are ever needed. Leftover bits at the end are dropped, so padding is
  // optional.
  std::string decode_base64(std::string_view s, const std::string& where) const {
    std::string out;
    out.reserve(s.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    size_t i = 0;
    for (; i < s.size() && s[i] != '='; ++i) {
      int v = base64_value(static_cast<unsigned char>(s[i]));
      if (v < 0) fail(where + ": bad base64 character");
      acc = (acc << 6) | static_cast<uint32_t>(v);
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        out.push_back(static_cast<char>((acc >> bits) & 0xFF));
      }
    }
    for (; i < s.size(); ++i)
      if (s[i] != '=') fail(where + ": data after base64 padding");
    return out;
  }

  // Bytes behind a URI: data: URIs inline, anything else through the external reader.
  std::string fetch_uri(const std::string& uri, const std::string& where) const {
    if (uri.rfind("data:", 0) == 0) {
      size_t comma = uri.find(',');
      if (comma == std::string::npos) fail(where + ": data URI without a comma");
      std::string_view head(uri.data(), comma);
      // The size test comes first because size() - 7 would wrap around for a shorter head.
      if (head.size() < 7 || head.substr(head.size() - 7) != ";base64")
        fail(where + ": only base64 data URIs are supported");
      return decode_base64(std::string_view(uri).substr(comma + 1), where);
    }
    if (!read_external || !*read_external)
      fail(where + ": refers to an outside file '" + uri + "', which is not available here");
    try {
      return (*read_external)(uri);
    } catch (const LoadError& e) {
      // Rethrown through fail so that the message also names the glTF file and the buffer or image
      // that asked for the outside file.
      fail(where + ": " + e.what());
    }
  }

  void load_buffers() {
    const Json* list = optional(doc, "buffers");
    if (!list) return;
    if (!list->is_array()) fail("buffers must be an array");
    for (size_t i = 0; i < list->size(); ++i) {
      std::string where = "buffers[" + std::to_string(i) + "]";
      const Json& b = (*list)[i];
      uint64_t len = uint_member(b, "byteLength", where);
      std::string data;
      if (const Json* uri = optional(b, "uri")) {
        if (!uri->is_string()) fail(where + ".uri must be a string");
        data = fetch_uri(uri->get<std::string>(), where);
      } else if (i == 0 && has_glb_bin) {
        data.assign(glb_bin);
      } else {
        fail(where + " has no uri and there is no binary chunk");
      }
      if (data.size() < len)
        fail(where + " should hold " + std::to_string(len) + " bytes but has " + std::to_string(data.size()));
      // The source may be longer than declared, for example through chunk padding. Cutting it
      // makes byteLength the true limit for the checks in view_bytes.
      data.resize(len);
      buffers.push_back(std::move(data));
    }
  }

  // The bytes of a buffer view.
  std::string_view view_bytes(uint64_t index, uint64_t* stride, const std::string& where) const {
    std::string vw = where + " bufferViews[" + std::to_string(index) + "]";
    const Json& v = element("bufferViews", index, where);
    uint64_t buffer = uint_member(v, "buffer", vw);
    if (buffer >= buffers.size()) fail(vw + " refers to buffer " + std::to_string(buffer) + " which does not exist");
    uint64_t offset = uint_or(v, "byteOffset", 0, vw), length = uint_member(v, "byteLength", vw);
    const std::string& b = buffers[buffer];
    // Testing offset first keeps b.size() - offset from wrapping, and no sum of two file values is
    // formed.
    if (offset > b.size() || length > b.size() - offset) fail(vw + " runs past the end of its buffer");
    if (stride) *stride = uint_or(v, "byteStride", 0, vw);
    return std::string_view(b).substr(offset, length);
  }

  // ---- accessors ----
  struct Accessor {
    std::string_view bytes;  // from the first element
    // Once accessor() has returned, count is at least 1 and stride is the real distance in bytes
    // between elements, never 0.
    uint64_t count = 0, stride = 0;
    int components = 0;
    int component_type = 0;
    bool normalized = false;
  };

  // Bytes per component for the glTF component type codes; 0 marks an unknown code, which
  // accessor() turns into an error.
  static int component_size(int t) {
    switch (t) {
      case 5120:
      case 5121:
        return 1;
      case 5122:
      case 5123:
        return 2;
      case 5125:
      case 5126:
        return 4;
      default:
        return 0;
    }
  }

  // Checks an accessor once as a whole, so that read_component and read_index can work without
  // checks for any element below count. Which types suit a given attribute is left to
  // add_primitive.
  Accessor accessor(uint64_t index, const std::string& where) const {
    std::string aw = "accessors[" + std::to_string(index) + "] (" + where + ")";
    const Json& a = element("accessors", index, where);
    if (optional(a, "sparse")) fail(aw + ": sparse accessors are not supported");
    const Json* view = optional(a, "bufferView");
    if (!view) fail(aw + " has no bufferView");
    Accessor out;
    // Clamped before narrowing to int. Otherwise 4294972422, which is 2^32 + 5126, would turn into
    // 5126 and pass as float.
    out.component_type = static_cast<int>(std::min<uint64_t>(uint_member(a, "componentType", aw), 1u << 30));
    int csize = component_size(out.component_type);
    if (!csize) fail(aw + ": unknown componentType " + std::to_string(out.component_type));
    const Json& type = member(a, "type", aw);
    std::string t = type.is_string() ? type.get<std::string>() : "";
    if (t == "SCALAR")
      out.components = 1;
    else if (t == "VEC2")
      out.components = 2;
    else if (t == "VEC3")
      out.components = 3;
    else if (t == "VEC4")
      out.components = 4;
    else
      fail(aw + ": type must be SCALAR, VEC2, VEC3 or VEC4 here");
    if (const Json* n = optional(a, "normalized")) out.normalized = n->is_boolean() && n->get<bool>();
    out.count = uint_member(a, "count", aw);
    if (out.count == 0) fail(aw + " has no elements");
    if (out.count > kMaxIndices) fail(aw + " has too many elements");
    uint64_t stride = 0;
    std::string_view bytes = view_bytes(to_uint(*view, aw + ".bufferView"), &stride, aw);
    uint64_t offset = uint_or(a, "byteOffset", 0, aw);
    uint64_t elem = static_cast<uint64_t>(csize) * out.components;
    if (stride == 0) stride = elem;
    if (stride < elem || stride > 252) fail(aw + ": byteStride must be between the element size and 252");
    // (count - 1) * stride + elem bytes from offset must fit; every factor is small enough here.
    uint64_t need = (out.count - 1) * stride + elem;
    if (offset > bytes.size() || need > bytes.size() - offset) fail(aw + " runs past the end of its buffer view");
    out.bytes = bytes.substr(offset);
    out.stride = stride;
    return out;
  }

  // The caller must keep i below count and c below components. Values are copied with memcpy since
  // a file offset need not be aligned for the type.
  float read_component(const Accessor& a, uint64_t i, int c) const {
    const char* p = a.bytes.data() + i * a.stride + static_cast<uint64_t>(c) * component_size(a.component_type);
    switch (a.component_type) {
      case 5126: {
        float f;
        std::memcpy(&f, p, 4);
        // NaN and infinity from the file become 0 here, so they don't reach the transforms.
        return std::isfinite(f) ? f : 0.f;
      }
      case 5121:
        // Normalized integers are scaled to 0..1, so a byte of 255 reads as 1.0 and 51 as 0.2.
        return static_cast<float>(static_cast<uint8_t>(*p)) / (a.normalized ? 255.f : 1.f);
      case 5123: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return static_cast<float>(v) / (a.normalized ? 65535.f : 1.f);
      }
      case 5120:
        return std::max(-1.f, static_cast<float>(static_cast<int8_t>(*p)) / (a.normalized ? 127.f : 1.f));
      case 5122: {
        int16_t v;
        std::memcpy(&v, p, 2);
        return std::max(-1.f, static_cast<float>(v) / (a.normalized ? 32767.f : 1.f));
      }
      default: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return static_cast<float>(v);
      }
    }
  }

  // Stays in integers, because a float can't hold every 32-bit index exactly. The default case
  // serves 32-bit indices; add_primitive has already refused the other types.
  uint32_t read_index(const Accessor& a, uint64_t i) const {
    const char* p = a.bytes.data() + i * a.stride;
    switch (a.component_type) {
      case 5121:
        return static_cast<uint8_t>(*p);
      case 5123: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
      }
      default: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
      }
    }
  }

  // ---- geometry ----
  void add_primitive(const Json& prim, const Mat4& transform, const std::string& where) {
    if (!prim.is_object()) fail(where + " must be an object");
    uint64_t mode = uint_or(prim, "mode", 4, where);
    if (mode != 4) fail(where + ": only triangle lists are supported (mode " + std::to_string(mode) + ")");
    const Json& attrs = member(prim, "attributes", where);
    if (!attrs.is_object()) fail(where + ".attributes must be an object");
    Accessor pos = accessor(uint_member(attrs, "POSITION", where + ".attributes"), where + " POSITION");
    if (pos.components != 3 || pos.component_type != 5126) fail(where + ": POSITION must be VEC3 of floats");
    std::optional<Accessor> nrm, uv;
    if (const Json* n = optional(attrs, "NORMAL")) {
      nrm = accessor(to_uint(*n, where + " NORMAL"), where + " NORMAL");
      if (nrm->components != 3 || nrm->component_type != 5126) fail(where + ": NORMAL must be VEC3 of floats");
      if (nrm->count != pos.count) fail(where + ": NORMAL and POSITION counts differ");
    }
    if (const Json* t = optional(attrs, "TEXCOORD_0")) {
      uv = accessor(to_uint(*t, where + " TEXCOORD_0"), where + " TEXCOORD_0");
      bool ok_type =
          uv->component_type == 5126 || (uv->normalized && (uv->component_type == 5121 || uv->component_type == 5123));
      if (uv->components != 2 || !ok_type)
        fail(where + ": TEXCOORD_0 must be VEC2 of floats or normalized bytes/shorts");
      if (uv->count != pos.count) fail(where + ": TEXCOORD_0 and POSITION counts differ");
    }
    // Checked before the loop, so the limit holds before any vertex is added.
    if (mesh_out.vertices.size() + pos.count > kMaxVertices)
      fail("too many vertices (more than " + std::to_string(kMaxVertices) + ")");

    // The file is right-handed; our world is left-handed (x right, y up, z forward). Mirroring x
    // converts positions and normals, and reversing each triangle keeps its front face in front.
    glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    auto base = static_cast<uint32_t>(mesh_out.vertices.size());
    for (uint64_t i = 0; i < pos.count; ++i) {
      Vertex v;
      Vec3 p(read_component(pos, i, 0), read_component(pos, i, 1), read_component(pos, i, 2));
      p = Vec3(transform * Vec4(p, 1.f));
      // Bounds and normals are computed from these; a billion metres out leaves room for that.
      constexpr float kFar = 1e9f;
      // Written as a negated <= so that NaN also fails, since comparisons with NaN are false. NaN
      // can still arise here when large matrices overflow to infinity and cancel.
      if (!(std::fabs(p.x) <= kFar && std::fabs(p.y) <= kFar && std::fabs(p.z) <= kFar))
        fail(where + ": vertex " + std::to_string(i) + " is out of range after the node transforms");
      v.position = Vec3(-p.x, p.y, p.z);
      if (nrm) {
        Vec3 n(read_component(*nrm, i, 0), read_component(*nrm, i, 1), read_component(*nrm, i, 2));
        n = normal_matrix * n;
        float len = glm::length(n);
        // A zero, tiny or non-finite normal becomes straight up, so no division by zero reaches
        // the mesh.
        n = len > 1e-12f && std::isfinite(len) ? n / len : Vec3(0, 1, 0);
        v.normal = Vec3(-n.x, n.y, n.z);
      }
      if (uv) v.uv = Vec2(read_component(*uv, i, 0), 1.f - read_component(*uv, i, 1));  // file v runs down
      mesh_out.vertices.push_back(v);
    }
    std::vector<uint32_t> idx;
    if (const Json* ij = optional(prim, "indices")) {
      Accessor ia = accessor(to_uint(*ij, where + " indices"), where + " indices");
      if (ia.components != 1 || (ia.component_type != 5121 && ia.component_type != 5123 && ia.component_type != 5125))
        fail(where + ": indices must be SCALAR unsigned bytes, shorts or ints");
      if (ia.count % 3) fail(where + ": index count " + std::to_string(ia.count) + " is not a multiple of 3");
      idx.reserve(ia.count);
      for (uint64_t i = 0; i < ia.count; ++i) {
        uint32_t k = read_index(ia, i);
        // Compared with this primitive's own vertex count, before base is added; a larger index
        // could otherwise land in another primitive's vertices or past the end.
        if (k >= pos.count)
          fail(where + ": index " + std::to_string(k) + " is past the " + std::to_string(pos.count) + " vertices");
        idx.push_back(k);
      }
    } else {
      if (pos.count % 3) fail(where + ": without indices the vertex count must be a multiple of 3");
      for (uint64_t i = 0; i < pos.count; ++i) idx.push_back(static_cast<uint32_t>(i));
    }
    if (mesh_out.indices.size() + idx.size() > kMaxIndices) fail("too many indices");
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      // Swaps the last two corners. With base 100, the file's triangle 0, 1, 2 is stored as 100,
      // 102, 101.
      mesh_out.indices.push_back(base + idx[i]);
      mesh_out.indices.push_back(base + idx[i + 2]);
      mesh_out.indices.push_back(base + idx[i + 1]);
    }
    // Must come after the indices are appended, as it reads them back from mesh_out. Their count
    // is a multiple of 3, so all of idx was copied and the subtraction gives the start of this
    // primitive.
    if (!nrm) smooth_normals(base, mesh_out.indices.size() - idx.size());
    if (!material_seen) {
      // Set even if the primitive has no material, so a later primitive can't supply one.
      material_seen = true;
      if (const Json* m = optional(prim, "material"))
        material_index = static_cast<int>(std::min<uint64_t>(to_uint(*m, where + ".material"), INT32_MAX));
    }
  }
  // Normals for a primitive that brought none: area-weighted from its own triangles.
  void smooth_normals(uint32_t first_vertex, size_t first_index) {
    for (size_t v = first_vertex; v < mesh_out.vertices.size(); ++v) mesh_out.vertices[v].normal = Vec3(0.f);
    for (size_t i = first_index; i + 2 < mesh_out.indices.size(); i += 3) {
      Vertex& a = mesh_out.vertices[mesh_out.indices[i]];
      Vertex& b = mesh_out.vertices[mesh_out.indices[i + 1]];
      Vertex& c = mesh_out.vertices[mesh_out.indices[i + 2]];
      // The cross product's length is twice the triangle's area, so adding it unscaled gives big
      // triangles more weight. Positions are already mirrored and corners already swapped, and the
      // two cancel out: file corners (0,0,0), (1,0,0), (0,1,0) become (0,0,0), (0,1,0), (-1,0,0),
      // whose cross product still points to +z.
      Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
      a.normal += n;
      b.normal += n;
      c.normal += n;
    }
    for (size_t v = first_vertex; v < mesh_out.vertices.size(); ++v) {
      Vec3& n = mesh_out.vertices[v].normal;
      float len = glm::length(n);
      // Vertices that no triangle uses, or whose normals cancel out, still hold about zero here
      // and get the up direction.
      n = len > 1e-12f && std::isfinite(len) ? n / len : Vec3(0, 1, 0);
    }
  }

  void add_mesh(uint64_t index, const Mat4& transform, const std::string& where) {
    std::string mw = "meshes[" + std::to_string(index) + "]";
    const Json& m = element("meshes", index, where);
    const Json& prims = member(m, "primitives", mw);
    if (!prims.is_array() || prims.empty()) fail(mw + ".primitives must be a non-empty array");
    for (size_t i = 0; i < prims.size(); ++i)
      add_primitive(prims[i], transform, mw + ".primitives[" + std::to_string(i) + "]");
    if (mesh_out.name.empty())
      if (const Json* n = optional(m, "name"); n && n->is_string()) mesh_out.name = n->get<std::string>();
  }

  Mat4 node_matrix(const Json& node, const std::string& where) const {
    // A matrix, if present, wins, and translation, rotation and scale are then not read at all.
    if (const Json* m = optional(node, "matrix")) {
      if (!m->is_array() || m->size() != 16) fail(where + ".matrix must be 16 numbers");
      Mat4 out;
      // glTF lists matrices column by column and glm indexes the column first, so number 12 goes
      // to out[3][0], the x translation.
      for (int i = 0; i < 16; ++i) out[i / 4][i % 4] = static_cast<float>(number((*m)[i], where + ".matrix"));
      return out;
    }
    // Reads an array of exactly n numbers, or gives the default if the key is absent. With n = 3
    // the fourth component stays 0 and is dropped by the Vec3 conversions below.
    auto vec = [&](const char* key, int n, Vec4 dflt) {
      const Json* v = optional(node, key);
      if (!v) return dflt;
      if (!v->is_array() || static_cast<int>(v->size()) != n)
        fail(where + "." + key + " must be " + std::to_string(n) + " numbers");
      Vec4 out(0.f);
      for (int i = 0; i < n; ++i) out[i] = static_cast<float>(number((*v)[i], where + "." + key));
      return out;
    };
    Vec4 t = vec("translation", 3, Vec4(0.f)), r = vec("rotation", 4, Vec4(0, 0, 0, 1)), s = vec("scale", 3, Vec4(1.f));
    // The file stores x, y, z, w, while this constructor takes w first.
    Quat q(r.w, r.x, r.y, r.z);
    float ql = glm::length(q);
    // mat4_cast expects a unit quaternion; other lengths would bring in scaling. An all-zero
    // rotation counts as none.
    q = ql > 1e-12f ? q / ql : Quat(1, 0, 0, 0);
    // Applied right to left: scale first, then rotation, then translation.
    return glm::translate(Mat4(1.f), Vec3(t)) * glm::mat4_cast(q) * glm::scale(Mat4(1.f), Vec3(s));
  }

  void add_node(uint64_t index, const Mat4& parent, int depth) {
    std::string where = "nodes[" + std::to_string(index) + "]";
    // Nothing records visited nodes, so a node that is its own descendant recurses until this
    // limit ends the load. Roots have depth 0.
    if (depth > kMaxNodeDepth) fail(where + ": node hierarchy too deep (or it loops)");
    const Json& node = element("nodes", index, where);
    if (!node.is_object()) fail(where + " must be an object");
    // The parent stands on the left, so a vertex passes through this node's own transform first
    // and then through those of its ancestors.
    Mat4 m = parent * node_matrix(node, where);
    if (const Json* mesh = optional(node, "mesh")) add_mesh(to_uint(*mesh, where + ".mesh"), m, where);
    if (const Json* ch = optional(node, "children")) {
      if (!ch->is_array()) fail(where + ".children must be an array");
      for (const Json& c : *ch) add_node(to_uint(c, where + ".children"), m, depth + 1);
    }
  }

  void load_geometry() {
    const Json* scenes = optional(doc, "scenes");
    if (scenes && scenes->is_array() && !scenes->empty()) {
      // Without a "scene" member the first scene is used.
      uint64_t s = uint_or(doc, "scene", 0, "the document");
      const Json& scene = element("scenes", s, "scene");
      if (const Json* nodes = optional(scene, "nodes")) {
        if (!nodes->is_array()) fail("scenes[" + std::to_string(s) + "].nodes must be an array");
        for (const Json& n : *nodes) add_node(to_uint(n, "scene nodes"), Mat4(1.f), 0);
      }
    } else {
      // A file without scenes has no node tree to follow, so its meshes are taken directly,
      // untransformed.
      const Json* meshes = optional(doc, "meshes");
      if (meshes && meshes->is_array())
        for (size_t i = 0; i < meshes->size(); ++i) add_mesh(i, Mat4(1.f), "the document");
    }
    if (mesh_out.vertices.empty()) fail("no triangles found (no mesh in the scene)");
  }

  // ---- material ----
  std::shared_ptr<const Texture> load_image(uint64_t texture_index, const std::string& where) const {
    const Json& tex = element("textures", texture_index, where);
    const Json* src = optional(tex, "source");
    if (!src) return nullptr;
    std::string iw = "images[" + std::to_string(to_uint(*src, where + " texture source")) + "]";
    const Json& img = element("images", to_uint(*src, where), where);
    std::string bytes;
    if (const Json* uri = optional(img, "uri")) {
      if (!uri->is_string()) fail(iw + ".uri must be a string");
      bytes = fetch_uri(uri->get<std::string>(), iw);
    } else if (const Json* bv = optional(img, "bufferView")) {
      bytes.assign(view_bytes(to_uint(*bv, iw + ".bufferView"), nullptr, iw));
    } else {
      fail(iw + " has neither uri nor bufferView");
    }
    return Texture::decode(bytes, what + ": " + iw);
  }

  std::shared_ptr<const Material> load_material() const {
    // No material on the first primitive gives null rather than a default material.
    if (material_index < 0) return nullptr;
    std::string where = "materials[" + std::to_string(material_index) + "]";
    const Json& m = element("materials", static_cast<uint64_t>(material_index), "the first primitive");
    auto out = std::make_shared<Material>();
    out->name = what + " " + where;
    if (const Json* pbr = optional(m, "pbrMetallicRoughness")) {
      if (const Json* f = optional(*pbr, "baseColorFactor")) {
        if (!f->is_array() || f->size() != 4) fail(where + ": baseColorFactor must be 4 numbers");
        // All four numbers are stored, the last being alpha. Without a baseColorFactor the
        // Material keeps its own default colour.
        for (int i = 0; i < 4; ++i) out->color[i] = static_cast<float>(number((*f)[i], where + ".baseColorFactor"));
      }
      if (const Json* t = optional(*pbr, "baseColorTexture"))
        out->texture = load_image(uint_member(*t, "index", where + ".baseColorTexture"), where);
    }
    if (const Json* ds = optional(m, "doubleSided")) out->double_sided = ds->is_boolean() && ds->get<bool>();
    if (const Json* am = optional(m, "alphaMode"))
      out->transparent = am->is_string() && am->get<std::string>() == "BLEND";
    // The mere presence of the extension key turns lighting off, whatever its value. Without an
    // extensions object the default of lit stands.
    if (const Json* ext = optional(m, "extensions")) out->lit = !optional(*ext, "KHR_materials_unlit");
    return out;
  }
};

}  // namespace

std::shared_ptr<Mesh> Mesh::from_gltf_bytes(std::string_view bytes, const std::string& what,
                                            const ExternalReader& read_external) {
  Loader l;
  l.what = what;
  l.read_external = &read_external;
  try {
    l.parse_container(bytes);
    l.load_buffers();
    l.load_geometry();
    auto mesh = std::make_shared<Mesh>();
    // Moving the geometry out before load_material is fine, since that reads only doc, buffers and
    // material_index.
    mesh->vertices = std::move(l.mesh_out.vertices);
    mesh->indices = std::move(l.mesh_out.indices);
    mesh->name = l.mesh_out.name;
    mesh->material = l.load_material();
    mesh->finish();
    return mesh;
  } catch (const LoadError&) {
    // Caught only to be passed on unchanged, as its message already starts with the file's name.
    throw;
  } catch (const Json::exception& e) {
    throw LoadError(what + ": malformed glTF (" + e.what() + ")");
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported like any other bad file, so callers need to handle only
    // LoadError for it.
    throw LoadError(what + ": glTF file too large to load");
  }
}

}  // namespace eng::render
