// The soldier rig's hit zones and bodies, and the hand-over from the animator to the ragdoll.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/physics/physics.h"

namespace {

constexpr float kDt = 0.02f;

class SoldierPhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.set_fixed_frame_time(kDt);
    eng::Object& ground = world.create("ground");
    ground.set_position({0, -0.5f, 0});
    ground.add_component<eng::BoxCollider>()->size = {40, 1, 40};
    soldier = &world.instantiate(*world.assets().load<eng::Template>("templates/soldier_rig"));
    anim = eng::Animator::find_in(*soldier);
    ragdoll = soldier->get_component<eng::Ragdoll>();
  }
  float hips_height() const { return soldier->find("hips")->position().y; }

  eng::World world{SNIPER_ASSET_DIR};
  eng::Object* soldier = nullptr;
  eng::Animator* anim = nullptr;
  eng::Ragdoll* ragdoll = nullptr;
};

TEST_F(SoldierPhysicsTest, EveryBoneIsAKinematicBodyInAHitZone) {
  ASSERT_NE(ragdoll, nullptr);
  std::vector<eng::RigidBody*> bones = ragdoll->bones();
  EXPECT_EQ(bones.size(), 13u);
  int heads = 0;
  for (eng::RigidBody* b : bones) {
    const eng::Object& o = b->object();
    EXPECT_TRUE(b->is_kinematic) << o.path();
    EXPECT_NE(o.get_component<eng::Collider>(), nullptr) << o.path();
    if (o.compare_tag("head")) {
      ++heads;
      EXPECT_NE(o.get_component<eng::SphereCollider>(), nullptr);
    } else {
      EXPECT_TRUE(o.compare_tag("body")) << o.path() << " is tagged " << o.tag();
      EXPECT_NE(o.get_component<eng::CapsuleCollider>(), nullptr) << o.path();
    }
  }
  EXPECT_EQ(heads, 1);
}

TEST_F(SoldierPhysicsTest, ARayAtHeadHeightHitsTheHead) {
  world.run_frames(3, kDt);
  auto& physics = eng::PhysicsSystem::of(world);
  eng::Vec3 head = soldier->find("hips/spine/chest/neck/head")->position() + eng::Vec3(0, 0.1f, 0);
  auto hit = physics.raycast(head + eng::Vec3(0, 0, 10), {0, 0, -1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->collider_object->compare_tag("head")) << hit->collider_object->path();
  auto chest = physics.raycast(soldier->find("hips/spine/chest")->position() + eng::Vec3(0, 0.1f, 10), {0, 0, -1}, 20);
  ASSERT_TRUE(chest);
  EXPECT_TRUE(chest->collider_object->compare_tag("body"));
}

TEST_F(SoldierPhysicsTest, DisabledAnimatorLeavesTheBonesToTheRagdoll) {
  anim->set_bool("running", true);
  world.run_frames(30, kDt);
  EXPECT_GT(hips_height(), 0.85f);
  // What the death sequence does: "died", animator off, bodies dynamic.
  anim->set_bool("died", true);
  anim->set_enabled(false);
  ragdoll->go_limp();
  eng::Quat posed = soldier->find("hips/upper_leg_l")->local_rotation();
  world.run_frames(150, kDt);
  EXPECT_TRUE(anim->state_info().is_name("run_state")) << "a disabled animator does not advance";
  EXPECT_LT(hips_height(), 0.45f) << "the body has fallen";
  EXPECT_GT(anim_test::rotation_difference_deg(posed, soldier->find("hips/upper_leg_l")->local_rotation()), 0.5)
      << "physics, not the animator, now moves the bones";
}

}  // namespace
