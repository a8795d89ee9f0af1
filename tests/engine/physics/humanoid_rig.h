#pragma once
// An eleven-bone character built in code: pelvis, spine, head, two arms of two bones and two legs
// of two bones, each bone a kinematic body with a capsule (a sphere for the head). Shared by the
// physics tests and benchmarks.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace rig {

struct BoneShape {
  const char* name;
  int parent;             // index into the table, -1 for a bone directly under the root
  eng::Vec3 local;        // joint position relative to the parent bone (or the root)
  eng::Vec3 centre;       // collider centre relative to the joint
  float radius;
  float length;           // capsule length, caps included; 0 for a sphere
  int axis;               // capsule axis
};

inline const std::vector<BoneShape>& bones() {
  static const std::vector<BoneShape> table = {
      {"pelvis", -1, {0.f, 1.0f, 0.f}, {0.f, 0.f, 0.f}, 0.15f, 0.40f, 0},
      {"spine", 0, {0.f, 0.1f, 0.f}, {0.f, 0.25f, 0.f}, 0.15f, 0.50f, 1},
      {"head", 1, {0.f, 0.55f, 0.f}, {0.f, 0.12f, 0.f}, 0.12f, 0.f, 1},
      {"upper_arm_l", 1, {-0.2f, 0.45f, 0.f}, {-0.15f, 0.f, 0.f}, 0.06f, 0.30f, 0},
      {"lower_arm_l", 3, {-0.3f, 0.f, 0.f}, {-0.15f, 0.f, 0.f}, 0.05f, 0.30f, 0},
      {"upper_arm_r", 1, {0.2f, 0.45f, 0.f}, {0.15f, 0.f, 0.f}, 0.06f, 0.30f, 0},
      {"lower_arm_r", 5, {0.3f, 0.f, 0.f}, {0.15f, 0.f, 0.f}, 0.05f, 0.30f, 0},
      {"thigh_l", 0, {-0.1f, -0.05f, 0.f}, {0.f, -0.22f, 0.f}, 0.08f, 0.45f, 1},
      {"shin_l", 7, {0.f, -0.45f, 0.f}, {0.f, -0.22f, 0.f}, 0.07f, 0.45f, 1},
      {"thigh_r", 0, {0.1f, -0.05f, 0.f}, {0.f, -0.22f, 0.f}, 0.08f, 0.45f, 1},
      {"shin_r", 9, {0.f, -0.45f, 0.f}, {0.f, -0.22f, 0.f}, 0.07f, 0.45f, 1},
  };
  return table;
}

struct Character {
  eng::Object* root = nullptr;
  eng::Ragdoll* ragdoll = nullptr;
  std::vector<eng::Object*> bones;
};

// A character standing at `position`, every bone kinematic, with a Ragdoll on its root.
inline Character build(eng::World& w, const eng::Vec3& position, const std::string& name = "soldier") {
  Character c;
  c.root = &w.create(name);
  c.root->set_position(position);
  for (const BoneShape& b : bones()) {
    eng::Object* parent = b.parent < 0 ? c.root : c.bones[static_cast<size_t>(b.parent)];
    eng::Object& bone = w.create(b.name, parent);
    bone.set_local_position(b.local);
    auto* body = bone.add_component<eng::RigidBody>();
    body->is_kinematic = true;
    body->mass = b.length > 0 ? 8.f * b.length : 4.f;
    if (b.length > 0) {
      auto* capsule = bone.add_component<eng::CapsuleCollider>();
      capsule->radius = b.radius;
      capsule->height = b.length;
      capsule->direction = b.axis;
      capsule->center = b.centre;
    } else {
      auto* sphere = bone.add_component<eng::SphereCollider>();
      sphere->radius = b.radius;
      sphere->center = b.centre;
    }
    c.bones.push_back(&bone);
  }
  c.ragdoll = c.root->add_component<eng::Ragdoll>();
  return c;
}

// A walking pose at time t: legs and arms swing about X.
inline void animate(Character& c, float t) {
  float swing = 25.f * std::sin(t * 6.f);
  c.bones[3]->set_local_euler_angles({swing, 0.f, 0.f});
  c.bones[5]->set_local_euler_angles({-swing, 0.f, 0.f});
  c.bones[7]->set_local_euler_angles({-swing, 0.f, 0.f});
  c.bones[9]->set_local_euler_angles({swing, 0.f, 0.f});
  c.bones[8]->set_local_euler_angles({std::max(0.f, swing), 0.f, 0.f});
  c.bones[10]->set_local_euler_angles({std::max(0.f, -swing), 0.f, 0.f});
}

}  // namespace rig
