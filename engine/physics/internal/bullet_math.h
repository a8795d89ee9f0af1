#pragma once
// Conversions between the engine's vector types and Bullet's, and the rigid pose (position and
// rotation, no scale) that physics works with. Internal to the physics module.
#include <LinearMath/btTransform.h>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng::physics_detail {

inline btVector3 to_bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion to_bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 to_vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat to_quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct Pose {
  Vec3 position{0.f};
  Quat rotation{1.f, 0.f, 0.f, 0.f};
  bool operator==(const Pose& o) const { return position == o.position && rotation == o.rotation; }
};

// World pose of an object, composed up the parent chain without 4x4 matrices: physics checks
// thousands of static colliders for moves every step. The same point as Object::position() up to
// rounding; physics only ever compares it with itself.
inline Pose pose_of(const Object& o) {
  Vec3 p = o.local_position();
  Quat q = o.local_rotation();
  for (const Object* a = o.parent(); a; a = a->parent()) {
    p = a->local_position() + a->local_rotation() * (a->local_scale() * p);
    q = a->local_rotation() * q;
  }
  return {p, q};
}
inline btTransform to_bt(const Pose& p) { return btTransform(to_bt(p.rotation), to_bt(p.position)); }
inline Pose to_pose(const btTransform& t) { return {to_vec(t.getOrigin()), glm::normalize(to_quat(t.getRotation()))}; }

inline Pose operator*(const Pose& a, const Pose& b) {
  return {a.position + a.rotation * b.position, glm::normalize(a.rotation * b.rotation)};
}
inline Pose inverse(const Pose& p) {
  Quat inv = glm::inverse(p.rotation);
  return {inv * -p.position, inv};
}

}  // namespace eng::physics_detail
