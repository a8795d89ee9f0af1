#pragma once
// Colliders: the shapes physics sees. A collider on an object with a RigidBody, or below one (with
// no nearer body in between), is part of that body; any other collider stands alone and follows
// its object's transform (static scenery, or things the game moves by hand such as bullets).
//
//   BoxCollider      size (full extents)
//   SphereCollider   radius
//   CapsuleCollider  radius, height (total, caps included), direction (0 = X, 1 = Y, 2 = Z)
//   MeshCollider     vertices, triangles (or convex, for bodies)        - mesh_colliders.h
//   HeightFieldCollider  heights on a grid                              - mesh_colliders.h
//
// Every collider has a centre offset (in its object's axes), a trigger flag, friction and
// restitution. Sizes are multiplied by the object's world scale when the shape is built (on
// enable, or on refresh() after changing a size at run time).
//
// A trigger collider does not push anything; it reports on_trigger_enter/exit when another
// collider starts or stops overlapping it, whether that one is driven by a body or only moved
// through its transform. Triggers are not hit by ray casts unless the query asks for them.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"

class btCollisionShape;
class btCollisionObject;

namespace eng {

class RigidBody;
class PhysicsSystem;
namespace physics_detail {
struct Access;
}

class Collider : public Component {
  ENGINE_COMPONENT(Collider)
 public:
  Collider();
  ~Collider() override;

  Vec3 center{0.f};
  bool is_trigger = false;
  // Bullet multiplies the two sides' values when they touch. A body uses its first collider's.
  float friction = 0.6f;
  float restitution = 0.f;
  // Resistance to rolling and spinning in place (a length, in units). A little keeps round shapes
  // from rolling on for ever on Bullet's contact points, and lets ragdolls come to rest.
  float rolling_friction = 0.002f;
  // When moved by its transform, the path since the last step is swept into trigger volumes, so a
  // fast bullet cannot skip over one between two steps.
  bool continuous = true;

  static void describe(TypeBuilder<Collider>& t);

  // The body this collider is part of (null for a lone collider and for triggers).
  RigidBody* attached_body() const { return body_; }
  // The body events are also reported to: the attached body, or for a trigger the nearest body
  // at or above its object.
  RigidBody* reporting_body() const;
  // Present in the physics world now (enabled colliders enter at the next step or query).
  bool in_world() const;
  // Rebuilds the shape after a size, centre or scale change at run time.
  void refresh();

  void on_enable() override;
  void on_disable() override;

 protected:
  // The Bullet shape in the collider's own axes with sizes multiplied by `scale` (the object's
  // world scale, made positive). Null when the fields describe no usable shape (say why in the log).
  virtual std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) = 0;
  // Where the Bullet shape's origin sits relative to the centre, in the object's axes.
  virtual Vec3 shape_origin(const Vec3& scale) const { return Vec3(0.f); }
  // Concave shapes (triangle meshes, height fields) cannot move as dynamic bodies.
  virtual bool concave() const { return false; }

 private:
  friend class PhysicsSystem;
  friend class RigidBody;
  friend struct physics_detail::Access;

  enum class Home { None, Lone, Body, Waiting };

  bool build_shape();

  uint64_t id_;                                // stable identity for contact pairs
  PhysicsSystem* system_ = nullptr;
  bool pending_ = false;                       // enabled, waiting to be built
  bool registered_ = false;                    // built and known to the system
  bool trigger_ = false;                       // is_trigger as it was when the shape was built
  Home home_ = Home::None;
  std::unique_ptr<btCollisionShape> shape_;
  Vec3 offset_{0.f};                           // shape origin in the object's (unscaled) axes
  std::unique_ptr<btCollisionObject> lone_;    // own collision object when not part of a body
  size_t lone_slot_ = 0;
  RigidBody* body_ = nullptr;
  int child_index_ = -1;                       // index in the body's compound shape
  Vec3 synced_position_{0.f};                  // pose of the object last given to Bullet
  Quat synced_rotation_{1.f, 0.f, 0.f, 0.f};
  int synced_layer_ = 0;                       // layer last given to the collision object
  bool placed_ = false;                        // synced at least once by a step: sweeps may start
};

class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider)
 public:
  Vec3 size{1.f, 1.f, 1.f};
  static void describe(TypeBuilder<BoxCollider>& t);

 protected:
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) override;
};

class SphereCollider : public Collider {
  ENGINE_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  static void describe(TypeBuilder<SphereCollider>& t);

 protected:
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) override;
};

class CapsuleCollider : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.f;  // end to end, caps included
  int direction = 1;   // axis: 0 = X, 1 = Y, 2 = Z
  static void describe(TypeBuilder<CapsuleCollider>& t);

 protected:
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) override;
};

}  // namespace eng
