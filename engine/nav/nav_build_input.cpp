#include "engine/nav/nav_build_input.h"

#include <algorithm>
#include <cstring>

namespace eng {

namespace {

// FNV-1a, 64 bit: stable across runs and platforms, which is all a cache key needs.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
};

float cross2(const Vec2& o, const Vec2& a, const Vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

void NavBuildInput::add_triangle(const Vec3& a, const Vec3& b, const Vec3& c, bool walkable_surface) {
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back(a);
  // The slope test reads the normal from the winding; a surface authored upside down is still
  // the floor its author meant.
  bool flip = walkable_surface && glm::cross(b - a, c - a).y < 0;
  vertices.push_back(flip ? c : b);
  vertices.push_back(flip ? b : c);
  indices.insert(indices.end(), {base, base + 1, base + 2});
  walkable.push_back(walkable_surface ? 1 : 0);
}

void NavBuildInput::add_box(const Mat4& box_to_world, const Vec3& size, bool walkable_top) {
  Vec3 h = size * 0.5f;
  Vec3 c[8];
  for (int i = 0; i < 8; ++i) {
    Vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    c[i] = Vec3(box_to_world * Vec4(local, 1.f));
  }
  // Faces as corner quads; only the upper face can be floor.
  const int faces[6][4] = {{2, 3, 7, 6}, {0, 4, 5, 1}, {0, 2, 6, 4}, {1, 5, 7, 3}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (int f = 0; f < 6; ++f) {
    const int* q = faces[f];
    bool floor = walkable_top && f == 0;
    add_triangle(c[q[0]], c[q[1]], c[q[2]], floor);
    add_triangle(c[q[0]], c[q[2]], c[q[3]], floor);
  }
  NavSolid s;
  std::vector<Vec2> ground;
  s.bottom = s.top = c[0].y;
  for (const Vec3& p : c) {
    ground.emplace_back(p.x, p.z);
    s.bottom = std::min(s.bottom, p.y);
    s.top = std::max(s.top, p.y);
  }
  s.footprint = convex_hull(std::move(ground));
  s.walkable_top = walkable_top;
  add_solid(std::move(s));
}

void NavBuildInput::add_solid(NavSolid solid) {
  if (solid.footprint.size() >= 3) solids.push_back(std::move(solid));
}

void NavBuildInput::append(const NavBuildInput& other) {
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (uint32_t i : other.indices) indices.push_back(base + i);
  walkable.insert(walkable.end(), other.walkable.begin(), other.walkable.end());
  solids.insert(solids.end(), other.solids.begin(), other.solids.end());
}

bool NavBuildInput::bounds(Vec3& lo, Vec3& hi) const {
  if (vertices.empty()) return false;
  lo = hi = vertices.front();
  for (const Vec3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  return true;
}

uint64_t NavBuildInput::hash(const NavBakeSettings& s) const {
  Hasher h;
  // Field by field (not the struct's bytes): padding is not part of the key, and the thread count
  // does not change the result.
  for (float f : {s.cell_size, s.cell_height, s.agent_radius, s.agent_height, s.agent_max_climb,
                  s.agent_max_slope, s.edge_max_length, s.edge_max_error, s.detail_sample_distance,
                  s.detail_sample_max_error})
    h.value(f);
  for (int i : {s.tile_size, s.region_min_size, s.region_merge_size, static_cast<int>(s.partition)}) h.value(i);
  h.value(vertices.size());
  h.bytes(vertices.data(), vertices.size() * sizeof(Vec3));
  h.bytes(indices.data(), indices.size() * sizeof(uint32_t));
  h.bytes(walkable.data(), walkable.size());
  h.value(solids.size());
  for (const NavSolid& so : solids) {
    h.value(so.footprint.size());
    h.bytes(so.footprint.data(), so.footprint.size() * sizeof(Vec2));
    h.value(so.bottom);
    h.value(so.top);
    h.value(static_cast<uint8_t>(so.walkable_top));
  }
  return h.h;
}

std::vector<Vec2> convex_hull(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end()), p.end());
  if (p.size() < 3) return p;
  // Monotone chain; collinear points are dropped so the outline has no zero-length edges.
  std::vector<Vec2> hull(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross2(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  for (size_t i = p.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && cross2(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
    hull[k++] = p[i - 1];
  }
  hull.resize(k - 1);
  return hull;
}

}  // namespace eng
