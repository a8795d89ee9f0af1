/*
 * Turns shape descriptions into triangle meshes and moves them in and out of JSON.
 * parse_primitive() sets the shape's defaults, reads the keys over them and ends in check_shape();
 * build_primitive() repeats that check, which holds descriptions filled in by code to the same
 * rules, then runs one builder and finishes the mesh. primitive_mesh() puts a locked table of weak
 * references in front of that, keyed by the bytes from cache_key(). Terrain vertices get their
 * heights from terrain_height(), so mesh and height queries share one source.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <mutex>

#include "engine/render/internal/asset_json.h"

namespace eng::render {

namespace {

// Indexed by the value of Shape, both here and when parse_primitive() turns an index back into a
// Shape. The order must match the enum, and a new shape needs its name at the same position.
constexpr const char* kShapeNames[] = {"none", "box", "cylinder", "capsule", "sphere", "plane", "terrain", "water"};

// ---- gradient noise (our own, so a seed gives the same hills on every platform) ----

uint32_t hash2(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// The low 16 bits of the hash choose a unit direction, and the result is its dot product with the
// offset from the lattice corner. For example 16384 is a quarter turn, which returns dy.
float gradient_dot(uint32_t h, float dx, float dy) {
  float a = static_cast<float>(h & 0xFFFFu) * (2.f * kPi / 65536.f);
  return std::cos(a) * dx + std::sin(a) * dy;
}

// Runs from 0 to 1 with zero slope and curvature at both ends, so neighbouring noise cells join
// without visible creases. fade(0.5) is 0.5.
float fade(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }

float gradient_noise(float x, float y, uint32_t seed) {
  // floor() rather than a plain cast keeps cells even across zero: x = -0.25 falls in cell -1 with
  // dx = 0.75.
  float fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float dx = x - fx, dy = y - fy;
  float n00 = gradient_dot(hash2(ix, iy, seed), dx, dy);
  float n10 = gradient_dot(hash2(ix + 1, iy, seed), dx - 1, dy);
  float n01 = gradient_dot(hash2(ix, iy + 1, seed), dx, dy - 1);
  float n11 = gradient_dot(hash2(ix + 1, iy + 1, seed), dx - 1, dy - 1);
  float u = fade(dx), v = fade(dy);
  float a = n00 + (n10 - n00) * u, b = n01 + (n11 - n01) * u;
  return (a + (b - a) * v) * 1.4f;  // roughly [-1, 1]
}

// With the default noise the layers have amplitudes 10, 5, 2.5 and 1.25 and cells of 100, 50, 25
// and 12.5 metres. Gradient noise is zero at lattice points, and x = z = 0 is one in every layer,
// so the height there is exactly offset.
float fractal_noise(const TerrainNoise& n, float x, float z) {
  float sum = n.offset, amp = n.amplitude, freq = n.frequency;
  for (int o = 0; o < n.octaves; ++o) {
    // Each layer gets its own seed, otherwise they would all repeat the same pattern at different
    // scales.
    sum += amp * gradient_noise(x * freq, z * freq, n.seed + static_cast<uint32_t>(o) * 1013u);
    amp *= n.persistence;
    freq *= n.lacunarity;
  }
  return sum;
}

// ---- builders ----

void add_quad_face(Mesh& m, const Vec3& n, const Vec3& u, const Vec3& v, const Vec3& half) {
  // cross(u, v) == n, so corners in the order (-u-v, +u-v, +u+v, -u+v) wind outward.
  Vec3 c = n * glm::dot(glm::abs(n), half);
  // Each dot product picks the half extent along one axis. A box of size (2, 1, 4) has half (1,
  // 0.5, 2), so its +X face gets c = (1, 0, 0), du = (0, 0.5, 0) and dv = (0, 0, 2).
  Vec3 du = u * glm::dot(glm::abs(u), half), dv = v * glm::dot(glm::abs(v), half);
  // Indices start from the current vertex count, so faces can be added one after another. Faces
  // share no vertices, which keeps the normals flat and the edges hard.
  auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({c - du - dv, n, {0, 0}});
  m.vertices.push_back({c + du - dv, n, {1, 0}});
  m.vertices.push_back({c + du + dv, n, {1, 1}});
  m.vertices.push_back({c - du + dv, n, {0, 1}});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

void build_box(Mesh& m, const Vec3& size) {
  Vec3 h = size * 0.5f;
  const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
  // In each call the second axis crossed with the third must give the first; swapping the two
  // turns the face inside out.
  add_quad_face(m, X, Y, Z, h);
  add_quad_face(m, -X, Z, Y, h);
  add_quad_face(m, Y, Z, X, h);
  add_quad_face(m, -Y, X, Z, h);
  add_quad_face(m, Z, X, Y, h);
  add_quad_face(m, -Z, Y, X, h);
}

// A grid across X and Z (nx by nz cells), heights from `height`.
template <class H>
void build_grid(Mesh& m, float sx, float sz, int nx, int nz, const Vec2& uv_scale, H&& height) {
  m.vertices.reserve(static_cast<size_t>(nx + 1) * (nz + 1));
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i) {
      float u = static_cast<float>(i) / nx, v = static_cast<float>(j) / nz;
      float x = -sx * 0.5f + sx * u, z = -sz * 0.5f + sz * v;
      // The normal is right for flat grids only; terrain replaces it with compute_normals()
      // afterwards.
      m.vertices.push_back({{x, height(x, z), z}, {0, 1, 0}, {u * uv_scale.x, v * uv_scale.y}});
    }
  // Numbers vertices from 0, so build_grid() needs an empty mesh. Rows hold nx + 1 vertices: with
  // nx = 16, vertex (0, 1) is number 17.
  auto at = [nx](int i, int j) { return static_cast<uint32_t>(j * (nx + 1) + i); };
  m.indices.reserve(static_cast<size_t>(nx) * nz * 6);
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      uint32_t v00 = at(i, j), v10 = at(i + 1, j), v01 = at(i, j + 1), v11 = at(i + 1, j + 1);
      // Both triangles wind so that their front faces +Y.
      for (uint32_t k : {v00, v01, v10, v10, v01, v11}) m.indices.push_back(k);
    }
}

// Rows of rings around +Y joined into bands. Each row: (y, ring radius, normal y, normal radial
// scale, v). Bands whose top or bottom ring has zero radius lose their degenerate triangle.
struct Row {
  float y, radius, ny, nr, v;
};

// Sweeps the rows around the Y axis. Rows must run from top to bottom, since the winding takes row
// i as the upper ring of the band and row i + 1 as the lower.
void build_lathe(Mesh& m, const std::vector<Row>& rows, int segments) {
  for (const Row& r : rows)
    for (int k = 0; k <= segments; ++k) {
      float a = 2.f * kPi * static_cast<float>(k) / segments;
      float c = std::cos(a), s = std::sin(a);
      Vec3 n = glm::normalize(Vec3(r.nr * c, r.ny, r.nr * s));
      m.vertices.push_back({{r.radius * c, r.y, r.radius * s}, n, {static_cast<float>(k) / segments, r.v}});
    }
  // Counts from vertex 0, so build_lathe() must be the first to add to the mesh.
  auto at = [segments](size_t row, int k) { return static_cast<uint32_t>(row * (segments + 1) + k); };
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    // An exact comparison with zero, which is why the sphere and capsule builders set the pole
    // radius to 0 themselves instead of trusting sin().
    bool top_point = rows[i].radius == 0, bottom_point = rows[i + 1].radius == 0;
    for (int k = 0; k < segments; ++k) {
      uint32_t t0 = at(i, k), t1 = at(i, k + 1), b0 = at(i + 1, k), b1 = at(i + 1, k + 1);
      if (!bottom_point)
        for (uint32_t x : {b0, t0, b1}) m.indices.push_back(x);
      if (!top_point)
        for (uint32_t x : {b1, t0, t1}) m.indices.push_back(x);
    }
  }
}

// A fan around a centre vertex. It indexes from the current vertex count, so it can follow
// build_lathe() on the same mesh. The order of the rim vertices flips with `up` to keep the front
// facing away from the solid.
void add_cap(Mesh& m, float y, float radius, int segments, bool up) {
  Vec3 n{0, up ? 1.f : -1.f, 0};
  auto centre = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  for (int k = 0; k <= segments; ++k) {
    float a = 2.f * kPi * static_cast<float>(k) / segments;
    float c = std::cos(a), s = std::sin(a);
    m.vertices.push_back({{radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
  }
  for (int k = 0; k < segments; ++k) {
    uint32_t p0 = centre + 1 + k, p1 = p0 + 1;
    if (up)
      for (uint32_t x : {centre, p1, p0}) m.indices.push_back(x);
    else
      for (uint32_t x : {centre, p0, p1}) m.indices.push_back(x);
  }
}

void build_cylinder(Mesh& m, float r, float h, int segments) {
  // The side goes first because build_lathe() numbers from 0. The caps bring their own rim
  // vertices: the side's normals point outwards, the caps' along Y, and sharing them would round
  // off the edge.
  build_lathe(m, {{h * 0.5f, r, 0, 1, 1}, {-h * 0.5f, r, 0, 1, 0}}, segments);
  add_cap(m, h * 0.5f, r, segments, true);
  add_cap(m, -h * 0.5f, r, segments, false);
}

void build_sphere(Mesh& m, float r, int segments, int rings) {
  std::vector<Row> rows;
  for (int i = 0; i <= rings; ++i) {
    float phi = kPi * static_cast<float>(i) / rings;
    // In floating point sin(pi) is not quite 0, and build_lathe() would then take the pole for a
    // tiny ring and emit sliver triangles.
    float s = i == 0 || i == rings ? 0.f : std::sin(phi);
    rows.push_back({r * std::cos(phi), r * s, std::cos(phi), s, 1.f - static_cast<float>(i) / rings});
  }
  build_lathe(m, rows, segments);
}

void build_capsule(Mesh& m, float r, float h, int segments, int rings) {
  int half = rings / 2;
  float straight = std::max(0.f, h - 2 * r) * 0.5f;
  std::vector<Row> rows;
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i <= half; ++i) {
      int step = side == 0 ? i : half + i;  // quarter-circle steps from the top pole
      float phi = kPi * 0.5f * static_cast<float>(step) / half;
      float s = step == 0 || step == 2 * half ? 0.f : std::sin(phi);
      float y = r * std::cos(phi) + (side == 0 ? straight : -straight);
      rows.push_back({y, r * s, std::cos(phi), s, 0});
    }
  float top = rows.front().y, bottom = rows.back().y;
  // v follows height rather than ring number, so the texture spreads evenly between the caps and
  // the straight wall.
  for (Row& row : rows) row.v = (row.y - bottom) / std::max(1e-6f, top - bottom);
  build_lathe(m, rows, segments);
}

// ---- parsing helpers ----

void require(bool ok, LoadContext& c, const std::string& what) {
  if (!ok) c.fail(what);
}

void read_int_in(const Json& obj, const char* key, int& out, int lo, int hi, LoadContext& c) {
  // A missing key leaves the default in `out`, and the range check then covers that value too.
  read_key(obj, key, out, c);
  if (out < lo || out > hi)
    c.fail(std::string(key) + " must be " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
           std::to_string(out));
}

void read_positive(const Json& obj, const char* key, float& out, LoadContext& c) {
  read_key(obj, key, out, c);
  // Written as a negation so that NaN fails as well.
  if (!(out > 0)) c.fail(std::string(key) + " must be above 0");
}

// Holds the rules that tie several fields together or depend on the shape; the ranges of single
// keys are checked while parsing.
void check_shape(const PrimitiveDesc& d, LoadContext& c) {
  switch (d.shape) {
    case Shape::None:
      break;
    case Shape::Box:
      require(d.size.x > 0 && d.size.y > 0 && d.size.z > 0, c, "a box needs a size above 0 on every axis");
      break;
    case Shape::Capsule:
      // build_capsule() gives each half rings / 2 steps, so an odd count would lose one.
      require(d.rings % 2 == 0, c, "a capsule needs an even number of rings");
      require(d.height >= 2 * d.radius, c, "a capsule's height must be at least twice its radius");
      break;
    case Shape::Terrain:
      if (!d.heights.empty()) {
        require(d.heights.size() >= 2, c, "terrain heights need at least 2 rows");
        for (const auto& row : d.heights) {
          require(row.size() == d.heights[0].size(), c, "terrain height rows must all be the same length");
          // terrain_height() interpolates between neighbouring samples and computes cols - 2 and
          // rows - 2 unsigned, so fewer than two would wrap around.
          require(row.size() >= 2, c, "terrain height rows need at least 2 values");
          require(row.size() <= 4097 && d.heights.size() <= 4097, c, "terrain heights grid is too large");
        }
      }
      // Terrain needs the same x and z extent as planes and water. The y size is not checked
      // because grids do not use it.
      [[fallthrough]];
    case Shape::Plane:
    case Shape::Water:
      require(d.size.x > 0 && d.size.z > 0, c, "size x and z must be above 0");
      break;
    default:
      break;
  }
}

}  // namespace

const char* shape_name(Shape s) { return kShapeNames[static_cast<int>(s)]; }

float terrain_height(const PrimitiveDesc& d, float x, float z) {
  if (d.shape != Shape::Terrain) return 0;
  if (!d.heights.empty()) {
    size_t rows = d.heights.size(), cols = d.heights[0].size();
    // Maps x from [-size / 2, size / 2] to column units. With size 10 and 3 columns, x = 2.5 gives
    // u = 1.5, halfway between columns 1 and 2. Points outside the terrain take the height of its
    // edge.
    float u = std::clamp((x / d.size.x + 0.5f) * static_cast<float>(cols - 1), 0.f, static_cast<float>(cols - 1));
    float v = std::clamp((z / d.size.z + 0.5f) * static_cast<float>(rows - 1), 0.f, static_cast<float>(rows - 1));
    // The cap at cols - 2 keeps i + 1 valid on the far edge: there u = 2 gives i = 1 and fu = 1,
    // which is the last column exactly.
    size_t i = std::min(static_cast<size_t>(u), cols - 2), j = std::min(static_cast<size_t>(v), rows - 2);
    float fu = u - static_cast<float>(i), fv = v - static_cast<float>(j);
    float a = d.heights[j][i] + (d.heights[j][i + 1] - d.heights[j][i]) * fu;
    float b = d.heights[j + 1][i] + (d.heights[j + 1][i + 1] - d.heights[j + 1][i]) * fu;
    return a + (b - a) * fv;
  }
  // Terrain with neither heights nor noise is flat at 0.
  return d.has_noise ? fractal_noise(d.noise, x, z) : 0.f;
}

std::shared_ptr<Mesh> build_primitive(const PrimitiveDesc& d) {
  AssetJsonContext c(std::string("primitive ") + shape_name(d.shape), nullptr);
  check_shape(d, c);
  auto m = std::make_shared<Mesh>();
  m->name = shape_name(d.shape);
  switch (d.shape) {
    case Shape::None:
      break;
    case Shape::Box:
      build_box(*m, d.size);
      break;
    case Shape::Cylinder:
      build_cylinder(*m, d.radius, d.height, d.segments);
      break;
    case Shape::Capsule:
      build_capsule(*m, d.radius, d.height, d.segments, d.rings);
      break;
    case Shape::Sphere:
      build_sphere(*m, d.radius, d.segments, d.rings);
      break;
    case Shape::Plane:
    case Shape::Water:
      build_grid(*m, d.size.x, d.size.z, d.resolution, d.resolution, d.uv_scale, [](float, float) { return 0.f; });
      // The grid stays flat; the mesh just carries the wave settings along.
      if (d.shape == Shape::Water) m->waves = d.waves;
      break;
    case Shape::Terrain: {
      int nx = d.resolution, nz = d.resolution;
      if (!d.heights.empty()) {
        // One vertex per sample: the cell count is one less than the samples in each direction,
        // and resolution is ignored.
        nx = static_cast<int>(d.heights[0].size()) - 1;
        nz = static_cast<int>(d.heights.size()) - 1;
      }
      build_grid(*m, d.size.x, d.size.z, nx, nz, d.uv_scale,
                 [&d](float x, float z) { return terrain_height(d, x, z); });
      m->compute_normals();
      break;
    }
  }
  m->finish();
  return m;
}

namespace {
// The description's bytes, as the key of the shared-mesh table. A terrain carries tens of
// thousands of heights: copying them is cheap, printing them as text is not.
std::string cache_key(const PrimitiveDesc& d) {
  std::string key;
  // Appends fields one by one, since copying the whole struct would take in padding bytes with
  // undefined values and the address of the heights. A new PrimitiveDesc field that affects the
  // mesh must be added here, or different shapes will share one mesh.
  auto put = [&key](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
  put(d.shape);
  for (float f : {d.size.x, d.size.y, d.size.z, d.radius, d.height, d.uv_scale.x, d.uv_scale.y}) put(f);
  for (int i : {d.segments, d.rings, d.resolution}) put(i);
  put(d.has_noise);
  if (d.has_noise) {
    put(d.noise.seed);
    put(d.noise.octaves);
    for (float f : {d.noise.amplitude, d.noise.frequency, d.noise.persistence, d.noise.lacunarity, d.noise.offset}) put(f);
  }
  for (float f : {d.waves.amplitude, d.waves.wavelength, d.waves.speed}) put(f);
  put(d.heights.size());
  for (const auto& row : d.heights) {
    // The row lengths keep grids apart that hold the same numbers in a different layout, such as 2
    // x 3 and 3 x 2.
    put(row.size());
    key.append(reinterpret_cast<const char*>(row.data()), row.size() * sizeof(float));
  }
  return key;
}
}  // namespace

// The table holds weak references, so a mesh lives as long as its users keep it. The result is
// const because several users may hold the same one.
std::shared_ptr<const Mesh> primitive_mesh(const PrimitiveDesc& d) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const Mesh>> cache;
  std::string key = cache_key(d);
  // Held during the build as well, so two threads asking for the same new shape build it once.
  // Other requests wait meanwhile.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(key); it != cache.end())
    if (auto m = it->second.lock()) return m;
  std::shared_ptr<const Mesh> m = build_primitive(d);
  // Stored only after a successful build; a description that throws leaves no entry. The local `m`
  // keeps the new entry from being swept up below.
  cache[key] = m;
  // Forget shapes nobody holds any more, so the table does not grow without bound.
  for (auto it = cache.begin(); it != cache.end();) it = it->second.expired() ? cache.erase(it) : std::next(it);
  return m;
}

PrimitiveDesc parse_primitive(const Json& j, LoadContext& c) {
  PrimitiveDesc d;
  if (j.is_null()) return d;
  std::string shape;
  if (j.is_string()) {
    shape = j.get<std::string>();
  } else {
    check_keys(j,
               {"shape", "size", "radius", "height", "segments", "rings", "resolution", "uv_scale", "heights", "noise",
                "waves"},
               c);
    auto s = j.find("shape");
    if (s == j.end() || !s->is_string()) c.fail("a primitive needs a \"shape\" name");
    shape = s->get<std::string>();
  }
  bool found = false;
  for (int i = 0; i < static_cast<int>(std::size(kShapeNames)); ++i)
    if (shape == kShapeNames[i]) {
      d.shape = static_cast<Shape>(i);
      found = true;
    }
  if (!found) c.fail("unknown shape '" + shape + "' (box, cylinder, capsule, sphere, plane, terrain, water or none)");
  // Shape defaults are set before the keys are read, so values in the file replace them.
  if (d.shape == Shape::Plane || d.shape == Shape::Terrain || d.shape == Shape::Water) d.size = Vec3(10, 0, 10);
  if (d.shape == Shape::Water) d.resolution = 64;
  if (d.shape == Shape::Capsule) d.radius = 0.5f;
  // The short form, just a name, has no keys to read and ends here with the defaults.
  if (!j.is_object()) {
    check_shape(d, c);
    return d;
  }
  read_key(j, "size", d.size, c);
  read_positive(j, "radius", d.radius, c);
  read_positive(j, "height", d.height, c);
  read_int_in(j, "segments", d.segments, 3, 256, c);
  read_int_in(j, "rings", d.rings, 2, 256, c);
  read_int_in(j, "resolution", d.resolution, 1, 1024, c);
  read_key(j, "uv_scale", d.uv_scale, c);
  if (auto h = j.find("heights"); h != j.end()) {
    if (d.shape != Shape::Terrain) c.fail("only terrain has heights");
    read_key(j, "heights", d.heights, c);
    // Checked inside the heights branch, which is enough to catch the two together in either
    // order.
    if (j.contains("noise")) c.fail("terrain takes either heights or noise, not both");
  }
  if (auto n = j.find("noise"); n != j.end()) {
    if (d.shape != Shape::Terrain) c.fail("only terrain has noise");
    KeyContext nc(c, "noise");
    check_keys(*n, {"seed", "octaves", "amplitude", "frequency", "persistence", "lacunarity", "offset"}, nc);
    int seed = 1;
    read_key(*n, "seed", seed, nc);
    d.noise.seed = static_cast<uint32_t>(seed);
    read_int_in(*n, "octaves", d.noise.octaves, 1, 12, nc);
    read_key(*n, "amplitude", d.noise.amplitude, nc);
    read_positive(*n, "frequency", d.noise.frequency, nc);
    read_key(*n, "persistence", d.noise.persistence, nc);
    read_positive(*n, "lacunarity", d.noise.lacunarity, nc);
    read_key(*n, "offset", d.noise.offset, nc);
    d.has_noise = true;
  }
  if (auto w = j.find("waves"); w != j.end()) {
    if (d.shape != Shape::Water) c.fail("only water has waves");
    KeyContext wc(c, "waves");
    check_keys(*w, {"amplitude", "wavelength", "speed"}, wc);
    read_key(*w, "amplitude", d.waves.amplitude, wc);
    if (d.waves.amplitude < 0) wc.fail("amplitude must not be negative");
    read_positive(*w, "wavelength", d.waves.wavelength, wc);
    read_key(*w, "speed", d.waves.speed, wc);
  } else if (d.shape == Shape::Water) {
    // Applies when the waves key is absent; a waves object without an amplitude keeps the default
    // of WaveParams.
    d.waves.amplitude = 0.25f;
  }
  check_shape(d, c);
  return d;
}

Json primitive_to_json(const PrimitiveDesc& d) {
  Json j;
  j["shape"] = shape_name(d.shape);
  j["size"] = {d.size.x, d.size.y, d.size.z};
  j["radius"] = d.radius;
  j["height"] = d.height;
  j["segments"] = d.segments;
  j["rings"] = d.rings;
  j["resolution"] = d.resolution;
  j["uv_scale"] = {d.uv_scale.x, d.uv_scale.y};
  // heights, noise and waves are written just for the shapes that use them, because
  // parse_primitive() rejects these keys on others.
  if (!d.heights.empty()) j["heights"] = d.heights;
  if (d.has_noise)
    j["noise"] = {
        {"seed", d.noise.seed},           {"octaves", d.noise.octaves},         {"amplitude", d.noise.amplitude},
        {"frequency", d.noise.frequency}, {"persistence", d.noise.persistence}, {"lacunarity", d.noise.lacunarity},
        {"offset", d.noise.offset}};
  if (d.shape == Shape::Water)
    j["waves"] = {{"amplitude", d.waves.amplitude}, {"wavelength", d.waves.wavelength}, {"speed", d.waves.speed}};
  return j;
}

void read_field(const Json& j, PrimitiveDesc& v, LoadContext& c) { v = parse_primitive(j, c); }

std::string field_text(const PrimitiveDesc& v) { return primitive_to_json(v).dump(); }

}  // namespace eng::render
