// Attack helicopters: the flight to a hovering point, facing the player, the gun, damage and count;
// the hovering helicopter between random points and with too few points.
#include "vehicles_fixture.h"

#include <set>

#include "game/enemies/enemy_weapon_controller.h"
#include "game/session/GameManager.h"
#include "game/vehicles/heli_controller.h"
#include "game/vehicles/heli_moving.h"
#include "game/vehicles/heli_mov.h"
#include "engine/physics/physics.h"

namespace vehicles_test {
namespace {

// Checks attack helicopters spawned from a template, a simpler helicopter that hops between the
// children of a tagged container, and a force-driven flight model. This fixture supplies a player
// to face and three hover points under one tag; the heli helper spawns a helicopter and gives it
// its number. Tests then step the world until the movement flags settle, and read position,
// facing, gun, smoke and the static destruction counter.
class HeliTest : public VehiclesFixture {
 protected:
  eng::Object* player = nullptr;
  void SetUp() override {
    VehiclesFixture::SetUp();
    player = &make_player({0, 2, -60});
    make_list("hover", {{-30, 25, 40}, {30, 25, 40}, {0, 30, 60}}, "heli_dest_pos");
  }
  // The number is sent straight after spawning, before any frame has run. Callers must step the
  // world before they read the chosen target or expect movement.
  game::heli_controller& heli(int id, const eng::Vec3& at = {0, 45, 200}) {
    eng::Object& h = spawn("templates/attack_heli", at);
    h.send_message("my_spawn_id", eng::arg(id));
    return *h.get_component<game::heli_controller>();
  }
};

TEST_F(HeliTest, FliesToItsHoveringPointFacesThePlayerAndStartsItsGun) {
  // These must match the list made in SetUp in both values and order, because the helicopter's
  // number is used as the index into them.
  const std::vector<eng::Vec3> points = {{-30, 25, 40}, {30, 25, 40}, {0, 30, 60}};
  for (int id = 0; id < 3; ++id) {
    SCOPED_TRACE(id);
    auto& h = heli(id);
    eng::Ref<eng::Object> body = &h.object();
    auto* gun = body->find("nose_gun")->get_component<game::enemy_weapon_controller>();
    // One frame runs first so that the condition below is not judged on a helicopter that has not
    // started yet.
    frames(1);
    ASSERT_TRUE(run_until([&] { return !h.flying && !h.need_rotation; }, 2000));
    EXPECT_LT(eng::distance(body->position(), points[static_cast<size_t>(id)]), 2.f);
    const eng::Vec3 to_player = eng::normalized(player->position() - body->position());
    // A dot product of 0.999 allows an error of about 2.6 degrees between the nose and the line to
    // the player.
    EXPECT_GT(eng::dot(body->forward(), to_player), 0.999f);
    EXPECT_TRUE(h.start_moving);
    EXPECT_TRUE(gun->can_fire);
    // The field is emptied before the next number, so each helicopter flies alone.
    w.destroy(*body);
    frames(1);
  }
}

TEST_F(HeliTest, ANumberOutOfRangePicksOneOfTheHoveringPoints) {
  // With three points, 9 matches no index. The test accepts whichever of the three is picked, so
  // it does not depend on the choice.
  auto& h = heli(9);
  frames(1);
  ASSERT_TRUE(h.temp_target);
  const std::set<std::string> names = {"hover_0", "hover_1", "hover_2"};
  EXPECT_TRUE(names.count(h.temp_target->name()));
}

TEST_F(HeliTest, DamageShowsSmokeAtHalfKeepsItAtZeroAndDestroysBelow) {
  struct Case {
    const char* name;
    std::vector<float> hits;
    bool smoke, destroyed;
  };
  // The rows imply a full health of 2000: 999 leaves 1001, just above half; 1000 reaches half and
  // brings the smoke; 2000 in total leaves 0, which still flies; one more point goes below zero
  // and destroys it.
  const std::vector<Case> cases = {
      {"999 leaves it clean", {999}, false, false},
      {"half shows smoke", {1000}, true, false},
      {"exactly zero keeps it", {1000, 1000}, true, false},
      {"below zero destroys it", {1000, 1000, 1}, true, true},
      {"a player rocket", {15010}, true, true},
      {"an air strike", {10000}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter is static and would carry over from the previous row, while each row expects
    // exactly 0 or 1.
    game::GameManager::reset_level_counters();
    auto& h = heli(0);
    eng::Ref<eng::Object> body = &h.object();
    // Smoke has its own handle so that its state can be read right after the hits, before the
    // frame after which a destroyed helicopter is gone.
    eng::Ref<eng::Object> smoke = h.smoke_effect;
    ASSERT_TRUE(smoke);
    frames(1);
    for (float d : c.hits) body->send_message("damage_is", eng::arg(d));
    EXPECT_EQ(smoke->active_self(), c.smoke);
    frames(1);
    EXPECT_EQ(game::GameManager::heli_destroyed, c.destroyed ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(body), !c.destroyed);
    if (body) w.destroy(*body);
    frames(1);
  }
  // Wrecks and sounds pile up over the whole table, so the totals equal the number of rows that
  // end in destruction, which is three.
  EXPECT_EQ(count_named("heli_wreck"), 3);
  EXPECT_EQ(cues->count("barrel_shot_sound"), 3);
}

TEST_F(HeliTest, ExplodeCountsItButLeavesNoWreck) {
  auto& h = heli(0);
  eng::Ref<eng::Object> body = &h.object();
  frames(1);
  body->send_message("explode");
  // This amount alone would leave a wreck, as the air strike row above shows. Coming after explode
  // it must add neither a wreck nor a second count.
  body->send_message("damage_is", eng::arg(10000.f));
  frames(1);
  EXPECT_FALSE(body);
  EXPECT_EQ(game::GameManager::heli_destroyed, 1);
  EXPECT_EQ(count_named("heli_wreck"), 0);
}

TEST_F(HeliTest, WithoutHoveringPointsItFightsFromWhereItIs) {
  // The points from SetUp are removed before the helicopter is spawned, so it finds none from its
  // first frame on.
  w.destroy(*w.find_with_tag("heli_dest_pos"));
  eng::log::Capture log;
  auto& h = heli(0, {0, 30, 50});
  eng::Ref<eng::Object> body = &h.object();
  frames(20);
  // Exact equality is intended: with no destination the helicopter must not drift at all, yet it
  // still reports that it has started fighting.
  EXPECT_EQ(body->position(), eng::Vec3(0, 30, 50));
  EXPECT_TRUE(h.start_moving);
  EXPECT_EQ(log.count("no hovering point"), 1);
}

// Sets up only the player; each test builds its own container, because the number of points under
// it is what varies. Containers must exist before the heli_moving component is added.
class HoveringHeliTest : public VehiclesFixture {
 protected:
  eng::Object* player = nullptr;
  eng::Object& container(const std::vector<eng::Vec3>& at) {
    auto& c = w.create("heli_points");
    c.set_tag("heli_moving_container");
    c.set_position({0, 20, 0});
    for (size_t i = 0; i < at.size(); ++i) {
      auto& p = w.create("p" + std::to_string(i), &c);
      p.set_position(at[i]);
    }
    return c;
  }
  void SetUp() override {
    VehiclesFixture::SetUp();
    player = &make_player({0, 2, -80});
  }
};

TEST_F(HoveringHeliTest, HopsBetweenRandomPointsNeverTheSameTwiceAndFacesThePlayer) {
  container({{-10, 20, 0}, {10, 20, 0}, {0, 25, 10}});
  auto& h = *w.create("heli").add_component<game::heli_moving>();
  std::vector<int> visited;
  // The cap is 6000 steps of 0.02 s, or 120 simulated seconds. The loop ends early at the eighth
  // entry, and it looks at the state after every single step so that short hops are not missed.
  for (int i = 0; i < 6000 && visited.size() < 8; ++i) {
    w.step(0.02f);
    if (h.is_moving && (visited.empty() || visited.back() != h.current_pt)) visited.push_back(h.current_pt);
  }
  ASSERT_EQ(visited.size(), 8u);
  for (size_t i = 0; i < visited.size(); ++i) {
    EXPECT_GE(visited[i], 1);  // the container itself is never a target
    if (i > 0) {
      EXPECT_NE(visited[i], visited[i - 1]);
    }
  }
  const eng::Vec3 to_player = eng::normalized(player->position() - h.object().position());
  // The limit is looser than for the attack helicopter, about 26 degrees, because the loop stops
  // while a hop is under way and not after the turn has settled.
  EXPECT_GT(eng::dot(h.object().forward(), to_player), 0.9f);
}

TEST_F(HoveringHeliTest, FewerThanTwoPointsLeaveItHoveringInPlace) {
  // Covers an empty container and one with a single child, the two sizes from which no different
  // next point can be drawn.
  for (int points = 0; points < 2; ++points) {
    SCOPED_TRACE(points);
    std::vector<eng::Vec3> at;
    for (int i = 0; i < points; ++i) at.push_back({5.f * i, 20, 0});
    eng::Object& c = container(at);
    eng::log::Capture log;
    auto& heli = w.create("heli");
    heli.set_position({3, 18, 3});
    auto& h = *heli.add_component<game::heli_moving>();
    frames(200);  // returns at all: no endless redraw
    EXPECT_FALSE(h.is_moving);
    EXPECT_EQ(heli.position(), eng::Vec3(3, 18, 3));
    EXPECT_EQ(log.count("fewer than two hovering points"), 1);
    w.destroy(heli);
    // The container goes too, so that the next round can only find its own.
    w.destroy(c);
    frames(1);
  }
}

}  // namespace
}  // namespace vehicles_test

namespace vehicles_test {
namespace {

// The first two rows use the same engine value, 2 * 9.81 = 19.62, so height alone decides the
// result: from 5 the body climbs, from 100 it sinks. The third row shows that gravity acts when
// there is no engine force.
TEST_F(HeliTest, TheFlightModelsLiftFadesWithHeight) {
  struct Case {
    const char* name;
    float engine, height;
    bool rises;
  };
  const std::vector<Case> cases = {
      {"twice gravity near the ground climbs", 2 * 9.81f, 5, true},
      {"the same at the effective height falls", 2 * 9.81f, 100, false},
      {"no engine falls", 0, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& o = w.create("flying");
    o.set_position({0, c.height, 0});
    auto* body = o.add_component<eng::RigidBody>();
    body->mass = 500;
    o.add_component<eng::BoxCollider>();
    auto* model = o.add_component<game::heli_mov>();
    // The model drives the body it is given here, so this has to be set before the frames run.
    model->HelicopterModel = body;
    model->set_EngineForce(c.engine);
    frames(50);
    // Compares the direction of travel with the expected one; a body that stayed exactly at its
    // starting height would count as not rising.
    EXPECT_EQ(o.position().y > c.height, c.rises) << o.position().y;
    w.destroy(o);
    frames(1);
  }
}

}  // namespace
}  // namespace vehicles_test
