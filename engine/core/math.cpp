/*
 * Interpolation, angle and rotation helpers on top of glm. Angles enter and leave in degrees and
 * become radians only at the glm and trigonometric calls. euler() and euler_angles() share one
 * rotation order, so a change to one must be mirrored in the other. Many helpers test for zero
 * lengths or equal ends first, because the division that follows would yield NaN or infinity.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace eng {

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float lerp_unclamped(float a, float b, float t) { return a + (b - a) * t; }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }

// Also works on a descending range: a = 10, b = 0, v = 2.5 gives -7.5 / -10 = 0.75.
float inverse_lerp(float a, float b, float v) {
  if (a == b) return 0.f;
  return clamp01((v - a) / (b - a));
}

float move_towards(float current, float target, float max_delta) {
  if (std::fabs(target - current) <= max_delta) return target;
  return current + (target > current ? max_delta : -max_delta);
}

Vec3 move_towards(const Vec3& current, const Vec3& target, float max_delta) {
  Vec3 d = target - current;
  float dist = glm::length(d);
  // The zero test matters when max_delta is negative: the first test then fails even at the
  // target, and d / dist would divide by zero.
  if (dist <= max_delta || dist == 0.f) return target;
  return current + d / dist * max_delta;
}

// Signed shortest turn, in (-180, 180]. From 350 to 10, fmod leaves -340 and adding 360 gives 20;
// an exact half turn comes out as +180.
float delta_angle(float from_deg, float to_deg) {
  float d = std::fmod(to_deg - from_deg, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d <= -180.f) d += 360.f;
  return d;
}

// The result is not wrapped: from 350 towards 10 with a step of 15 it returns 365. Only a target
// closer than the step is returned as given.
float move_towards_angle(float current_deg, float target_deg, float max_delta) {
  float d = delta_angle(current_deg, target_deg);
  if (-max_delta < d && d < max_delta) return target_deg;
  return move_towards(current_deg, current_deg + d, max_delta);
}

Quat look_rotation(const Vec3& forward, const Vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return kIdentity;
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight along up: pick any right vector perpendicular to forward.
    r = glm::cross(std::fabs(f.x) < 0.9f ? kRight : kForward, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quat euler(float x, float y, float z) {
  // Applied roll (Z), then pitch (X), then yaw (Y): q = Y * X * Z.
  Quat qy = glm::angleAxis(y * kDeg2Rad, kUp);
  Quat qx = glm::angleAxis(x * kDeg2Rad, kRight);
  Quat qz = glm::angleAxis(z * kDeg2Rad, kForward);
  return glm::normalize(qy * qx * qz);
}
Quat euler(const Vec3& d) { return euler(d.x, d.y, d.z); }

static float wrap360(float a) {
  a = std::fmod(a, 360.f);
  if (a < 0) a += 360.f;
  // Adding 360 to a tiny negative angle can round to 360 itself, so values this close to a full
  // turn become 0.
  if (a >= 360.f - 1e-4f) a = 0.f;
  return a;
}

Vec3 euler_angles(const Quat& q0) {
  Quat q = glm::normalize(q0);
  // Inverse of q = Y(yaw) * X(pitch) * Z(roll), from the rotation matrix.
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]; forward column = m[2], up column = m[1], right column = m[0]
  float sx = -m[2][1];  // -forward.y = sin(pitch)
  // Rounding can push the sine just past 1, where asin returns NaN.
  sx = std::clamp(sx, -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold roll into yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    // Near a pitch of 90 degrees, yaw and roll turn about the same axis and only their combination
    // can be recovered: euler(90, 30, 10) reads back as about (90, 20, 0).
    z = 0.f;
  }
  return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat angle_axis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, normalized(axis));
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, clamp01(t))); }

float angle_between(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped to measure the
  // shorter way round.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  d = std::min(d, 1.f);
  return 2.f * std::acos(d) * kRad2Deg;
}

float angle_between(const Vec3& a, const Vec3& b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-9f || lb < 1e-9f) return 0.f;
  float c = std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f);
  return std::acos(c) * kRad2Deg;
}

Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees) {
  float angle = angle_between(from, to);
  if (angle < 1e-5f) return to;
  // Turns the step into a slerp fraction: 30 degrees of a 90 degree gap is t = 1/3. Capping at 1
  // prevents overshoot.
  return slerp(from, to, std::min(1.f, max_degrees / angle));
}

Quat from_to_rotation(const Vec3& from, const Vec3& to) {
  return glm::rotation(normalized(from), normalized(to));
}

Vec3 inverse_transform_direction(const Quat& rotation, const Vec3& world_dir) {
  return glm::inverse(rotation) * world_dir;
}

float length(const Vec3& v) { return glm::length(v); }
float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
Vec3 normalized(const Vec3& v) {
  float l = glm::length(v);
  return l > 1e-9f ? v / l : Vec3(0.f);
}
float dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }
Vec3 cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }

}  // namespace eng
