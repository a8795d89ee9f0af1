// The air strike: heavy enemies first, then every soldier of the field a tenth of a second apart,
// then the view and the buttons handed back; strikes that end without a missile.
#include "vehicles_fixture.h"

#include "engine/render/render.h"
#include "game/player/air_strike_movement.h"
#include "game/player/store_item_controller.h"
#include "game/session/GameManager.h"

namespace vehicles_test {
namespace {

// Places the player and the camera at the same spot and gives the camera a distinctive culling
// mask. The strike sets that mask to 0 while it runs, so finding 0x5f again shows that the earlier
// value was restored and not replaced by some default.
class AirStrikeTest : public VehiclesFixture {
 protected:
  eng::render::Camera* cam = nullptr;
  void SetUp() override {
    VehiclesFixture::SetUp();
    make_player({0, 2, -100});
    cam = make_camera({0, 2, -100}).get_component<eng::render::Camera>();
    cam->culling_mask = 0x5f;
  }
  // What the consumables holder does when the player calls a strike.
  void call_strike() {
    // The lock is raised before the jet exists, as the strike itself only lowers it. The tests
    // wait for it to drop as the sign that a strike is over.
    game::store_item_controller::can_fire_air = true;
    eng::Object& jet = w.instantiate(*tmpl("templates/strike_jet"), eng::Vec3(-10, 0, -100), eng::kIdentity);
    jet.look_at(eng::Vec3(0, 2, -100));
  }
  // Gives null when no missile is in flight, so it serves both as a presence check and as access
  // to the object.
  eng::Object* missile() const {
    auto all = w.find_objects_of_type<game::missile>();
    return all.empty() ? nullptr : &all.front()->object();
  }
};

TEST_F(AirStrikeTest, HeavyEnemiesThenEverySoldierATenthApartThenTheViewComesBack) {
  recorder& humvee = make_target("humvee", "Enemy", {30, 1, 0});
  recorder& horse = make_target("horse", "horse", {40, 1, 0});
  std::vector<recorder*> soldiers;
  for (int i = 0; i < 5; ++i) soldiers.push_back(&make_target("soldier" + std::to_string(i), "enemy_soldier", {3.f * i, 0, 10}));
  call_strike();
  frames(2);
  ASSERT_TRUE(missile());
  EXPECT_EQ(cam->culling_mask, 0);  // the strike owns the view
  EXPECT_EQ(cues->count("play_request_air_support"), 1);
  // The limit of 3000 frames is 60 s of game time, so a strike that never releases the lock fails
  // the test instead of hanging it.
  ASSERT_TRUE(run_until([&] { return !game::store_item_controller::can_fire_air; }, 3000));
  EXPECT_EQ(cam->culling_mask, 0x5f);
  frames(1);
  EXPECT_FALSE(missile());

  ASSERT_EQ(humvee.names(), std::vector<std::string>{"damage_is 10000"});
  ASSERT_EQ(horse.names(), std::vector<std::string>{"damage_is 10000"});
  // The first soldier dies at the impact, each next one after a wait of a tenth (a frame's
  // granularity: with 0.02 s frames a tenth ends on the fifth or sixth frame).
  float previous = humvee.got[0].at;
  for (size_t i = 0; i < soldiers.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(soldiers[i]->names(), std::vector<std::string>{"die_with_air_strike"});
    const float gap = soldiers[i]->got[0].at - previous;
    // The comparison starts from the humvee's hit time, so a gap of zero means the first soldier
    // falls in the same frame as the heavy enemies.
    if (i == 0) {
      EXPECT_FLOAT_EQ(gap, 0.f);
    } else {
      // The wait may overrun by up to one 0.02 s frame, hence 0.1 to 0.12; the small tolerance
      // absorbs float error in the recorded times.
      EXPECT_GE(gap, 0.1f - 1e-4f);
      EXPECT_LE(gap, 0.12f + 1e-4f);
    }
    previous = soldiers[i]->got[0].at;
  }
}

TEST_F(AirStrikeTest, WithoutVehiclesHorsesSurviveAndGoneSoldiersStillCostTheirTenth) {
  recorder& horse = make_target("horse", "horse", {40, 1, 0});
  std::vector<recorder*> soldiers;
  for (int i = 0; i < 4; ++i) soldiers.push_back(&make_target("soldier" + std::to_string(i), "enemy_soldier", {3.f * i, 0, 10}));
  call_strike();
  frames(2);
  // The soldier leaves after the strike has begun but before the impact, so his place in the
  // sequence is reached with nobody there.
  w.destroy(soldiers[2]->object());  // dies before its turn
  float impact_end = 0;
  ASSERT_TRUE(run_until([&] { return soldiers[0]->count("die_with_air_strike") == 1; }, 3000));
  const float first = soldiers[0]->got[0].at;
  ASSERT_TRUE(run_until([&] { return !game::store_item_controller::can_fire_air; }, 3000));
  impact_end = eng::Time::time();
  EXPECT_TRUE(horse.got.empty());
  // Four turns of a tenth each (up to a frame late), the gone soldier's included.
  EXPECT_GE(soldiers[3]->got[0].at - first, 0.3f - 1e-4f);
  // Three waits lie between the first and the fourth soldier: 3 x 0.1 = 0.3 at least and 3 x 0.12
  // = 0.36 at most. If the gone soldier were skipped, two waits would give 0.24 at most and fail
  // the lower bound.
  EXPECT_LE(soldiers[3]->got[0].at - first, 0.36f + 1e-4f);
  EXPECT_GE(impact_end - first, 0.4f - 1e-4f);
  // The lock drops after a fourth wait, which follows the last soldier: 4 x 0.12 = 0.48, plus one
  // frame for noticing it, gives 0.5.
  EXPECT_LE(impact_end - first, 0.5f + 1e-4f);
}

// The lock and the view must come back however a strike ends, since a lock left up would block the
// wait in the next case as well.
TEST_F(AirStrikeTest, EveryStrikeEndsAndGivesTheLockAndTheViewBack) {
  struct Case {
    const char* name;
    bool soldier, vehicle, remove_target, remove_missile;
  };
  const std::vector<Case> cases = {
      {"nobody on the field", false, false, false, false},
      {"only a vehicle", false, true, false, false},
      {"the target leaves before impact", true, false, true, false},
      {"the level is left during the dive", true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one camera, so the mask is set again to keep a failed case from spoiling the
    // next.
    cam->culling_mask = 0x5f;
    std::vector<eng::Ref<eng::Object>> made;
    recorder* vehicle = c.vehicle ? &make_target("humvee", "Enemy", {20, 1, 30}) : nullptr;
    if (vehicle) made.push_back(&vehicle->object());
    if (c.soldier) made.push_back(&make_target("soldier", "enemy_soldier", {0, 0, 20}).object());
    call_strike();
    frames(5);
    // The soldier is added last, so back() is the target here; this flag is only used in a case
    // that has a soldier.
    if (c.remove_target) w.destroy(*made.back());
    if (c.remove_missile) {
      ASSERT_TRUE(missile());
      w.destroy(*missile());
    }
    EXPECT_TRUE(run_until([&] { return !game::store_item_controller::can_fire_air; }, 600));  // within 12 s
    frames(1);
    EXPECT_EQ(cam->culling_mask, 0x5f);
    if (vehicle) {
      EXPECT_EQ(vehicle->count("damage_is 10000"), 1);
    }
    // Some objects are already gone by now, so each reference is tested before its object is
    // destroyed.
    for (auto& o : made)
      if (o) w.destroy(*o);
    frames(500);  // let the jet leave
  }
}

// Uses a real tank instead of a recorder, so the strike's damage passes through the tank's own
// destruction: one count and one wreck.
TEST_F(AirStrikeTest, ATankAloneOnTheFieldIsDestroyedAndCountedOnce) {
  eng::Ref<eng::Object> tank = &spawn("templates/tank", {20, 1.1f, 30});
  call_strike();
  ASSERT_TRUE(run_until([&] { return !game::store_item_controller::can_fire_air; }, 3000));
  frames(1);
  EXPECT_FALSE(tank);
  EXPECT_EQ(game::GameManager::tank_destroyed, 1);
  EXPECT_EQ(count_named("tank_wreck"), 1);
}

TEST_F(AirStrikeTest, ALevelStartClearsALockLeftBehind) {
  game::store_item_controller::can_fire_air = true;
  w.create("store").add_component<game::store_item_controller>();
  // No frame is run before this check, so the component has to clear the lock while it is being
  // added.
  EXPECT_FALSE(game::store_item_controller::can_fire_air);
}

// The table compares magnitudes only, because opposite directions may come out as 180 or -180. The
// sign is checked separately afterwards: turning from +z towards +x is positive and the way back
// negative. A zero vector has no direction and must yield 0.
TEST(MissileAngle, YawDifferenceOfTwoDirections) {
  struct Case {
    eng::Vec3 a, b;
    float expected;
  };
  const std::vector<Case> cases = {
      {{0, 0, 1}, {0, 0, 1}, 0},   {{0, 0, 1}, {1, 0, 0}, 90},  {{1, 0, 0}, {0, 0, 1}, -90},
      {{0, 0, 0}, {1, 0, 0}, 0},   {{0, 0, 1}, {0, 0, -1}, 180}, {{0, 0, 1}, {-1, 0, 0}, -90},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(std::abs(game::missile::AngleBetween(c.a, c.b)), std::abs(c.expected), 0.01f)
        << c.a.x << "," << c.a.z << " -> " << c.b.x << "," << c.b.z;
  EXPECT_GT(game::missile::AngleBetween({0, 0, 1}, {1, 0, 0}), 0.f);
  EXPECT_LT(game::missile::AngleBetween({1, 0, 0}, {0, 0, 1}), 0.f);
}

}  // namespace
}  // namespace vehicles_test
