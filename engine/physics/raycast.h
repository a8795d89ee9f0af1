#pragma once
// What a ray cast reports. Queries themselves are PhysicsSystem::raycast, raycast_all and
// overlap_sphere (physics_system.h).
#include <cstdint>
#include <limits>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class Object;
class Collider;
class RigidBody;

// Mask bit i selects objects on layer i (0..31).
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr uint32_t layer_bit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }

// Rays are cut at this length when asked for an unlimited one.
inline constexpr float kUnlimitedRay = 1.0e6f;

enum class QueryTriggers { Ignore, Hit };

struct RayHit {
  Vec3 point{0.f};
  Vec3 normal{0.f, 1.f, 0.f};
  float distance = 0.f;
  Object* collider_object = nullptr;  // the object whose collider was hit (valid during the call)
  Ref<Object> object;                 // the same object, as a handle that may be kept
  Collider* collider = nullptr;
  RigidBody* body = nullptr;          // the body that collider belongs to, if any
};

}  // namespace eng
