#pragma once
// The six planes of a camera's view volume, for bounding-sphere culling.
#include <array>

#include "engine/core/math.h"

namespace eng::render {

class Frustum {
 public:
  // From a projection * view matrix (graphics convention, clip z in [-w, w]).
  explicit Frustum(const Mat4& view_projection);
  // False only when the sphere lies wholly outside one of the planes.
  bool intersects_sphere(const Vec3& center, float radius) const;

 private:
  std::array<Vec4, 6> planes_;  // (normal, d): inside where dot(normal, p) + d >= 0
};

}  // namespace eng::render
