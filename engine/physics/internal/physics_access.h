#pragma once
// What the physics module's parts need to know about each other's insides: how a Bullet
// collision object leads back to its collider, the collision groups, and a few private fields.
// Internal to the physics module.
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"

namespace eng::physics_detail {

// btCollisionObject::getUserIndex says what getUserPointer points at. getUserIndex2 holds the
// layer bits of the object(s) behind it, refreshed at every sync, so query filters need not chase
// pointers through thousands of scattered objects.
enum OwnerKind : int { kOwnerNone = 0, kOwnerBody = 1, kOwnerLone = 2, kOwnerLoneTrigger = 3 };

inline uint32_t layer_bits(const btCollisionObject& o) { return static_cast<uint32_t>(o.getUserIndex2()); }
inline void set_layer_bits(btCollisionObject& o, uint32_t bits) { o.setUserIndex2(static_cast<int>(bits)); }

// Broadphase groups. The masks say who may pair with whom: lone colliders (scenery, things moved
// by hand) and kinematic bodies never pair with each other, which keeps 2,000 static boxes and
// dozens of animated characters free of pointless narrowphase work.
inline constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
inline constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
inline constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
inline constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
inline constexpr int kMaskDynamic = btBroadphaseProxy::AllFilter;
inline constexpr int kMaskStatic = kGroupDynamic | kGroupTrigger;
inline constexpr int kMaskKinematic = kGroupDynamic | kGroupTrigger;
inline constexpr int kMaskTrigger = kGroupDynamic | kGroupStatic | kGroupKinematic;

struct Access {
  // The collider behind a collision object; `child` is the compound child index for a body.
  static Collider* collider_of(const btCollisionObject* o, int child) {
    if (!o) return nullptr;
    switch (o->getUserIndex()) {
      case kOwnerLone:
      case kOwnerLoneTrigger:
        return static_cast<Collider*>(o->getUserPointer());
      case kOwnerBody: {
        const auto& list = static_cast<RigidBody*>(o->getUserPointer())->colliders_;
        if (list.empty()) return nullptr;
        if (child >= 0 && child < static_cast<int>(list.size())) return list[child];
        return list.front();
      }
      default:
        return nullptr;
    }
  }
  static RigidBody* body_of(const btCollisionObject* o) {
    return o && o->getUserIndex() == kOwnerBody ? static_cast<RigidBody*>(o->getUserPointer()) : nullptr;
  }

  static btRigidBody* bullet_body(RigidBody& b) { return b.body_.get(); }
  static uint64_t id(const Collider& c) { return c.id_; }
  static bool trigger(const Collider& c) { return c.trigger_; }
  static bool registered(const Collider& c) { return c.registered_; }

  // Velocity of the material point `p` of the collider's body (zero for lone colliders). Before the
  // step is what an impact report wants; the step's result is what a parting report wants.
  static Vec3 point_velocity(const Collider& c, const Vec3& p, bool before_step) {
    const RigidBody* b = c.body_;
    if (!b || !b->in_world_) return Vec3(0.f);
    Vec3 com = b->world_center_of_mass();
    Vec3 v, w;
    if (b->effective_kinematic()) {
      v = b->kinematic_velocity();
      w = b->kinematic_angular_velocity();
    } else if (before_step) {
      v = b->pre_step_velocity_;
      w = b->pre_step_angular_;
    } else {
      v = to_vec(b->body_->getLinearVelocity());
      w = to_vec(b->body_->getAngularVelocity());
    }
    return v + glm::cross(w, p - com);
  }
};

}  // namespace eng::physics_detail
