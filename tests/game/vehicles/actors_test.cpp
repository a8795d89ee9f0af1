// Horses and traffic cars.
#include "vehicles_fixture.h"

#include "game/vehicles/horse_controller.h"

namespace vehicles_test {
namespace {

using ActorsTest = VehiclesFixture;

TEST_F(ActorsTest, HorseHealthTruncatesDamageAndDiesAtZero) {
  struct Case {
    const char* name;
    std::vector<float> hits;
    int health;
    bool dead;
  };
  // Health starts at 100 and the fraction of a hit is dropped, so 49.9 costs 49 and leaves 51. Two
  // hits of 50 reach exactly 0, which already counts as dead. In the last case the second 1000 is
  // ignored, so health stays at -900 instead of falling to -1900.
  const std::vector<Case> cases = {
      {"rifle", {1000}, -900, true},
      {"49.9 takes 49", {49.9f}, 51, false},
      {"two nearby blasts", {50, 50}, 0, true},
      {"no more after death", {1000, 1000}, -900, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Object& o = spawn("templates/horse", {0, 1, 0});
    eng::Ref<eng::Object> ref = &o;
    auto* h = o.get_component<game::horse_controller>();
    frames(1);
    for (float d : c.hits) o.send_message("damage_is", eng::arg(d));
    EXPECT_EQ(h->health_value, c.health);
    EXPECT_EQ(h->is_dead, c.dead);
    EXPECT_EQ(w.find_with_tag("horse") == nullptr, c.dead);  // a dead horse is no longer found
    if (c.dead) {
      // 240 frames of 0.02 s are 4.8 s, when the body must still exist; 20 more make 5.2 s, when
      // it must be gone.
      frames(240);
      EXPECT_TRUE(ref);
      frames(20);
      EXPECT_FALSE(ref);  // removed 5 s after its death
    } else {
      w.destroy(o);
      frames(1);
    }
  }
}

TEST_F(ActorsTest, StrikesAndBarrelsKillAHorseOutright) {
  // Both messages carry no damage amount, so death cannot depend on the health left.
  for (const char* op : {"die_with_barrel_explosion", "die_with_air_strike"}) {
    SCOPED_TRACE(op);
    eng::Object& o = spawn("templates/horse", {0, 1, 0});
    frames(1);
    o.send_message(op);
    EXPECT_TRUE(o.get_component<game::horse_controller>()->is_dead);
    w.destroy(o);
    frames(1);
  }
}

TEST_F(ActorsTest, ACarRunsItsChainBackAndForth) {
  std::vector<eng::Ref<eng::Object>> chain;
  for (int i = 0; i < 3; ++i) {
    auto& p = w.create(std::string(1, static_cast<char>('A' + i)));
    p.set_position({20.f * i, 0, 0});
    chain.emplace_back(&p);
  }
  eng::Object& car = spawn("templates/traffic_car", {0, 0, 0});
  // The points are assigned before the first step, so the car has its chain when it starts to
  // drive. They lie 20 units apart along x.
  car.get_component<game::moving_car_script>()->position = chain;
  auto* steer = car.get_component<game::moving_car_script>();
  std::string visited;
  // A letter is added only when the target changes, and the frame limit stops the loop if the car
  // gets stuck. "ABCBABC" shows that the car turns at either end without targeting the end point
  // twice.
  for (int i = 0; i < 6000 && visited.size() < 7; ++i) {
    w.step(0.02f);
    if (steer->target_transform && (visited.empty() || visited.back() != steer->target_transform->name()[0]))
      visited += steer->target_transform->name()[0];
  }
  EXPECT_EQ(visited, "ABCBABC");
}

TEST_F(ActorsTest, ACarWithoutPointsStandsStill) {
  eng::log::Capture log;
  eng::Object& car = spawn("templates/traffic_car", {5, 0, 5});
  frames(50);
  EXPECT_EQ(car.position(), eng::Vec3(5, 0, 5));
  // Fifty frames pass but the message appears once, so the missing chain must not be reported
  // again every frame.
  EXPECT_EQ(log.count("no points to drive along"), 1);
}

}  // namespace
}  // namespace vehicles_test
