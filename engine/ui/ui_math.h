#pragma once
// 2D rectangles and affine maps for the interface layer. Interface space is pixels with the origin
// at the bottom-left of the screen, y up; every element's local space has its origin at its pivot.
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace eng::ui {

struct Rect {
  Vec2 min{0.f};
  Vec2 max{0.f};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool empty() const { return max.x <= min.x || max.y <= min.y; }
  Rect intersect(const Rect& o) const {
    Rect r{glm::max(min, o.min), glm::min(max, o.max)};
    if (r.max.x < r.min.x) r.max.x = r.min.x;
    if (r.max.y < r.min.y) r.max.y = r.min.y;
    return r;
  }
  bool operator==(const Rect&) const = default;
};

// p' = x_axis * p.x + y_axis * p.y + origin
struct Affine2 {
  Vec2 x_axis{1.f, 0.f};
  Vec2 y_axis{0.f, 1.f};
  Vec2 origin{0.f};

  Vec2 apply(Vec2 p) const { return x_axis * p.x + y_axis * p.y + origin; }
  Vec2 apply_vector(Vec2 v) const { return x_axis * v.x + y_axis * v.y; }
  Affine2 operator*(const Affine2& o) const {  // this after o
    return Affine2{apply_vector(o.x_axis), apply_vector(o.y_axis), apply(o.origin)};
  }
  float determinant() const { return x_axis.x * y_axis.y - y_axis.x * x_axis.y; }
  Affine2 inverse() const {
    float d = determinant();
    if (std::fabs(d) < 1e-12f) return Affine2{Vec2(0.f), Vec2(0.f), Vec2(0.f)};
    Vec2 ix{y_axis.y / d, -x_axis.y / d};
    Vec2 iy{-y_axis.x / d, x_axis.x / d};
    Affine2 r{ix, iy, Vec2(0.f)};
    r.origin = -r.apply_vector(origin);
    return r;
  }
  // Counter-clockwise rotation in degrees, and the lengths of the two axes.
  float rotation_deg() const { return std::atan2(x_axis.y, x_axis.x) * kRad2Deg; }
  Vec2 scale() const { return Vec2(glm::length(x_axis), glm::length(y_axis) * (determinant() < 0 ? -1.f : 1.f)); }

  static Affine2 translate(Vec2 t) { return Affine2{{1.f, 0.f}, {0.f, 1.f}, t}; }
  static Affine2 scaling(Vec2 s) { return Affine2{{s.x, 0.f}, {0.f, s.y}, Vec2(0.f)}; }
  static Affine2 trs(Vec2 t, float rotation_deg, Vec2 s) {
    if (rotation_deg == 0.f) return Affine2{{s.x, 0.f}, {0.f, s.y}, t};
    float c = std::cos(rotation_deg * kDeg2Rad), sn = std::sin(rotation_deg * kDeg2Rad);
    return Affine2{Vec2(c, sn) * s.x, Vec2(-sn, c) * s.y, t};
  }
};

}  // namespace eng::ui
