// The player's rides: route order, speeds and speed-ups, alarm and failing points, pauses, the
// approach helper, and routes too short to ride.
#include "rides_fixture.h"

#include <algorithm>

#include "game/enemies/Wave_manager.h"
#include "game/session/GameManager.h"
#include "game/session/golden_effect_controller.h"
#include "game/session/tutorial.h"
#include "game/vehicles/heli_ride_helpers.h"
#include "game/vehicles/ride_follower.h"
#include "game/vehicles/speed_giver.h"

namespace rides_test {
namespace {

// Describes one waypoint. Trailing fields may be left out of the braces, so a row holding just a
// position is an ordinary point with speed 5.
struct Point {
  eng::Vec3 at;
  float speed = 5;
  bool alert = false, fail = false, interjection = false;
};

// Runs the player's rides along tagged routes and records what they tell the rest of the game.
// SetUp places three logs under the tags env, ingamegui and enemy_soldier, which catch wave
// requests, the lost level and the alarm. A test builds its route first and then calls ride, since
// the ride looks up its points by tag; after that it either steps the world for real flight or
// calls next_pt to force arrivals. The ride's state is read from current_pt, chasing_speed and
// holding.
class RideTest : public RidesFixture {
 protected:
  ride_log* env = nullptr;
  ride_log* gui = nullptr;
  ride_log* soldier = nullptr;

  void SetUp() override {
    RidesFixture::SetUp();
    env = &tagged_log("env", "env");
    gui = &tagged_log("ingamegui", "ingamegui");
    soldier = &tagged_log("soldier", "enemy_soldier");
  }
  // Children are created in the order of the list, which makes that order the route. Each child
  // carries a speed_giver with the row's speed and flags, since the ride takes them from the point
  // it reaches.
  eng::Object& route(const char* tag, const std::vector<Point>& pts) {
    auto& c = w.create(std::string("route_") + tag);
    c.set_tag(tag);
    for (size_t i = 0; i < pts.size(); ++i) {
      auto& p = w.create("wp" + std::to_string(i), &c);
      p.set_position(pts[i].at);
      auto* sg = p.add_component<game::speed_giver>();
      sg->speed = pts[i].speed;
      sg->can_alert = pts[i].alert;
      sg->can_fail_level = pts[i].fail;
      sg->interjection_point = pts[i].interjection;
    }
    return c;
  }
  // The component is added last, when tag and position are already set. The ride starts with the
  // next frame, so callers step once before reading its points.
  template <class R>
  R& ride(const eng::Vec3& at = eng::Vec3(0.f)) {
    auto& p = w.create("Player");
    p.set_tag("Player");
    p.set_position(at);
    return *p.add_component<R>();
  }
  // Targets the ride heads for, `n` arrivals in a row (arrivals forced by next_pt).
  std::vector<std::string> targets(game::ride_follower& r, int n) {
    // The name is read before the arrival is forced, so the first entry is the point the ride is
    // heading for at the time of the call.
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      out.push_back(r.way_points[static_cast<size_t>(r.current_pt)]->name());
      r.next_pt();
    }
    return out;
  }
};

TEST_F(RideTest, RouteIsTheContainersDescendantsInSceneOrderLoopingWithoutTheContainer) {
  auto& c = route("heli_wandering_pos", {{{0, 0, 50}}, {{50, 0, 50}}});
  // A nested waypoint comes right after its parent.
  auto& nested = w.create("wp1_child", c.child(0));
  nested.set_position({20, 0, 20});
  nested.add_component<game::speed_giver>();
  auto& r = ride<game::bird_movement_1>();
  frames(1);
  // Three waypoints give four entries because index 0 is the container. The route never heads
  // there: the five targets are indices 1, 2, 3, 1 and 2.
  ASSERT_EQ(r.way_points.size(), 4u);
  EXPECT_EQ(targets(r, 5), (std::vector<std::string>{"wp0", "wp1_child", "wp1", "wp0", "wp1_child"}));
}

TEST_F(RideTest, HelicopterAsksForAWaveAtEveryPointTheBoatOnlyAtTheEndOfASpeedUp) {
  struct Case {
    bool boat;
    int show_enemy_after_four_points;
  };
  for (Case c : {Case{false, 4}, Case{true, 0}}) {
    SCOPED_TRACE(c.boat ? "boat" : "helicopter");
    // The log outlives both rounds, so it is emptied to keep the helicopter's four requests out of
    // the boat's count.
    env->got.clear();
    const char* tag = c.boat ? "boat_wandering_pos" : "heli_wandering_pos";
    auto& rt = route(tag, {{{0, 0, 10}}, {{0, 0, 20}}, {{0, 0, 30}}});
    game::ride_follower* r = c.boat ? static_cast<game::ride_follower*>(&ride<game::bird_movement_Boat>())
                                    : &ride<game::bird_movement_1>();
    frames(1);  // the first point
    for (int i = 0; i < 3; ++i) r->next_pt();
    EXPECT_EQ(env->count("show_enemy"), c.show_enemy_after_four_points);
    // Route and ride are removed at once, so that the second round starts without leftovers.
    w.destroy_immediate(rt);
    w.destroy_immediate(r->object());
  }
}

// The speed runs 6, 7, then 10 after the speed-up. The third point's own 8 is ignored while that
// lasts, the interjection point sets 2 and ends it, and then 9 and 6 apply as usual. The boat asks
// for a wave just once, at the point that ends the speed-up.
TEST_F(RideTest, SpeedUpHoldsThroughOrdinaryPointsAndEndsAtTheNextInterjectionPoint) {
  route("boat_wandering_pos",
        {{{0, 0, 10}, 6}, {{0, 0, 20}, 7}, {{0, 0, 30}, 8}, {{0, 0, 40}, 2, false, false, true}, {{0, 0, 50}, 9}});
  auto& r = ride<game::bird_movement_Boat>();
  frames(1);
  EXPECT_FLOAT_EQ(r.chasing_speed, 6);  // each point gives its own speed
  r.next_pt();
  EXPECT_FLOAT_EQ(r.chasing_speed, 7);
  r.object().send_message("increase_speed");  // the wave release speeds the ride up
  EXPECT_FLOAT_EQ(r.chasing_speed, 10);
  EXPECT_TRUE(r.increase_speed_bool);
  r.next_pt();  // an ordinary point keeps the speed-up
  EXPECT_FLOAT_EQ(r.chasing_speed, 10);
  EXPECT_EQ(env->count("show_enemy"), 0);
  r.next_pt();  // the interjection point: its own speed, the next wave, the speed-up over
  EXPECT_FLOAT_EQ(r.chasing_speed, 2);
  EXPECT_FALSE(r.increase_speed_bool);
  EXPECT_FALSE(r.slow_speed);
  EXPECT_EQ(env->count("show_enemy"), 1);
  r.next_pt();
  EXPECT_FLOAT_EQ(r.chasing_speed, 9);
  r.next_pt();  // back at point 1, an ordinary point again
  EXPECT_FLOAT_EQ(r.chasing_speed, 6);
  EXPECT_EQ(env->count("show_enemy"), 1);
}

TEST_F(RideTest, FlyingTheRouteRaisesTheAlarmAndLosesTheLevelAtTheirPoints) {
  // Point 1 raises the alarm and point 3 loses the level, with a plain point between them, so the
  // two messages can be told apart in time.
  route("heli_wandering_pos", {{{0, 0, 15}, 10, true}, {{0, 0, 30}, 10}, {{0, 0, 45}, 10, false, true}});
  auto& r = ride<game::bird_movement_1>();
  ASSERT_TRUE(run_until([&] { return soldier->count("start_action") == 1; }));
  EXPECT_EQ(gui->count("game_lost_called"), 0);
  // The half unit of slack covers movement within the step in which the arrival is noticed.
  EXPECT_LE(eng::distance(r.object().position(), eng::Vec3(0, 0, 15)), game::ride_follower::kArrivalDistance + 0.5f);
  ASSERT_TRUE(run_until([&] { return gui->count("game_lost_called") == 1; }));
  EXPECT_EQ(soldier->count("start_action"), 1);  // the failing point is not an alarm point
  // The ride goes on round its loop: point 1 again.
  EXPECT_EQ(r.current_pt, 1);
}

TEST_F(RideTest, ARideThatHasLeftAPointBehindCirclesBackToIt) {
  // Heading away from the point at full speed: it carries on, turns round and reaches it.
  route("heli_wandering_pos", {{{2, 0, -30}, 10}, {{200, 0, 0}, 5}});
  auto& r = ride<game::bird_movement_1>();
  float furthest = 0;
  // The furthest z is updated on every step before the arrival is judged. Reaching index 2 proves
  // that point 1, which lies behind the start, was really visited and not skipped.
  ASSERT_TRUE(run_until([&] {
    furthest = std::max(furthest, r.object().position().z);
    return r.current_pt == 2;
  }, 1000));
  EXPECT_GT(furthest, 3.3f);  // it went on past its start before turning back
}

TEST_F(RideTest, TheRideWaitsDuringTheGoldenBulletAndTheTutorial) {
  route("heli_wandering_pos", {{{0, 0, 100}, 5}, {{0, 0, 200}, 5}});
  auto& r = ride<game::bird_movement_1>();
  frames(2);
  // Each pass raises one of the two static flags through its pointer and lowers it again, so each
  // is shown to stop the ride by itself. While a flag is up the position must not change at all;
  // five frames later the ride must have moved on.
  for (bool* flag : {&game::golden_effect_controller::is_golden_bullet, &game::tutorial::is_tut_running}) {
    eng::Vec3 before = r.object().position();
    *flag = true;
    frames(20);
    EXPECT_EQ(r.object().position(), before);
    *flag = false;
    frames(5);
    EXPECT_GT(eng::distance(r.object().position(), before), 0.1f);
  }
}

TEST_F(RideTest, RoutesTooShortToRideHoldTheRideStillAndSayWhy) {
  struct Case {
    const char* what;
    int points;
    bool container;
  };
  for (Case c : {Case{"no container", 0, false}, Case{"empty container", 0, true}, Case{"single point", 1, true}}) {
    SCOPED_TRACE(c.what);
    eng::log::Capture log;
    eng::Object* rt = nullptr;
    if (c.container) {
      std::vector<Point> pts;
      for (int i = 0; i < c.points; ++i) pts.push_back({{0, 0, 6}, 10});
      rt = &route("heli_wandering_pos", pts);
    }
    auto& r = ride<game::bird_movement_1>();
    // The single point is 6 units away at speed 10, so the ride has time to reach it and then come
    // to rest.
    frames(400);
    EXPECT_TRUE(r.holding());
    EXPECT_FALSE(r.is_moving);
    // Doubles as the upper limit in each row: no request without points, and at most one with a
    // single point, so the ride does not keep arriving at the same place.
    EXPECT_LE(env->count("show_enemy"), c.points);  // a single point is visited once
    EXPECT_EQ(log.count("holds still"), 1);
    if (!c.container) {
      EXPECT_TRUE(log.contains("heli_wandering_pos Container Could not found"));
    }
    env->got.clear();
    // The route is null in the row without a container, hence the check.
    if (rt) w.destroy_immediate(*rt);
    w.destroy_immediate(r.object());
  }
}

TEST_F(RideTest, ApproachFliesToTheFirstPointThenHandsOverToTheRide) {
  route("heli_wandering_pos", {{{0, 0, 3}, 5}, {{0, 0, 40}, 5}});
  auto& p = w.create("Player");
  p.set_tag("Player");
  auto* ride_part = p.add_component<game::bird_movement_1>();
  // Switched off before any frame runs, so that the approach alone moves the player; arriving must
  // switch this part on and the approach off.
  ride_part->set_enabled(false);
  auto* approach = p.add_component<game::heli_movement>();
  ASSERT_TRUE(run_until([&] { return approach->reached; }, 200));
  EXPECT_FALSE(approach->enabled());
  EXPECT_TRUE(ride_part->enabled());
  EXPECT_LE(eng::distance(p.position(), eng::Vec3(0, 0, 3)), game::heli_movement::kReachedDistance);
}

TEST_F(RideTest, WaveReleaseAndRideTalkToEachOther) {
  // The ride's "show_enemy" shows the next group; the release's speed-up reaches the ride.
  auto& layout = w.create("layout");
  layout.set_tag("env");
  // The recording object gives up its tag so that the layout is the only one called env and the
  // ride's messages reach the real Wave_manager.
  env->object().set_tag("Untagged");
  auto* waves = layout.add_component<game::Wave_manager>();
  waves->tower_pos.clear();
  for (int i = 0; i < 2; ++i) {
    auto& g = w.create("group" + std::to_string(i));
    // Groups start hidden, so finding one active later proves that a request switched it on.
    g.set_active(false);
    waves->wave.emplace_back(&g);
  }
  route("heli_wandering_pos", {{{0, 0, 50}, 4}, {{0, 0, 100}, 4}});
  auto& r = ride<game::bird_movement_1>();
  // Within this frame the ride starts and asks for its first wave, which shows group 0 and leaves
  // group 1 hidden.
  frames(1);
  EXPECT_TRUE(waves->wave[0]->active_self());
  EXPECT_FALSE(waves->wave[1]->active_self());
  EXPECT_FLOAT_EQ(r.chasing_speed, 4);
  // Releasing a wave directly shows the next group and also sends the speed-up, which lifts the
  // ride from 4 to 10.
  waves->enable_next_wave();
  EXPECT_TRUE(waves->wave[1]->active_self());
  EXPECT_FLOAT_EQ(r.chasing_speed, 10);
  EXPECT_FALSE(game::GameManager::waves_completed);
  // Both groups are out by now, so this further call finds none left and marks the waves as
  // completed.
  waves->enable_next_wave();
  EXPECT_TRUE(game::GameManager::waves_completed);
}

}  // namespace
}  // namespace rides_test
