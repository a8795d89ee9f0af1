/*
 * Drives one Bullet rigid body from a component's settings, its colliders and its object's pose.
 * Enabling only queues the component with the physics system; rebuild() makes the shape, mass
 * properties and pose, and apply_motion_type() records in applied_ what Bullet was given.
 * reconcile() compares the public fields with that record and picks an update to match. Dynamic
 * bodies keep their motion in Bullet, while kinematic ones derive velocity from sampled poses.
 * Velocity setters and forces flush a pending build first, so a call right after enabling can
 * reach a built body.
 */
#include "engine/physics/rigid_body.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/internal/physics_access.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/raycast.h"

namespace eng {

using namespace physics_detail;

namespace {
// Bullet treats a mass of zero as static, so a dynamic body is given at least this much.
constexpr float kMinMass = 1e-3f;
// Compounds this small are cheaper to walk than to keep a tree for.
constexpr size_t kCompoundTreeFrom = 5;
}  // namespace

// Defined here because the header only forward-declares the Bullet types that its unique_ptr
// members must be able to delete.
RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
  t.field("mass", &RigidBody::mass);
  t.field("is_kinematic", &RigidBody::is_kinematic);
  t.field("use_gravity", &RigidBody::use_gravity);
  t.field("drag", &RigidBody::drag);
  t.field("angular_drag", &RigidBody::angular_drag);
  t.field("freeze_rotation", &RigidBody::freeze_rotation);
}
ENGINE_REGISTER(RigidBody)

void RigidBody::on_enable() {
  system_ = &PhysicsSystem::of(world());
  system_->queue(*this);
}

void RigidBody::on_disable() {
  if (system_) system_->withdraw(*this);
}

void RigidBody::on_destroy() {
  if (system_) system_->forget_joints_of(*this);
}

// ---- shape and mass ----

void RigidBody::rebuild() {
  // The Bullet body is made once and kept through later rebuilds. The mass of 1 given here is
  // overwritten by apply_motion_type() below.
  if (!body_) {
    compound_ = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, compound_.get());
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserIndex(kOwnerBody);
    body_->setUserPointer(this);
  }
  // A fresh compound each time: children are few and this keeps child index == collider index.
  auto compound = std::make_unique<btCompoundShape>(colliders_.size() >= kCompoundTreeFrom,
                                                    static_cast<int>(colliders_.size()));
  // Collider poses come in world axes; this brings them into the object's axes.
  Pose inverse_object = inverse(pose_of(object()));
  has_concave_ = false;
  std::vector<btScalar> masses;
  float total_volume = 0;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i];
    c->child_index_ = static_cast<int>(i);
    Pose collider = pose_of(c->object());
    Pose shape{collider.position + collider.rotation * c->offset_, collider.rotation};
    compound->addChildShape(to_bt(inverse_object * shape), c->shape_.get());
    has_concave_ = has_concave_ || c->concave();
    btVector3 lo, hi;
    // The volume is that of the shape's bounding box. The floor keeps total_volume, a divisor
    // below, above zero even for flat shapes.
    c->shape_->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 d = hi - lo;
    float volume = std::max(d.x() * d.y() * d.z(), 1e-9f);
    masses.push_back(volume);
    total_volume += volume;
  }

  if (has_concave_ && !is_kinematic && !warned_concave_) {
    warned_concave_ = true;
    log::warn("body on '" + object().path() + "' has a mesh or height-field collider and stays kinematic");
  }
  // Centre of mass and principal axes, from the children sharing the mass by volume. Concave
  // children have no inertia in Bullet; such bodies are kinematic anyway.
  float m = std::max(mass, kMinMass);
  btTransform principal = btTransform::getIdentity();
  btVector3 inertia(m * 0.4f, m * 0.4f, m * 0.4f);
  if (!colliders_.empty() && !has_concave_) {
    // The list holds volumes until here. With a mass of 8 and volumes 1 and 3, the children get 8
    // * 1 / 4 = 2 and 8 * 3 / 4 = 6.
    for (auto& share : masses) share = m * share / total_volume;
    compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    // Bullet takes a body's origin as its centre of mass and its axes as the principal ones, so
    // the children are shifted the opposite way. set_world_pose() applies the principal transform
    // again, which leaves the shapes where the colliders are. Bounds are recomputed once after the
    // loop, not per child.
    btTransform to_principal = principal.inverse();
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      compound->updateChildTransform(i, to_principal * compound->getChildTransform(i), false);
    compound->recalculateLocalAabb();
  }
  principal_position_ = to_vec(principal.getOrigin());
  principal_rotation_ = glm::normalize(to_quat(principal.getRotation()));
  inertia_ = glm::max(to_vec(inertia), Vec3(1e-6f));

  // One shape sitting right on the centre of mass (a ragdoll bone, say) needs no compound around it;
  // Bullet's compound algorithms cost a good share of a step full of bones.
  btCollisionShape* shape = compound.get();
  if (compound->getNumChildShapes() == 1) {
    const btTransform& child = compound->getChildTransform(0);
    // A quaternion and its negative are the same rotation, so w near 1 or -1 both mean unturned.
    if (child.getOrigin().length2() < 1e-10f && std::fabs(child.getRotation().getW()) > 1.f - 1e-7f)
      shape = compound->getChildShape(0);
  }
  // The body must point at the new shape before the assignment below frees the old compound.
  body_->setCollisionShape(shape);
  compound_ = std::move(compound);
  if (!colliders_.empty()) {
    // Bullet keeps these per body, so the first collider's surface values count for the whole
    // compound.
    body_->setFriction(colliders_.front()->friction);
    body_->setRestitution(colliders_.front()->restitution);
    body_->setRollingFriction(colliders_.front()->rolling_friction);
    body_->setSpinningFriction(colliders_.front()->rolling_friction);
  }
  // The motion type reads has_concave_ and inertia_, and the pose reads the principal transform,
  // so these calls come after all of them are worked out.
  apply_motion_type();
  set_world_pose_from_object(true);
  refresh_layer_bits();
}

void RigidBody::apply_motion_type() {
  if (!body_) return;
  // The raw mass and drag are recorded, not the clamped ones. reconcile() compares raw values, so
  // a mass of 0 does not look changed at every call.
  applied_.kinematic = is_kinematic || has_concave_;
  applied_.mass = mass;
  applied_.gravity = use_gravity;
  applied_.drag = drag;
  applied_.angular_drag = angular_drag;
  applied_.freeze = freeze_rotation;
  if (applied_.kinematic) {
    body_->setMassProps(0.f, btVector3(0, 0, 0));
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // Animated bodies move every frame; never let Bullet put them to sleep.
    body_->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    float m = std::max(mass, kMinMass);
    body_->setMassProps(m, to_bt(inertia_));
    body_->setCollisionFlags(body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                            btCollisionObject::CF_STATIC_OBJECT));
    // Plain setActivationState does not leave DISABLE_DEACTIVATION, which a formerly kinematic
    // body still has, so the state is forced.
    body_->forceActivationState(ACTIVE_TAG);
    body_->setDeactivationTime(0);
  }
  // setMassProps changes only the local inertia; this refreshes the world-axis one from the
  // current rotation.
  body_->updateInertiaTensor();
  int flags = body_->getFlags();
  // This must follow setMassProps, since Bullet turns the acceleration into a force with the
  // current mass. The flag keeps the world from putting its own gravity on a body that opted out.
  if (use_gravity) {
    body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(to_bt(system_ ? system_->gravity() : Vec3(0.f, -9.81f, 0.f)));
  } else {
    body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
  body_->setDamping(std::clamp(drag, 0.f, 1.f), std::clamp(angular_drag, 0.f, 1.f));
  body_->setAngularFactor(freeze_rotation ? 0.f : 1.f);
}

// Joins the layers of the colliders into one mask: layers 0 and 3 give 1 | 8 = 9. body_ must exist
// by now.
void RigidBody::refresh_layer_bits() {
  uint32_t bits = 0;
  for (const Collider* c : colliders_) bits |= layer_bit(c->object().layer());
  if (bits != layer_bits(*body_)) set_layer_bits(*body_, bits);
}

void RigidBody::set_world_pose_from_object(bool teleport) {
  Pose p = pose_of(object());
  set_world_pose(p.position, p.rotation, teleport);
}

// Takes the object's pose and gives Bullet the body's, which sits at the centre of mass on the
// principal axes. A teleport also moves the interpolation pose, so the jump is not taken for
// motion.
void RigidBody::set_world_pose(const Vec3& position, const Quat& rotation, bool teleport) {
  btTransform t = to_bt(Pose{position, rotation} * Pose{principal_position_, principal_rotation_});
  body_->setWorldTransform(t);
  if (teleport) body_->setInterpolationWorldTransform(t);
  synced_position_ = position;
  synced_rotation_ = rotation;
}

// Keeps the last two distinct poses and the time between them. A centre at x = 0 at 1.00 s, then x
// = 0.1 at 1.02 s, gives sample_dt_ = 0.02 and a velocity of 0.1 / 0.02 = 5. The first sample has
// nothing to compare with, so velocity starts at zero.
void RigidBody::sample_motion(const Vec3& position, const Quat& rotation, double stamp, float fallback_dt) {
  Vec3 centre = position + rotation * principal_position_;
  if (!sampled_) {
    sampled_ = true;
    previous_ = latest_ = {centre, rotation, stamp};
    sample_dt_ = 0;
    return;
  }
  if (centre == latest_.centre && rotation == latest_.rotation) {
    // Still since the last sample, and time has passed: it is at rest.
    if (stamp - latest_.stamp > 1e-6) {
      // Moving the stamp forward times the next move from the last moment of rest, not from when
      // the rest began. Under an unchanged stamp nothing is altered, so a repeated call keeps the
      // velocity.
      latest_.stamp = stamp;
      previous_ = latest_;
      sample_dt_ = 0;
    }
    return;
  }
  double dt = stamp - latest_.stamp;
  // Two poses under one stamp: moved twice within a frame (see PhysicsSystem::sync_body).
  if (dt <= 1e-6) dt = fallback_dt;
  previous_ = latest_;
  latest_ = {centre, rotation, stamp};
  sample_dt_ = static_cast<float>(dt);
}

// This is the speed of the centre of mass, not of the object's origin, to agree with what Bullet
// reports for dynamic bodies.
Vec3 RigidBody::kinematic_velocity() const {
  return sample_dt_ > 0 ? (latest_.centre - previous_.centre) / sample_dt_ : Vec3(0.f);
}

Vec3 RigidBody::kinematic_angular_velocity() const {
  if (sample_dt_ <= 0) return Vec3(0.f);
  Quat d = glm::normalize(latest_.rotation * glm::inverse(previous_.rotation));
  // Both signs stand for the same rotation. A positive w picks the shorter way round, so 350
  // degrees counts as 10 the other way.
  if (d.w < 0) d = -d;
  Vec3 axis(d.x, d.y, d.z);
  float s = glm::length(axis);
  if (s < 1e-7f) return Vec3(0.f);
  return axis / s * (2.f * std::atan2(s, d.w) / sample_dt_);
}

void RigidBody::refresh_shape() {
  if (system_ && in_world_) system_->reinsert_body(*this);
}

// ---- settings ----

void RigidBody::set_kinematic(bool kinematic) {
  is_kinematic = kinematic;
  reconcile();
}

void RigidBody::set_use_gravity(bool on) {
  use_gravity = on;
  reconcile();
}

void RigidBody::set_mass(float m) {
  mass = m;
  reconcile();
}

void RigidBody::set_drag(float linear, float angular) {
  drag = linear;
  angular_drag = angular;
  reconcile();
}

void RigidBody::reconcile() {
  if (!system_ || !in_world_) return;  // a body not built yet reads its fields when it is
  // has_concave_ counts here too; otherwise a mesh body with is_kinematic off would be switched
  // again at every call.
  if ((is_kinematic || has_concave_) != applied_.kinematic) {
    switch_motion_type();
  } else if (mass != applied_.mass) {
    // rebuild() derives inertia_ from the mass, so a new mass needs more than apply_motion_type().
    // The velocities are read before the reinsert and put back after it; a kinematic body gets its
    // own from the samples.
    Vec3 v = velocity(), w = angular_velocity();
    system_->reinsert_body(*this);
    if (!applied_.kinematic) {
      body_->setLinearVelocity(to_bt(v));
      body_->setAngularVelocity(to_bt(w));
    }
  } else if (use_gravity != applied_.gravity || drag != applied_.drag || angular_drag != applied_.angular_drag ||
             freeze_rotation != applied_.freeze) {
    apply_motion_type();
    // A sleeping body would otherwise not respond to the new settings until something woke it.
    body_->activate(true);
  }
}

// Called when the wanted type differs from the applied one, so applied_.kinematic tells which type
// is being left.
void RigidBody::switch_motion_type() {
  if (applied_.kinematic) {
    // Let go with the motion the animation gave it.
    system_->sync_body(*this);
    // Both are read before the reinsert, while the samples still describe the kinematic motion.
    Vec3 v = kinematic_velocity(), w = kinematic_angular_velocity();
    system_->reinsert_body(*this);
    body_->setLinearVelocity(to_bt(v));
    body_->setAngularVelocity(to_bt(freeze_rotation ? Vec3(0.f) : w));
    body_->activate(true);
  } else {
    system_->reinsert_body(*this);
    // The next sample starts afresh, so poses from an earlier kinematic spell do not enter the
    // velocity.
    sampled_ = false;
  }
}

// ---- motion ----

Vec3 RigidBody::velocity() const {
  if (!in_world_) return pending_velocity_;
  if (effective_kinematic()) return kinematic_velocity();
  return to_vec(body_->getLinearVelocity());
}

void RigidBody::set_velocity(const Vec3& v) {
  // A queued body is built now so that the velocity can go to Bullet; one out of the world stores
  // it. A kinematic body ignores the call, because its velocity comes from its object's movement.
  if (pending_) system_->flush_pending();
  if (!in_world_) {
    pending_velocity_ = v;
  } else if (!effective_kinematic()) {
    body_->setLinearVelocity(to_bt(v));
    body_->activate(true);
  }
}

Vec3 RigidBody::angular_velocity() const {
  if (!in_world_) return pending_angular_;
  if (effective_kinematic()) return kinematic_angular_velocity();
  return to_vec(body_->getAngularVelocity());
}

void RigidBody::set_angular_velocity(const Vec3& w) {
  if (pending_) system_->flush_pending();
  if (!in_world_) {
    pending_angular_ = w;
  } else if (!effective_kinematic()) {
    body_->setAngularVelocity(to_bt(w));
    body_->activate(true);
  }
}

Vec3 RigidBody::world_center_of_mass() const {
  if (in_world_) return to_vec(body_->getCenterOfMassPosition());
  // Before the first build principal_position_ is zero, so this gives the object's own position.
  return object().position() + object().rotation() * principal_position_;
}

bool RigidBody::is_sleeping() const {
  return in_world_ && !effective_kinematic() && body_->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::wake_up() {
  if (in_world_) body_->activate(true);
}

// ---- forces ----

void RigidBody::add_force(const Vec3& force, ForceMode mode) {
  if (pending_) system_->flush_pending();
  if (!in_world_ || effective_kinematic()) return;
  body_->activate(true);
  // The same floor as in apply_motion_type(), so the mass cancels in Bullet's division. With mass
  // 3, an Acceleration of 2 becomes a force of 6, and 6 / 3 is 2 again.
  float m = std::max(mass, kMinMass);
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(to_bt(force)); break;
    case ForceMode::Acceleration: body_->applyCentralForce(to_bt(force * m)); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(to_bt(force)); break;
    case ForceMode::VelocityChange: body_->applyCentralImpulse(to_bt(force * m)); break;
  }
}

void RigidBody::add_relative_force(const Vec3& local_force, ForceMode mode) {
  // The object's rotation is used because the body's own axes may be turned by the principal
  // rotation.
  add_force(object().rotation() * local_force, mode);
}

void RigidBody::add_torque(const Vec3& torque, ForceMode mode) {
  if (pending_) system_->flush_pending();
  if (!in_world_ || effective_kinematic()) return;
  body_->activate(true);
  // Modes that ignore the mass scale by the inertia about the body's own axes.
  auto times_inertia = [this](const Vec3& t) {
    // Inertia is a plain per-axis factor only in the body's frame, so the vector is turned into
    // that frame, scaled and turned back. The transpose of a rotation matrix is its inverse.
    const btMatrix3x3& r = body_->getWorldTransform().getBasis();
    btVector3 local = r.transpose() * to_bt(t);
    return r * (local * to_bt(inertia_));
  };
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(to_bt(torque)); break;
    case ForceMode::Acceleration: body_->applyTorque(times_inertia(torque)); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(to_bt(torque)); break;
    case ForceMode::VelocityChange: body_->applyTorqueImpulse(times_inertia(torque)); break;
  }
}

void RigidBody::add_relative_torque(const Vec3& local_torque, ForceMode mode) {
  add_torque(object().rotation() * local_torque, mode);
}

void RigidBody::add_force_at_position(const Vec3& force, const Vec3& point, ForceMode mode) {
  if (pending_) system_->flush_pending();
  if (!in_world_ || effective_kinematic()) return;
  body_->activate(true);
  float m = std::max(mass, kMinMass);
  // Bullet wants the arm from the centre of mass. The modes that ignore mass cancel it only in the
  // straight motion; the spin still depends on the inertia.
  btVector3 rel = to_bt(point - world_center_of_mass());
  switch (mode) {
    case ForceMode::Force: body_->applyForce(to_bt(force), rel); break;
    case ForceMode::Acceleration: body_->applyForce(to_bt(force * m), rel); break;
    case ForceMode::Impulse: body_->applyImpulse(to_bt(force), rel); break;
    case ForceMode::VelocityChange: body_->applyImpulse(to_bt(force * m), rel); break;
  }
}

void RigidBody::add_explosion_force(float force, const Vec3& centre, float radius, float upwards, ForceMode mode) {
  if (pending_) system_->flush_pending();
  if (!in_world_ || effective_kinematic()) return;
  Vec3 com = world_center_of_mass();
  float dist = glm::length(com - centre);
  if (radius > 0 && dist > radius) return;
  // With force 100 and radius 10, a body 4 away gets 100 * (1 - 0.4) = 60.
  float strength = radius > 0 ? force * (1.f - dist / radius) : force;
  // Only the direction uses the lowered centre; the fall-off uses the true one. With upwards = 2,
  // a body level with the blast and 2 away is pushed at 45 degrees.
  Vec3 dir = com - (centre - Vec3(0.f, upwards, 0.f));
  float len = glm::length(dir);
  dir = len > 1e-6f ? dir / len : kUp;
  add_force(dir * strength, mode);
}

}  // namespace eng
