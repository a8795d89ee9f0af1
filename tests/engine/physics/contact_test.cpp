// Contact begin and end, where they are reported, and callbacks that tear the world down.
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using eng::Vec3;

TEST_F(PhysicsTest, ContactBeginsOnceEndsOnceAndDoesNotFlickerAtRest) {
  eng::Object& floor = ground();
  auto* floor_events = floor.add_component<Events>();
  eng::Object& crate = box("crate", {0, 2, 0});
  body(crate);
  auto* crate_events = crate.add_component<Events>();
  w.run_frames(150, 0.02f);  // falls, bounces a little, sleeps
  ASSERT_NEAR(crate.position().y, 0.5f, 0.02f);
  EXPECT_EQ(crate_events->count("collision_enter", "ground"), 1);
  EXPECT_EQ(crate_events->count("collision_exit"), 0);
  EXPECT_EQ(floor_events->count("collision_enter", "crate"), 1);

  const auto* hit = crate_events->first("collision_enter");
  EXPECT_GT(hit->collision.normal.y, 0.99f);                 // pointing from the ground to the crate
  EXPECT_NEAR(hit->collision.point.y, 0.f, 0.05f);
  EXPECT_GT(hit->collision.relative_velocity.y, 4.5f);       // ground rushing up at ~5.4 units/s
  const auto* seen = floor_events->first("collision_enter");
  EXPECT_LT(seen->collision.normal.y, -0.99f);
  EXPECT_LT(seen->collision.relative_velocity.y, -4.5f);

  crate.set_position({0, 5, 0});
  w.run_frames(1, 0.02f);
  EXPECT_EQ(crate_events->count("collision_exit", "ground"), 1);
  EXPECT_EQ(floor_events->count("collision_exit", "crate"), 1);
}

TEST_F(PhysicsTest, AColliderOnAChildReportsToItsOwnObjectAndToTheBodysObject) {
  ground();
  eng::Object& cart = w.create("cart");
  cart.set_position({0, 2, 0});
  body(cart);
  auto* cart_events = cart.add_component<Events>();
  eng::Object& wheel = sphere("wheel", {0, 2, 0}, 0.5f);
  wheel.set_parent(&cart);
  auto* wheel_events = wheel.add_component<Events>();
  w.run_frames(100, 0.02f);
  EXPECT_EQ(wheel_events->count("collision_enter", "ground"), 1);
  EXPECT_EQ(cart_events->count("collision_enter", "ground"), 1);
  EXPECT_NEAR(wheel.position().y, 0.5f, 0.02f);
}

// Destroys whatever touches it, from inside the contact callback.
class Crusher : public eng::Component {
  ENGINE_COMPONENT(Crusher)
 public:
  int crushed = 0;
  void on_collision_enter(const eng::Collision& c) override {
    if (!c.other) return;
    world().destroy(*c.other);
    ++crushed;
  }
};
ENGINE_REGISTER(Crusher)

TEST_F(PhysicsTest, CallbacksMayDestroyWhatTheyTouch) {
  eng::Object& floor = ground();
  auto* crusher = floor.add_component<Crusher>();
  std::vector<eng::Ref<eng::Object>> crates;
  for (int i = 0; i < 3; ++i) {
    eng::Object& c = box("crate", {i * 3.f, 1 + i * 0.5f, 0});
    body(c);
    c.add_component<Events>();  // the crate's own callbacks still run after the floor's
    crates.emplace_back(&c);
  }
  w.run_frames(100, 0.02f);
  EXPECT_EQ(crusher->crushed, 3);
  for (auto& c : crates) EXPECT_FALSE(c);
  EXPECT_EQ(physics().stats().bodies, 0u);
  EXPECT_EQ(hit_name({0, 5, 0}, {0, -1, 0}), "ground");
}

TEST_F(PhysicsTest, KinematicBodiesPushDynamicOnesAside) {
  ground();
  eng::Object& crate = box("crate", {0, 0.5f, 0});
  body(crate);
  eng::Object& pusher = box("pusher", {-3, 1, 0}, {1, 2, 3});
  body(pusher, true);
  pusher.add_component<Mover>()->velocity = {2, 0, 0};
  auto* events = crate.add_component<Events>();
  w.run_frames(100, 0.02f);
  // Shoved ahead of the pusher (it may slide clear and be caught up with again).
  EXPECT_GT(crate.position().x, pusher.position().x + 0.9f);
  EXPECT_GT(crate.position().x, 0.5f);
  EXPECT_GE(events->count("collision_enter", "pusher"), 1);
  EXPECT_GE(events->count("collision_enter", "pusher") - events->count("collision_exit", "pusher"), 0);
}

}  // namespace
}  // namespace physics_test
