#pragma once
// Vector and rotation types plus the few helpers game code leans on. Rotations are quaternions;
// Euler angles are in degrees, applied Z then X then Y (roll, pitch, yaw) like most shooter code
// expects: yaw about +Y, pitch about +X, roll about +Z. Forward is +Z, up is +Y, right is +X.
#define GLM_FORCE_RADIANS
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};
inline const Quat kIdentity{1, 0, 0, 0};

float lerp(float a, float b, float t);  // t clamped to [0, 1]
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
float lerp_unclamped(float a, float b, float t);
float inverse_lerp(float a, float b, float v);
float clamp01(float v);
float move_towards(float current, float target, float max_delta);
Vec3 move_towards(const Vec3& current, const Vec3& target, float max_delta);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float delta_angle(float from_deg, float to_deg);
float move_towards_angle(float current_deg, float target_deg, float max_delta);

// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat look_rotation(const Vec3& forward, const Vec3& up = kUp);
Quat euler(const Vec3& degrees);
Quat euler(float x_deg, float y_deg, float z_deg);
// Euler angles in degrees, each in [0, 360).
Vec3 euler_angles(const Quat& q);
Quat angle_axis(float degrees, const Vec3& axis);
Quat slerp(const Quat& a, const Quat& b, float t);  // t clamped
Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees);
float angle_between(const Quat& a, const Quat& b);  // degrees
float angle_between(const Vec3& a, const Vec3& b);  // degrees
Quat from_to_rotation(const Vec3& from, const Vec3& to);

// Inverse-transform a direction by a rotation (world to local, ignoring scale and position).
Vec3 inverse_transform_direction(const Quat& rotation, const Vec3& world_dir);

float length(const Vec3& v);
float distance(const Vec3& a, const Vec3& b);
Vec3 normalized(const Vec3& v);  // zero stays zero
float dot(const Vec3& a, const Vec3& b);
Vec3 cross(const Vec3& a, const Vec3& b);

}  // namespace eng
