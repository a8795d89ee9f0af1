#include "engine/render/internal/frustum.h"

namespace eng::render {

Frustum::Frustum(const Mat4& m) {
  // Rows of the matrix combined pairwise give the planes (Gribb and Hartmann).
  Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (Vec4& p : planes_) {
    float len = glm::length(Vec3(p));
    if (len > 0) p /= len;
  }
}

bool Frustum::intersects_sphere(const Vec3& c, float r) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  return true;
}

}  // namespace eng::render
