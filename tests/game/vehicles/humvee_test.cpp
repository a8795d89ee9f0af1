// The humvee: the drive to its end point, the stop and the gun, damage with smoke, wreck and count,
// and what it does with bad point lists.
#include "vehicles_fixture.h"

#include "game/enemies/enemy_weapon_controller.h"
#include "game/player/rotate.h"
#include "game/session/GameManager.h"
#include "game/vehicles/Humvee_Mover.h"
#include "game/vehicles/humvee_controller.h"

namespace vehicles_test {
namespace {

// Drives humvees from a template along numbered start and end points, then damages them and reads
// the smoke, the wreck and the static counter; a second kind, humvee_controller, is built bare at
// the end of the file. The point lists must exist before a humvee is spawned, and its number
// selects the same entry in both. While canProceed is true the humvee drives and its gun is
// silent; once it turns false, the gun may fire.
class HumveeTest : public VehiclesFixture {
 protected:
  void SetUp() override {
    VehiclesFixture::SetUp();
    make_player({0, 2, -100});
    make_list("humvee_starts", {{0, 1, 60}, {20, 1, 60}}, "humvee_spawn_pos");
    make_list("humvee_ends", {{0, 1, 20}, {20, 1, 20}}, "humvee_end_pos");
  }
  // The default position is start point 0. A caller using another valid number passes the matching
  // start itself, as the first test does with number 1.
  game::Humvee_Mover& humvee(int id, const eng::Vec3& at = {0, 1, 60}) {
    eng::Object& h = spawn("templates/humvee", at);
    h.send_message("set_spawn_id", eng::arg(id));
    return *h.get_component<game::Humvee_Mover>();
  }
  static game::enemy_weapon_controller& gun(game::Humvee_Mover& h) {
    return *h.object().find("turret/gun")->get_component<game::enemy_weapon_controller>();
  }
};

TEST_F(HumveeTest, DrivesToTheEndPointOfItsNumberStopsShortAndOnlyThenFires) {
  auto& h = humvee(1, {20, 1, 60});
  eng::Ref<eng::Object> body = &h.object();
  bool fired_while_driving = false;
  ASSERT_TRUE(run_until([&] {
    // Looked at on every step of the drive and never reset, so a single moment of firing on the
    // way is enough to fail the test.
    if (h.canProceed && gun(h).can_fire) fired_while_driving = true;
    return !h.canProceed;
  }));
  EXPECT_FALSE(fired_while_driving);
  const float left = eng::distance(body->position(), eng::Vec3(20, 1, 20));
  EXPECT_LT(left, 2.f);
  EXPECT_GT(left, 1.8f);  // it stops as soon as it is within 2, not on the point
  EXPECT_TRUE(h.can_shoot);
  EXPECT_TRUE(gun(h).can_fire);
  // The wheel parts must still exist after the stop, but be switched off, so that they no longer
  // turn on a standing vehicle.
  for (auto& tire : h.tires) {
    ASSERT_TRUE(tire);
    EXPECT_FALSE(tire->enabled());
  }
  // It drove at 4 units per second: 38 units take about 9.5 s.
  EXPECT_NEAR(eng::Time::time(), 38.f / 4.f, 0.2f);
  // Facing its way: the forward axis points down the road (towards -z).
  EXPECT_LT(body->forward().z, -0.9f);
}

TEST_F(HumveeTest, DamageShowsSmokeAtHalfAndDestroysOnlyBelowZero) {
  struct Hit {
    int amount;
    bool smoke, destroyed;
  };
  // From 2000, the first hit leaves 1000, which is half and shows smoke. The second leaves 0,
  // which still counts as alive, and the last single point takes health to -1 and destroys it.
  const std::vector<Hit> hits = {{1000, true, false}, {1000, true, false}, {1, true, true}};
  auto& h = humvee(0);
  eng::Ref<eng::Object> body = &h.object();
  eng::Ref<eng::Object> smoke = h.smoke_effect;
  ASSERT_TRUE(smoke);
  frames(1);
  ASSERT_EQ(h.total_health, 2000);
  int step = 0;
  for (const Hit& hit : hits) {
    // The first two rows are identical, so the running number is what tells them apart in a
    // failure message.
    SCOPED_TRACE("hit " + std::to_string(step++));
    ASSERT_FALSE(h.is_destroyed);
    body->send_message("damage_is", eng::arg(static_cast<float>(hit.amount)));
    EXPECT_EQ(smoke->active_self(), hit.smoke);
    EXPECT_EQ(h.is_destroyed, hit.destroyed);
    if (hit.destroyed) break;
  }
  // The destroyed flag is set during the message itself, but the object is only checked for
  // removal after a frame.
  frames(1);
  EXPECT_FALSE(body);
  EXPECT_EQ(game::GameManager::humvee_destroyed, 1);
  EXPECT_EQ(cues->count("barrel_shot_sound"), 1);
  EXPECT_EQ(count_named("humvee_wreck"), 1);
  EXPECT_EQ(count_named("vehicle_explosion"), 1);
}

TEST_F(HumveeTest, HeavyHitsTrialHealthAndExplosionsCountOnce) {
  struct Case {
    const char* name;
    int mode;
    std::vector<float> damages;
    bool use_explode;
    int expected_health, count;
  };
  // Mode 0 gives 500 health in place of 2000. There 501 leaves -1 and counts, while 500 leaves
  // exactly 0 and the humvee survives. The last two rows strike twice before a frame passes and
  // must still count once.
  const std::vector<Case> cases = {
      {"air strike", 1, {10000}, false, 2000, 1},
      {"trial humvee has 500", 0, {501}, false, 500, 1},
      {"trial humvee survives 500", 0, {500}, false, 500, 0},
      {"two strikes in one frame", 1, {10000, 10000}, false, 2000, 1},
      {"explosive projectile", 1, {}, true, 2000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mode has to be set before the humvee is spawned and runs its first frame, because its
    // starting health depends on it.
    game::GameManager::game_mode = c.mode;
    game::GameManager::reset_level_counters();
    auto& h = humvee(0);
    eng::Ref<eng::Object> body = &h.object();
    frames(1);
    EXPECT_EQ(h.health, c.expected_health);
    for (float d : c.damages) body->send_message("damage_is", eng::arg(d));
    if (c.use_explode) {
      body->send_message("explode");
      body->send_message("explode");
    }
    frames(1);
    EXPECT_EQ(game::GameManager::humvee_destroyed, c.count);
    // Only a survivor needs removing by hand; the destroyed ones are already gone.
    if (c.count == 0) w.destroy(*body);
    frames(1);
  }
}

TEST_F(HumveeTest, ANumberWithoutAPointLeavesItStandingWithOneLogLine) {
  eng::log::Capture log;
  // Only numbers 0 and 1 have points in the two lists, so 7 finds nothing to drive to.
  auto& h = humvee(7);
  eng::Ref<eng::Object> body = &h.object();
  const eng::Vec3 start = body->position();
  frames(100);
  EXPECT_EQ(body->position(), start);
  EXPECT_FALSE(h.canProceed);
  EXPECT_EQ(log.count("no point 7"), 1);
  // It stands and fights from where it is.
  EXPECT_TRUE(gun(h).can_fire);
}

TEST_F(HumveeTest, AReturnLegWaitsFiveSecondsThenDrivesBackSilently) {
  auto& h = humvee(0);
  ASSERT_TRUE(run_until([&] { return !h.canProceed; }));
  // Called once the first leg is over, this makes the start point the next destination, so the
  // humvee ends up near (0, 1, 60) again.
  h.AssignPosition();
  // The two frame counts straddle the five-second wait: 240 frames are 4.8 s, and 20 more make 5.2
  // s, when it must be driving with its gun off.
  frames(240);  // 4.8 s: still standing and firing
  EXPECT_FALSE(h.canProceed);
  EXPECT_TRUE(gun(h).can_fire);
  frames(20);
  EXPECT_TRUE(h.canProceed);
  EXPECT_FALSE(gun(h).can_fire);
  ASSERT_TRUE(run_until([&] { return !h.canProceed; }));
  EXPECT_LT(eng::distance(h.object().position(), eng::Vec3(0, 1, 60)), 2.f);
}

}  // namespace
}  // namespace vehicles_test

namespace vehicles_test {
namespace {

TEST_F(HumveeTest, TheNavigationHumveeCountsEveryWayOfBeingTakenOut) {
  struct Case {
    const char* name;
    std::vector<int> hits;
    bool use_explode;
    bool destroyed;
  };
  // Health here behaves as 100: a hit of 100 leaves 0 and spares it, 101 destroys it. Rows with
  // use_explode call explode twice before any hits, and the count must still be one.
  const std::vector<Case> cases = {
      {"100 leaves it at 0", {100}, false, false},
      {"101 takes it out", {101}, false, true},
      {"explode, twice", {}, true, true},
      {"damage after explode", {500}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::GameManager::reset_level_counters();
    auto& o = w.create("nav_humvee");
    eng::Ref<eng::Object> ref = &o;
    auto* h = o.add_component<game::humvee_controller>();
    // The capture has to be in place before the first frame, because that is when the missing
    // agent is logged.
    eng::log::Capture log;
    frames(1);
    EXPECT_EQ(log.count("no navigation agent"), 1);  // it stands where it is
    {
      // As from inside a frame's callbacks: the destruction the first blow asks for waits, so the
      // second one still reaches the humvee.
      eng::World::CallbackScope in_callback(w);
      if (c.use_explode) {
        h->explode();
        h->explode();
      }
      for (int d : c.hits) h->damage(d);
    }
    frames(1);
    EXPECT_EQ(game::GameManager::humvee_destroyed, c.destroyed ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(ref), !c.destroyed);
    if (ref) w.destroy(*ref);
    frames(1);
  }
}

}  // namespace
}  // namespace vehicles_test
