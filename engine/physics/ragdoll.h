#pragma once
// A ragdoll on a character root. The bones are the root's descendants (and the root itself) that
// carry a RigidBody and a collider on the same object. While the character is animated every bone
// is kinematic and follows its object; go_limp() turns them all dynamic at once, joined by
// constraints at their current pose, each keeping the velocity the animation gave it.
//
// Joints come from `joints` (child bone path, parent bone path, type, limits). Left empty, every
// bone is joined to its nearest ancestor bone by a cone-twist joint with the default limits.
// The pivot is the child bone's origin; the twist axis runs from there to the child's collider
// centre (or along its capsule when the centre is at the origin).
//
// A joint in a scene file:
//   { "bone": "pelvis/thigh_l", "parent": "pelvis", "type": "cone", "swing1": 40, "swing2": 40, "twist": 20 }
//   { "bone": "pelvis/thigh_l/shin_l", "parent": "pelvis/thigh_l", "type": "hinge",
//     "axis": [1, 0, 0], "low": -120, "high": 0 }
// Paths are relative to the ragdoll's object; angles in degrees.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

class btTypedConstraint;

namespace eng {

class RigidBody;

enum class RagdollJointType { Cone, Hinge };

struct RagdollJoint {
  std::string bone;
  std::string parent;
  RagdollJointType type = RagdollJointType::Cone;
  float swing1 = 35.f;  // cone half-angles about the two axes across the bone
  float swing2 = 35.f;
  float twist = 25.f;   // twist either way about the bone
  Vec3 axis{1.f, 0.f, 0.f};  // hinge axis, in the child bone's axes
  float low = -90.f;         // hinge limits
  float high = 0.f;
};

void read_field(const Json& j, RagdollJoint& v, LoadContext& c);
std::string field_text(const RagdollJoint& v);

class Ragdoll : public Component {
  ENGINE_COMPONENT(Ragdoll)
 public:
  Ragdoll();
  ~Ragdoll() override;

  std::vector<RagdollJoint> joints;
  float default_swing = 35.f;
  float default_twist = 25.f;
  static void describe(TypeBuilder<Ragdoll>& t);

  // All bones dynamic, joined, keeping pose and velocity. Does nothing when already limp.
  void go_limp();
  // Back to animated: joints removed, every bone kinematic.
  void go_kinematic();
  bool limp() const { return limp_; }
  // The bone bodies, root first, in hierarchy order.
  std::vector<RigidBody*> bones() const;

  void on_enable() override;
  void on_disable() override;

 private:
  struct Built;
  void build_joints();
  void remove_joints();

  bool limp_ = false;
  std::vector<std::unique_ptr<Built>> built_;
};

}  // namespace eng
