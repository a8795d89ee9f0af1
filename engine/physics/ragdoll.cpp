/*
 * Reads ragdoll joints from scene files and switches a character's bones between following the
 * animation and moving as linked dynamic bodies. limp_ holds the current mode: go_limp(), and
 * on_enable() when it finds limp_ set, both end in build_joints(), which gathers child and parent
 * pairs and then makes a Bullet constraint for each pair whose bodies are in the world. built_
 * owns those constraints while PhysicsSystem works with them by reference, so remove_joints()
 * takes them out there before freeing them.
 */
#include "engine/physics/ragdoll.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/internal/physics_access.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"

namespace eng {

using namespace physics_detail;

// ---- joint descriptions in scene files ----

void read_field(const Json& j, RagdollJoint& v, LoadContext& c) {
  if (!j.is_object()) c.fail("a ragdoll joint must be an object, got " + std::string(j.type_name()));
  // Starts from the defaults, so a key left out of the file gets its default even when v held
  // another joint before.
  v = RagdollJoint{};
  for (const auto& [key, value] : j.items()) {
    if (key == "bone") read_field(value, v.bone, c);
    else if (key == "parent") read_field(value, v.parent, c);
    else if (key == "type") {
      std::string type;
      read_field(value, type, c);
      if (type == "cone") v.type = RagdollJointType::Cone;
      else if (type == "hinge") v.type = RagdollJointType::Hinge;
      else c.fail("ragdoll joint type must be \"cone\" or \"hinge\", got \"" + type + "\"");
    } else if (key == "swing1") read_field(value, v.swing1, c);
    else if (key == "swing2") read_field(value, v.swing2, c);
    else if (key == "twist") read_field(value, v.twist, c);
    else if (key == "axis") read_field(value, v.axis, c);
    else if (key == "low") read_field(value, v.low, c);
    else if (key == "high") read_field(value, v.high, c);
    else c.fail("unknown ragdoll joint key \"" + key + "\"");
  }
  // Checked after the loop because keys may come in any order; the bone goes first since the later
  // messages name the joint by it.
  if (v.bone.empty()) c.fail("a ragdoll joint needs a \"bone\" path");
  if (v.parent.empty()) c.fail("ragdoll joint '" + v.bone + "' needs a \"parent\" path");
  for (float a : {v.swing1, v.swing2, v.twist})
    if (a < 0 || a > 180) c.fail("ragdoll joint '" + v.bone + "': cone angles must lie in [0, 180] degrees");
  if (v.low > v.high) c.fail("ragdoll joint '" + v.bone + "': hinge \"low\" is above \"high\"");
  // Any other length will do, as build_joints() normalises the axis: [0, 0, 2] works like [0, 0,
  // 1].
  if (glm::length(v.axis) < 1e-6f) c.fail("ragdoll joint '" + v.bone + "': hinge axis is zero");
}

std::string field_text(const RagdollJoint& v) {
  return "{" + v.bone + " <- " + v.parent + (v.type == RagdollJointType::Hinge ? ", hinge}" : ", cone}");
}

// ---- the component ----

struct Ragdoll::Built {
  std::unique_ptr<btTypedConstraint> constraint;
};

// Defined here because destroying the vector of unique_ptr<Built> needs the complete Built, which
// the header only declares.
Ragdoll::Ragdoll() = default;
Ragdoll::~Ragdoll() = default;

void Ragdoll::describe(TypeBuilder<Ragdoll>& t) {
  t.field("joints", &Ragdoll::joints);
  t.field("default_swing", &Ragdoll::default_swing);
  t.field("default_twist", &Ragdoll::default_twist);
  t.op("go_limp", &Ragdoll::go_limp);
  t.op("go_kinematic", &Ragdoll::go_kinematic);
}
ENGINE_REGISTER(Ragdoll)

std::vector<RigidBody*> Ragdoll::bones() const {
  std::vector<RigidBody*> out;
  object().visit([&](Object& o) {
    if (!o.active_in_hierarchy()) return;
    RigidBody* b = o.get_component<RigidBody>();
    if (b && o.get_component<Collider>()) out.push_back(b);
  });
  return out;
}

void Ragdoll::on_enable() {
  // on_disable() leaves limp_ as it was, so a ragdoll disabled while limp gets its joints back
  // here instead of turning kinematic.
  if (limp_) {
    build_joints();
    return;
  }
  // Bones that are not enabled yet take the setting when they are.
  for (RigidBody* b : bones()) b->set_kinematic(true);
}

void Ragdoll::on_disable() { remove_joints(); }

void Ragdoll::go_limp() {
  if (limp_) return;
  limp_ = true;
  // Parents first, so each bone lets go from where its object stands this frame.
  for (RigidBody* b : bones()) b->set_kinematic(false);
  build_joints();
}

void Ragdoll::go_kinematic() {
  if (!limp_) return;
  limp_ = false;
  remove_joints();
  for (RigidBody* b : bones()) b->set_kinematic(true);
}

namespace {

// Direction from a bone's joint along the bone, in world axes.
Vec3 bone_direction(const Object& bone) {
  const Collider* c = bone.get_component<Collider>();
  // An offset centre wins over the capsule's axis: centre (0, -0.2, 0) on an unrotated bone gives
  // (0, -1, 0).
  if (c && glm::length(c->center) > 1e-5f) return normalized(bone.rotation() * c->center);
  if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
    Vec3 axis(0.f);
    axis[std::clamp(capsule->direction, 0, 2)] = 1.f;
    return normalized(bone.rotation() * axis);
  }
  return normalized(bone.rotation() * kUp);
}

// Expresses a world frame in the body's own space, as Bullet's constraints expect. It uses the
// Bullet transform, whose origin is the centre of mass: a body at (0, 1, 0), unrotated, with a
// joint at (0, 1.5, 0) gives (0, 0.5, 0).
btTransform frame_in(const btRigidBody& body, const btTransform& joint_world) {
  return body.getWorldTransform().inverse() * joint_world;
}

}  // namespace

void Ragdoll::build_joints() {
  remove_joints();
  PhysicsSystem& physics = PhysicsSystem::of(world());
  // Bodies still queued would fail the in_world() test below and lose their joints.
  physics.flush_pending();
  struct Link {
    RigidBody* child;
    RigidBody* parent;
    RagdollJoint joint;
  };
  std::vector<Link> links;
  if (joints.empty()) {
    // Each bone joins the nearest bone above it.
    std::vector<RigidBody*> list = bones();
    // Bodies that bones() left out are passed over: with pelvis/spine/chest and no body on the
    // spine, the chest joins the pelvis. A bone with none above it gets no link.
    for (RigidBody* b : list)
      for (Object* up = b->object().parent(); up && up->is_child_of(object()); up = up->parent())
        if (RigidBody* pb = up->get_component<RigidBody>(); pb && std::find(list.begin(), list.end(), pb) != list.end()) {
          RagdollJoint j;
          j.swing1 = j.swing2 = default_swing;
          j.twist = default_twist;
          links.push_back({b, pb, j});
          break;
        }
  } else {
    for (const RagdollJoint& joint : joints) {
      Object* child = object().find(joint.bone);
      Object* parent = object().find(joint.parent);
      RigidBody* cb = child ? child->get_component<RigidBody>() : nullptr;
      RigidBody* pb = parent ? parent->get_component<RigidBody>() : nullptr;
      if (!cb || !pb) {
        log::error("ragdoll '" + object().path() + "': joint '" + joint.bone + "' to '" + joint.parent +
                   "' has no bone body at one end");
        continue;
      }
      links.push_back({cb, pb, joint});
    }
  }
  for (const Link& link : links) {
    if (!link.child->in_world() || !link.parent->in_world()) continue;
    btRigidBody& a = *Access::bullet_body(*link.parent);
    btRigidBody& b = *Access::bullet_body(*link.child);
    const Object& child = link.child->object();
    Vec3 pivot = child.position();
    std::unique_ptr<btTypedConstraint> constraint;
    if (link.joint.type == RagdollJointType::Hinge) {
      // Bullet's hinge turns about the z axis of its frame, so z is rotated onto the wanted axis.
      // Both bodies get the same world frame, which makes the pose at this moment angle zero; low
      // and high count from there.
      Vec3 axis = normalized(child.rotation() * link.joint.axis);
      btTransform frame(to_bt(from_to_rotation(Vec3(0, 0, 1), axis)), to_bt(pivot));
      auto hinge = std::make_unique<btHingeConstraint>(a, b, frame_in(a, frame), frame_in(b, frame), false);
      hinge->setLimit(link.joint.low * kDeg2Rad, link.joint.high * kDeg2Rad);
      constraint = std::move(hinge);
    } else {
      // The cone-twist joint twists about x, so x is laid along the bone.
      btTransform frame(to_bt(from_to_rotation(Vec3(1, 0, 0), bone_direction(child))), to_bt(pivot));
      auto cone = std::make_unique<btConeTwistConstraint>(a, b, frame_in(a, frame), frame_in(b, frame));
      cone->setLimit(link.joint.swing1 * kDeg2Rad, link.joint.swing2 * kDeg2Rad, link.joint.twist * kDeg2Rad);
      constraint = std::move(cone);
    }
    physics.add_joint(*constraint, *link.parent, *link.child);
    built_.push_back(std::make_unique<Built>(Built{std::move(constraint)}));
  }
}

void Ragdoll::remove_joints() {
  if (built_.empty()) return;
  // Looked up with system(), not of(), which would install a new PhysicsSystem if the world had
  // none.
  if (auto* physics = world().system<PhysicsSystem>())
    for (auto& b : built_) physics->remove_joint(*b->constraint);
  built_.clear();
}

}  // namespace eng
