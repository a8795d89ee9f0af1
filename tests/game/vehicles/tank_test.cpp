// The tank: the drive over the ground to where it is sent, the stop, the turret's turn and its
// shells; armour, smoke at half health, the wreck and one count however many lethal hits arrive.
#include "vehicles_fixture.h"

#include "engine/physics/physics.h"
#include "game/enemies/enemy_bullet_mover.h"
#include "game/player/rotate.h"
#include "game/session/GameManager.h"
#include "game/vehicles/tank_controller.h"

namespace vehicles_test {
namespace {

// Hits a tank twice within one frame.
class tank_double_hitter : public eng::Component {
  ENGINE_COMPONENT(tank_double_hitter)
 public:
  eng::Ref<game::tank_controller> target;
  float amount = 0;
  void update() override {
    if (!target) return;
    target->damage_is(amount);
    target->damage_is(amount);
    target.reset();
  }
  static void describe(eng::TypeBuilder<tank_double_hitter>&) {}
};
ENGINE_REGISTER(tank_double_hitter)

float flat_distance(const eng::Vec3& a, const eng::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class TankTest : public VehiclesFixture {
 protected:
  eng::Object* cam = nullptr;
  void SetUp() override {
    VehiclesFixture::SetUp();
    make_player({0, 2, -100});
    cam = &make_camera({0, 2, -100});
    // A field of ground, its top at y = 0.
    auto& ground = w.create("ground");
    ground.set_tag("ground");
    ground.set_position({0, -0.5f, 0});
    ground.add_component<eng::BoxCollider>()->size = {600, 1, 600};
  }
  game::tank_controller& tank(const eng::Vec3& at) {
    return *spawn("templates/tank", at).get_component<game::tank_controller>();
  }
};

TEST_F(TankTest, DrivesOverTheGroundToItsDestinationStopsTurnsItsTurretAndFires) {
  // Released a little above the ground, as a start point may be.
  auto& t = tank({30, 3, 80});
  eng::Ref<eng::Object> body = &t.object();
  auto& dest = w.create("dest");
  dest.set_position({10, 1.1f, 20});
  frames(1);
  body->send_message("SetDestination", eng::arg(&dest));
  ASSERT_TRUE(t.moving);
  bool fired_while_driving = false;
  ASSERT_TRUE(run_until([&] {
    if (!t.arrived() && count_named("tank_shell") > 0) fired_while_driving = true;
    return t.arrived();
  }));
  EXPECT_FALSE(fired_while_driving);
  const float left = flat_distance(body->position(), dest.position());
  EXPECT_LE(left, t.stopping_distance + 1e-3f);
  EXPECT_GT(left, t.stopping_distance - 0.2f);  // it stops once within reach, not on the point
  EXPECT_NEAR(body->position().y, t.ride_height, 0.05f);  // on the ground all the way in
  // Facing the way it came in (from +z and +x towards the destination).
  const eng::Vec3 way = glm::normalize(eng::Vec3(-20, 0, -60));
  EXPECT_GT(glm::dot(body->forward(), way), 0.98f);
  for (auto& wheel : t.wheels) {
    ASSERT_TRUE(wheel);
    EXPECT_FALSE(wheel->enabled());
  }
  // It drove at 4 m/s: some 61 m take about 15 s, a little more for turning on the spot.
  EXPECT_GT(eng::Time::time(), 61.f / 4.f - 0.5f);
  EXPECT_LT(eng::Time::time(), 61.f / 4.f + 3.f);

  // The player is up a hill off to its side: the turret swings round, the barrel rises and the
  // gun fires at the camera.
  w.find_with_tag("Player")->set_position({-80, 28, 30});
  cam->set_position({-80, 30, 30});
  const float off_before = t.aim_error();
  EXPECT_GT(off_before, 45.f);
  ASSERT_TRUE(run_until([&] { return t.shells_fired > 0; }, 800));
  ASSERT_TRUE(t.muzzle_flash);
  EXPECT_TRUE(t.muzzle_flash->active_self());  // the flash shows for a moment
  EXPECT_LT(t.aim_error(), t.aim_tolerance);
  EXPECT_GT(off_before, t.aim_error());
  EXPECT_GT(std::abs(eng::delta_angle(eng::euler_angles(body->rotation()).y, eng::euler_angles(t.turret->rotation()).y)), 5.f);
  EXPECT_GT(t.gun->forward().y, 0.2f);
  auto shells = w.find_objects_of_type<game::enemy_bullet_mover>();
  ASSERT_EQ(shells.size(), 1u);
  EXPECT_LE(glm::length(shells[0]->target - cam->position()), std::sqrt(3.f) * t.spread + 1e-3f);
  EXPECT_TRUE(shells[0]->is_rocket);  // it bursts where it lands
  EXPECT_EQ(cues->count("play_rocket_sound"), 1);  // the shot is heard
  frames(10);
  EXPECT_FALSE(t.muzzle_flash->active_self());
  // The hull stays put while it fights.
  const eng::Vec3 stood = body->position();
  frames(100);
  EXPECT_EQ(body->position(), stood);
}

TEST_F(TankTest, ItsHullLiesAlongTheSlopeItDrivesOver) {
  struct Case {
    const char* name;
    eng::Vec3 slope;          // the ramp's rotation, degrees
    float forward_y, right_y;  // how the hull points, once up the ramp
  };
  const float s10 = std::sin(glm::radians(10.f)), s8 = std::sin(glm::radians(8.f));
  const std::vector<Case> cases = {
      {"uphill", {-10, 0, 0}, s10, 0},
      {"downhill", {10, 0, 0}, -s10, 0},
      {"across a side slope, right side up", {0, 0, 8}, 0, s8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& ramp = w.create("ramp");
    ramp.set_position({200, 6, 30});  // above the field all along the way
    ramp.set_euler_angles(c.slope);
    ramp.add_component<eng::BoxCollider>()->size = {60, 1, 90};
    auto& t = tank({200, 8, 5});
    eng::Ref<eng::Object> body = &t.object();
    auto& dest = w.create("dest");
    dest.set_position({200, 0, 45});
    frames(1);
    t.SetDestination(&dest);
    ASSERT_TRUE(run_until([&] { return t.arrived(); }));
    EXPECT_NEAR(body->forward().y, c.forward_y, 0.02f);
    EXPECT_NEAR(body->right().y, c.right_y, 0.02f);
    EXPECT_GT(glm::dot(glm::normalize(eng::Vec3(body->forward().x, 0, body->forward().z)), eng::Vec3(0, 0, 1)), 0.999f);
    w.destroy_immediate(*body);
    w.destroy_immediate(ramp);
    w.destroy_immediate(dest);
  }
}

TEST_F(TankTest, NeverSentAnywhereItFightsFromWhereItStands) {
  auto& t = tank({0, 1.1f, 40});
  frames(1);
  EXPECT_TRUE(t.arrived());
  ASSERT_TRUE(run_until([&] { return t.shells_fired > 0; }, 800));
  // A destination that goes away mid-drive stops it where it is; it fights on.
  auto& t2 = tank({40, 1.1f, 40});
  auto* dest = &w.create("dest");
  dest->set_position({40, 1.1f, -20});
  frames(1);
  t2.SetDestination(dest);
  frames(30);
  w.destroy(*dest);
  frames(2);
  EXPECT_TRUE(t2.arrived());
  EXPECT_FALSE(t2.moving);
}

TEST_F(TankTest, ArmourSmokeAtHalfAndDestruction) {
  // 3000 health; rifle bullets (below 5000) go through at half, rockets and strikes in full.
  struct Case {
    const char* name;
    std::vector<float> hits;
    bool smoke, destroyed;
  };
  const std::vector<Case> cases = {
      {"a bullet scratches it", {1000}, false, false},
      {"a strong bullet is still a bullet", {4999}, true, false},
      {"bullets short of half health", std::vector<float>(5, 500), false, false},
      {"bullets to half health", std::vector<float>(6, 500), true, false},
      {"bullets to the end", std::vector<float>(12, 500), true, true},
      {"a rocket", {15010}, true, true},
      {"an air strike", {10000}, true, true},
      {"a blast at the piercing strength", {5000}, true, true},
      {"nothing or nonsense does nothing", {0, -5000}, false, false},
  };
  int destroyed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::GameManager::tank_destroyed = 0;
    auto& t = tank({0, 1.1f, 40});
    eng::Ref<eng::Object> body = &t.object();
    eng::Ref<eng::Object> smoke = t.smoke_effect;
    frames(1);
    ASSERT_TRUE(smoke);
    EXPECT_FALSE(smoke->active_self());
    for (float d : c.hits)
      if (body) body->send_message("damage_is", eng::arg(d));
    frames(1);
    EXPECT_EQ(static_cast<bool>(body), !c.destroyed);
    EXPECT_EQ(game::GameManager::tank_destroyed, c.destroyed ? 1 : 0);
    if (body) {
      EXPECT_EQ(smoke->active_self(), c.smoke);
      w.destroy_immediate(*body);
    }
    destroyed += c.destroyed ? 1 : 0;
  }
  EXPECT_EQ(count_named("tank_wreck"), destroyed);
  EXPECT_EQ(count_named("vehicle_explosion"), destroyed);
  EXPECT_EQ(cues->count("barrel_shot_sound"), destroyed);
}

TEST_F(TankTest, TwoLethalHitsInOneFrameCountOneTankAndLeaveOneWreck) {
  auto& t = tank({5, 1.1f, 40});
  frames(1);
  auto* h = w.create("hitter").add_component<tank_double_hitter>();
  h->target = &t;
  h->amount = 15010;
  frames(2);
  EXPECT_EQ(game::GameManager::tank_destroyed, 1);
  EXPECT_EQ(count_named("tank_wreck"), 1);
  EXPECT_EQ(count_named("vehicle_explosion"), 1);
  EXPECT_EQ(cues->count("barrel_shot_sound"), 1);
  EXPECT_TRUE(w.find_objects_of_type<game::tank_controller>().empty());
}

TEST_F(TankTest, TrialTanksAreWeaker) {
  game::GameManager::game_mode = 0;
  auto& t = tank({0, 1.1f, 40});
  frames(1);
  EXPECT_FLOAT_EQ(t.total_health, game::tank_controller::kTrialHealth);
}

}  // namespace
}  // namespace vehicles_test
