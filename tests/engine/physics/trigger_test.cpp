// Trigger volumes entered by colliders that only their transforms move.
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using eng::Vec3;

struct PassCase {
  const char* what;
  float speed;     // units per second along +X, from x = -10 to x = +10
  bool kinematic;  // the bullet carries a kinematic body (else it has no body at all)
};

class TriggerPass : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(TriggerPass, EachSideHearsOneEnterAndOneExit) {
  const PassCase& c = GetParam();
  eng::Object& zone = box("zone", {0, 1, 0}, {1, 2, 1});
  zone.get_component<eng::BoxCollider>()->is_trigger = true;
  auto* zone_events = zone.add_component<Events>();
  eng::Object& bullet = sphere("bullet", {-10, 1, 0}, 0.05f);
  if (c.kinematic) body(bullet, true);
  bullet.add_component<Mover>()->velocity = {c.speed, 0, 0};
  auto* bullet_events = bullet.add_component<Events>();
  // Some scenery the zone overlaps is reported too, but is not what this test counts.
  int frames = static_cast<int>(20.f / c.speed / 0.02f) + 5;
  w.run_frames(frames, 0.02f);
  ASSERT_GT(bullet.position().x, 10.f);
  EXPECT_EQ(zone_events->count("trigger_enter", "bullet"), 1);
  EXPECT_EQ(zone_events->count("trigger_exit", "bullet"), 1);
  EXPECT_EQ(bullet_events->count("trigger_enter", "zone"), 1);
  EXPECT_EQ(bullet_events->count("trigger_exit", "zone"), 1);
  EXPECT_EQ(zone_events->count("collision_enter"), 0);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerPass,
                         ::testing::Values(PassCase{"slow_bullet_without_body", 5.f, false},
                                           PassCase{"fast_bullet_without_body", 400.f, false},
                                           PassCase{"slow_kinematic_body", 5.f, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PhysicsTest, ATriggerOnAChildAlsoTellsTheBodysObject) {
  // The player: a kinematic body on the root, a trigger volume on a child.
  eng::Object& player = w.create("player");
  body(player, true);
  auto* player_events = player.add_component<Events>();
  eng::Object& volume = sphere("volume", {0, 1.7f, 0}, 0.5f, true);
  volume.set_parent(&player);
  auto* volume_events = volume.add_component<Events>();
  eng::Object& bullet = sphere("bullet", {-5, 1.7f, 0}, 0.05f);
  bullet.add_component<Mover>()->velocity = {150, 0, 0};
  w.run_frames(10, 0.02f);
  EXPECT_EQ(volume_events->count("trigger_enter", "bullet"), 1);
  EXPECT_EQ(player_events->count("trigger_enter", "bullet"), 1);
  // The trigger rides on the player's own body without reporting it.
  EXPECT_EQ(player_events->count("trigger_enter", "volume"), 0);
  EXPECT_EQ(player_events->count("trigger_enter"), 1);
}

TEST_F(PhysicsTest, TriggersAreNotSolid) {
  ground();
  eng::Object& zone = box("zone", {0, 2, 0}, {4, 1, 4});
  zone.get_component<eng::BoxCollider>()->is_trigger = true;
  auto* zone_events = zone.add_component<Events>();
  eng::Object& crate = box("crate", {0, 5, 0});
  body(crate);
  w.run_frames(100, 0.02f);
  EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);  // fell through the zone onto the ground
  EXPECT_EQ(zone_events->count("trigger_enter", "crate"), 1);
  EXPECT_EQ(zone_events->count("trigger_exit", "crate"), 1);
}

TEST_F(PhysicsTest, AFreshColliderIsNotSweptFromWhereItWasCreated) {
  // Created at the origin inside nothing, then placed far away before any step: no sweep
  // through the volume standing in between.
  eng::Object& zone = box("zone", {5, 0, 0}, {1, 1, 1});
  zone.get_component<eng::BoxCollider>()->is_trigger = true;
  auto* zone_events = zone.add_component<Events>();
  eng::Object& bullet = sphere("bullet", {0, 0, 0}, 0.05f);
  bullet.set_position({10, 0, 0});
  w.run_frames(5, 0.02f);
  EXPECT_EQ(zone_events->count("trigger_enter"), 0);
}

// Switches off whatever enters it, from inside the callback.
class Catcher : public eng::Component {
  ENGINE_COMPONENT(Catcher)
 public:
  void on_trigger_enter(eng::Object& other) override { other.set_active(false); }
};
ENGINE_REGISTER(Catcher)

TEST_F(PhysicsTest, WhatACallbackSwitchesOffHearsNoMore) {
  // Built first, so within each pair the zone's side hears first.
  eng::Object& zone = sphere("zone", {0, 0, 0}, 1.f, true);
  zone.add_component<Catcher>();
  auto* zone_events = zone.add_component<Events>();
  std::vector<Events*> bullet_events;
  for (int i = 0; i < 3; ++i) {
    eng::Object& bullet = sphere("bullet", {-3.f, 0.1f * i, 0}, 0.05f);
    bullet.add_component<Mover>()->velocity = {50, 0, 0};
    bullet_events.push_back(bullet.add_component<Events>());
  }
  w.run_frames(10, 0.02f);
  // The zone hears each bullet arrive; the bullets hear nothing, switched off before their turn,
  // and their pairs end without exits.
  EXPECT_EQ(zone_events->count("trigger_enter", "bullet"), 3);
  EXPECT_EQ(zone_events->count("trigger_exit"), 0);
  for (Events* e : bullet_events) EXPECT_EQ(e->entries.size(), 0u);
  EXPECT_EQ(physics().stats().touching_pairs, 0u);
}

}  // namespace
}  // namespace physics_test
