// Bodies: gravity, the fixed step and the time scale, forces, and the pose kept in step both ways.
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using eng::Vec3;

TEST_F(PhysicsTest, BodiesFallUnderGravityOnlyWhenTheyUseIt) {
  struct Case {
    bool gravity;
    float expected_y;  // after one second from y = 10
    float expected_vy;
  };
  for (const Case c : {Case{true, 10.f - 0.5f * 9.81f, -9.81f}, Case{false, 10.f, 0.f}}) {
    SCOPED_TRACE(c.gravity ? "gravity on" : "gravity off");
    eng::Object& o = sphere("ball", {0, 10, 0}, 0.5f);
    eng::RigidBody& b = body(o);
    b.use_gravity = c.gravity;
    w.run_frames(50, 0.02f);
    // Semi-implicit Euler lands one step's worth below the exact parabola.
    EXPECT_NEAR(o.position().y, c.expected_y, 0.2f);
    EXPECT_NEAR(b.velocity().y, c.expected_vy, 0.05f);
    w.destroy(o);
  }
}

TEST_F(PhysicsTest, PhysicsStepsFollowTheTimeScale) {
  struct Case {
    float scale;
    uint64_t steps;  // in 100 frames of 0.02 s
  };
  for (const Case c : {Case{1.f, 100}, Case{0.5f, 50}, Case{0.f, 0}}) {
    SCOPED_TRACE(c.scale);
    eng::Object& o = sphere("ball", {0, 100, 0}, 0.5f);
    body(o);
    w.time().time_scale = c.scale;
    uint64_t before = physics().stats().steps;
    float y0 = o.position().y;
    w.run_frames(100, 0.02f);
    EXPECT_EQ(physics().stats().steps - before, c.steps);
    if (c.steps == 0) EXPECT_EQ(o.position().y, y0);
    else EXPECT_LT(o.position().y, y0 - 1.f);
    w.destroy(o);
    w.time().time_scale = 1.f;
  }
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirObjectsAndReportTheirSpeed) {
  eng::Object& o = sphere("platform", {0, 1, 0}, 0.5f);
  eng::RigidBody& b = body(o, true);
  o.add_component<Mover>()->velocity = {3, 0, 0};
  w.run_frames(30, 0.02f);
  EXPECT_NEAR(o.position().y, 1.f, 1e-6f);  // no gravity for a kinematic body
  EXPECT_NEAR(b.velocity().x, 3.f, 1e-3f);
  physics().sync_transforms();
  auto hit = physics().raycast({o.position().x, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider_object, &o);
}

TEST_F(PhysicsTest, ObjectsMovedByHandTakeTheirDynamicBodyAlong) {
  ground();
  eng::Object& o = box("crate", {0, 3, 0});
  body(o);
  w.run_frames(100, 0.02f);
  EXPECT_NEAR(o.position().y, 0.5f, 0.02f);
  o.set_position({20, 3, 0});
  w.run_frames(100, 0.02f);
  EXPECT_NEAR(o.position().x, 20.f, 0.01f);
  EXPECT_NEAR(o.position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, ChildCollidersMakeOneBodyWithTheirCentreOfMass) {
  // A dumbbell: a body on the root, two spheres on children, one three times the radius.
  eng::Object& root = w.create("dumbbell");
  root.set_position({0, 5, 0});
  eng::RigidBody& b = body(root);
  b.use_gravity = false;
  eng::Object& left = sphere("left", {-2, 5, 0}, 0.2f);
  left.set_parent(&root);
  eng::Object& right = sphere("right", {2, 5, 0}, 0.6f);
  right.set_parent(&root);
  physics().sync_transforms();
  EXPECT_EQ(b.colliders().size(), 2u);
  EXPECT_EQ(left.get_component<eng::Collider>()->attached_body(), &b);
  // Mass shared by volume: the centre of mass sits almost on the big sphere.
  EXPECT_GT(b.world_center_of_mass().x, 1.8f);
  // A push through the centre of mass moves it without turning it.
  b.add_force({0, 0, 10}, eng::ForceMode::VelocityChange);
  w.run_frames(10, 0.02f);
  EXPECT_NEAR(root.position().z, 2.f, 0.05f);
  EXPECT_NEAR(glm::length(b.angular_velocity()), 0.f, 1e-4f);
  EXPECT_NEAR(right.position().x, 2.f, 1e-3f);
}

TEST_F(PhysicsTest, ForceModesScaleWithMassAsNamed) {
  struct Case {
    eng::ForceMode mode;
    float expected_speed;  // 10 units of "force" on a 2 kg body, one step of 0.02 s
  };
  const Case cases[] = {{eng::ForceMode::Force, 10.f / 2.f * 0.02f},
                        {eng::ForceMode::Acceleration, 10.f * 0.02f},
                        {eng::ForceMode::Impulse, 10.f / 2.f},
                        {eng::ForceMode::VelocityChange, 10.f}};
  for (const Case& c : cases) {
    eng::Object& o = sphere("ball", {0, 0, 0}, 0.5f);
    eng::RigidBody& b = body(o);
    b.mass = 2.f;
    b.use_gravity = false;
    b.add_force({10, 0, 0}, c.mode);
    w.run_frames(1, 0.02f);
    EXPECT_NEAR(b.velocity().x, c.expected_speed, 1e-4f) << static_cast<int>(c.mode);
    w.destroy(o);
  }
}

TEST_F(PhysicsTest, ExplosionsPushAwayFromTheCentreAndFadeWithDistance) {
  struct Case {
    Vec3 position;
    bool pushed;
  };
  const Case cases[] = {{{3, 0, 0}, true}, {{0, 0, -6}, true}, {{12, 0, 0}, false}};
  std::vector<eng::RigidBody*> bodies;
  for (const Case& c : cases) {
    eng::Object& o = sphere("ball", c.position, 0.5f);
    eng::RigidBody& b = body(o);
    b.use_gravity = false;
    bodies.push_back(&b);
  }
  for (eng::RigidBody* b : bodies) b->add_explosion_force(100.f, {0, 0, 0}, 10.f, 0.f, eng::ForceMode::Impulse);
  w.run_frames(1, 0.02f);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(i);
    Vec3 v = bodies[i]->velocity();
    if (!cases[i].pushed) {
      EXPECT_EQ(v, Vec3(0.f));
      continue;
    }
    Vec3 away = glm::normalize(cases[i].position);
    EXPECT_GT(glm::dot(glm::normalize(v), away), 0.999f);
    float expected = 100.f * (1.f - glm::length(cases[i].position) / 10.f);  // mass 1
    EXPECT_NEAR(glm::length(v), expected, 1e-3f);
  }
}

TEST_F(PhysicsTest, FieldsWrittenDirectlyReachTheSimulation) {
  eng::Object& o = sphere("ball", {0, 10, 0}, 0.5f);
  eng::RigidBody& b = body(o);
  w.run_frames(5, 0.02f);
  EXPECT_LT(b.velocity().y, -0.5f);
  b.is_kinematic = true;  // as a scene script would: no setter
  w.run_frames(5, 0.02f);
  float y = o.position().y;
  w.run_frames(5, 0.02f);
  EXPECT_EQ(o.position().y, y);
  b.is_kinematic = false;
  b.use_gravity = false;
  w.run_frames(5, 0.02f);
  EXPECT_EQ(o.position().y, y);
  b.use_gravity = true;
  w.run_frames(5, 0.02f);
  EXPECT_LT(o.position().y, y);
}

}  // namespace
}  // namespace physics_test
