/*
 * Turns collider fields into Bullet shapes and passes enabling, disabling and refreshing on to the
 * physics system. Enabling only queues a collider; its shape comes from `build_shape`, which hands
 * the object's world scale, made positive, to the `make_shape` of the concrete type. Sizes are
 * therefore fixed into the shape when it is built, and later field changes need a `refresh`.
 */
#include "engine/physics/colliders.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/internal/physics_access.h"
#include "engine/physics/physics_system.h"

namespace eng {

using physics_detail::to_bt;

namespace {
// Smallest half extent or radius, so a size of zero still gives a shape with some thickness.
constexpr float kMinSize = 1e-3f;
// Bullet's default collision margin; boxes thinner than twice this get a smaller one.
constexpr float kBoxMargin = 0.04f;
}  // namespace

Collider::Collider() = default;
// Defined here because the header only forward-declares the Bullet types that the unique pointers
// delete.
Collider::~Collider() = default;

void Collider::describe(TypeBuilder<Collider>& t) {
  t.field("center", &Collider::center);
  t.field("is_trigger", &Collider::is_trigger);
  t.field("friction", &Collider::friction);
  t.field("restitution", &Collider::restitution);
  t.field("rolling_friction", &Collider::rolling_friction);
  t.field("continuous", &Collider::continuous);
}
ENGINE_REGISTER(Collider)

void Collider::on_enable() {
  system_ = &PhysicsSystem::of(world());
  system_->queue(*this);
}

void Collider::on_disable() {
  // The system is unset if the collider was never enabled.
  if (system_) system_->withdraw(*this);
}

void Collider::refresh() {
  // A collider still waiting is built from its fields when it joins.
  if (registered_ && system_) system_->refresh_collider(*this);
}

// A collider in the `Waiting` state does not count as present.
bool Collider::in_world() const { return home_ == Home::Lone || home_ == Home::Body; }

RigidBody* Collider::reporting_body() const {
  if (body_) return body_;
  // `trigger_` is the flag as it was when the shape was built, so a later change of `is_trigger`
  // does not count here yet.
  if (!registered_ || !trigger_) return nullptr;
  // Starts at the collider's own object and climbs, so the nearest body wins. A body that is not
  // in the world is passed over and the search goes on above it.
  for (const Object* o = &object(); o; o = o->parent())
    if (RigidBody* b = o->get_component<RigidBody>(); b && b->in_world()) return b;
  return nullptr;
}

bool Collider::build_shape() {
  // Dropped first, so a failed build leaves no shape instead of an outdated one.
  shape_.reset();
  // A mirrored object counts by size alone: a scale of -2 is taken as 2.
  Vec3 s = glm::abs(object().lossy_scale());
  shape_ = make_shape(s);
  if (!shape_) return false;
  // The centre scales with the object: (0, 1, 0) at scale (1, 2, 1) gives (0, 2, 0) before the
  // shape's own origin is added.
  offset_ = center * s + shape_origin(s);
  return true;
}

// ---- primitives ----

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  t.base<Collider>();
  t.field("size", &BoxCollider::size);
}
ENGINE_REGISTER(BoxCollider)

std::unique_ptr<btCollisionShape> BoxCollider::make_shape(const Vec3& scale) {
  Vec3 half = glm::max(glm::abs(size) * scale * 0.5f, Vec3(kMinSize));
  auto box = std::make_unique<btBoxShape>(to_bt(half));
  float thinnest = std::min({half.x, half.y, half.z});
  // Keeps the margin smaller than the box: a thinnest half extent of 0.05 is below 0.08 and gets a
  // margin of 0.025.
  if (thinnest < 2 * kBoxMargin) box->setMargin(thinnest * 0.5f);
  return box;
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
  t.base<Collider>();
  t.field("radius", &SphereCollider::radius);
}
ENGINE_REGISTER(SphereCollider)

std::unique_ptr<btCollisionShape> SphereCollider::make_shape(const Vec3& scale) {
  // A sphere cannot stretch, so the largest axis scale counts: radius 0.5 at scale (1, 3, 2)
  // becomes 1.5.
  float r = std::max(std::fabs(radius) * std::max({scale.x, scale.y, scale.z}), kMinSize);
  return std::make_unique<btSphereShape>(r);
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
  t.base<Collider>();
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height);
  t.field("direction", &CapsuleCollider::direction);
}
ENGINE_REGISTER(CapsuleCollider)

std::unique_ptr<btCollisionShape> CapsuleCollider::make_shape(const Vec3& scale) {
  int axis = std::clamp(direction, 0, 2);
  // The two axes other than the capsule's own: for axis 1 these are 2 and 0. The larger scale sets
  // the radius.
  float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  float r = std::max(std::fabs(radius) * across, kMinSize);
  // Bullet wants the length between the cap centres, not the total: height 2 with radius 0.5
  // leaves 1. A height shorter than both caps gives 0, which is a sphere.
  float cylinder = std::max(std::fabs(height) * scale[axis] - 2 * r, 0.f);
  switch (axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default: return std::make_unique<btCapsuleShape>(r, cylinder);
  }
}

}  // namespace eng
