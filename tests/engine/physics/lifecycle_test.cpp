// A collider is in the world exactly while its component is enabled on an active object.
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using eng::Vec3;

// One way for a collider to leave the world, paired with the way back where there is one.
struct GoneCase {
  const char* what;
  std::function<void(eng::World&, eng::Object&)> remove;
  std::function<void(eng::World&, eng::Object&)> restore;  // empty: cannot come back
};

TEST_F(PhysicsTest, RaysStopHittingWhatLeftTheWorld) {
  const GoneCase cases[] = {
      {"object deactivated", [](eng::World&, eng::Object& o) { o.set_active(false); },
       [](eng::World&, eng::Object& o) { o.set_active(true); }},
      {"parent deactivated", [](eng::World&, eng::Object& o) { o.parent()->set_active(false); },
       [](eng::World&, eng::Object& o) { o.parent()->set_active(true); }},
      {"collider disabled", [](eng::World&, eng::Object& o) { o.get_component<eng::Collider>()->set_enabled(false); },
       [](eng::World&, eng::Object& o) { o.get_component<eng::Collider>()->set_enabled(true); }},
      {"object destroyed", [](eng::World& w, eng::Object& o) { w.destroy(o); }, nullptr},
      {"collider removed", [](eng::World&, eng::Object& o) { o.remove_component(*o.get_component<eng::Collider>()); },
       nullptr},
  };
  for (const GoneCase& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Object& holder = w.create("holder");
    eng::Object& target = box("target", {0, 0, 5});
    target.set_parent(&holder);
    body(target, true);
    // Proves the ray hits beforehand, so a later "none" can only come from the removal.
    ASSERT_EQ(hit_name({0, 0, 0}, {0, 0, 1}), "target");
    c.remove(w, target);
    // Removing a component takes effect at the end of a frame, so one frame is run for every case
    // before looking.
    w.run_frames(1, 0.02f);
    EXPECT_EQ(hit_name({0, 0, 0}, {0, 0, 1}), "none");
    if (c.restore) {
      c.restore(w, target);
      // No frame runs after restoring: the next raycast has to see the collider at once.
      EXPECT_EQ(hit_name({0, 0, 0}, {0, 0, 1}), "target");
    }
    // Takes the target along if it still exists. A box left over at the same spot would answer the
    // next case's ray and spoil its "none" check.
    w.destroy(holder);
  }
}

// The closure runs inside update, so its ray is cast after the removal request but within the same
// frame. It must still hit; the ray after the frame must not.
TEST_F(PhysicsTest, RemovingAColliderTakesEffectAtTheEndOfTheFrame) {
  eng::Object& target = box("target", {0, 0, 5});
  std::string during, after_removal;
  target.add_component<InFrame>()->once = [&] {
    target.remove_component(*target.get_component<eng::Collider>());
    during = hit_name({0, 0, 0}, {0, 0, 1});
  };
  w.run_frames(1, 0.02f);
  EXPECT_EQ(during, "target");
  EXPECT_EQ(hit_name({0, 0, 0}, {0, 0, 1}), "none");
}

// Both switches are checked without running a frame. Disabling the body detaches its collider
// immediately, yet the collider stays hittable and reports no body; enabling attaches it again.
TEST_F(PhysicsTest, DisablingABodyLeavesItsCollidersStandingAlone) {
  eng::Object& cart = w.create("cart");
  cart.set_position({0, 0, 5});
  eng::RigidBody& b = body(cart, true);
  eng::Object& side = box("side", {0, 0, 5});
  side.set_parent(&cart);
  physics().sync_transforms();
  // Confirms the child was attached at first, otherwise the null check below would pass without
  // proving anything.
  ASSERT_EQ(b.colliders().size(), 1u);
  b.set_enabled(false);
  EXPECT_EQ(side.get_component<eng::Collider>()->attached_body(), nullptr);
  auto hit = physics().raycast({0, 0, 0}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider_object, &side);
  EXPECT_EQ(hit->body, nullptr);
  b.set_enabled(true);
  hit = physics().raycast({0, 0, 0}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, &b);
}

TEST_F(PhysicsTest, APassengerKeepsAnInnerBodyOfItsOwn) {
  // A body below another body owns the colliders under it; the outer one owns the rest.
  eng::Object& truck = w.create("truck");
  eng::RigidBody& outer = body(truck, true);
  eng::Object& hull = box("hull", {0, 0, 0});
  hull.set_parent(&truck);
  eng::Object& crate = w.create("crate", &truck);
  eng::RigidBody& inner = body(crate, true);
  eng::Object& lid = box("lid", {0, 2, 0});
  lid.set_parent(&crate);
  physics().sync_transforms();
  EXPECT_EQ(hull.get_component<eng::Collider>()->attached_body(), &outer);
  EXPECT_EQ(lid.get_component<eng::Collider>()->attached_body(), &inner);
  // With the inner body off, the lid falls to the next enabled body above it, so the truck's count
  // rises from 1 (hull) to 2 (hull and lid).
  inner.set_enabled(false);
  EXPECT_EQ(lid.get_component<eng::Collider>()->attached_body(), &outer);
  EXPECT_EQ(outer.colliders().size(), 2u);
}

}  // namespace
}  // namespace physics_test
