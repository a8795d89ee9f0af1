// Attack boats: sailing and dropping the soldiers aboard, the turret's aim, damage, smoke and one
// count per boat however many lethal hits arrive together.
#include "rides_fixture.h"

#include "engine/physics/physics.h"
#include "game/enemies/enemy_attacking.h"
#include "game/enemies/enemy_bullet_mover.h"
#include "game/session/GameManager.h"
#include "game/session/golden_effect_controller.h"
#include "game/vehicles/boat.h"

namespace rides_test {
namespace {

// Hits a target twice within one frame.
class double_hitter : public eng::Component {
  ENGINE_COMPONENT(double_hitter)
 public:
  eng::Ref<eng::Object> target;
  float amount = 0;
  void update() override {
    // An empty reference makes the component idle, both before a target is assigned and after the
    // hits are delivered.
    if (!target) return;
    auto* health = target->get_component<game::BoatHealth>();
    // The pointer is fetched once and used for both calls, so the second hit reaches the same
    // health component after the first was already lethal but before the frame ends.
    health->damage_is(amount);
    health->damage_is(amount);
    // Dropping the target limits the double hit to a single frame.
    target.reset();
  }
  static void describe(eng::TypeBuilder<double_hitter>&) {}
};
ENGINE_REGISTER(double_hitter)

class BoatTest : public RidesFixture {
 protected:
  ride_log* cues = nullptr;
  void SetUp() override {
    RidesFixture::SetUp();
    cues = &tagged_log("interactive_sound", "interactive_sound");
  }
  // A template with nothing but a name is enough here: what the boat spawns can be counted by name
  // without real effects or assets.
  std::shared_ptr<const eng::Template> marker(const std::string& name) {
    return eng::Template::from_json("test/" + name, {{"name", name}});
  }
  eng::Object& boat(const eng::Vec3& at) {
    auto& b = w.create("boat");
    b.set_tag("Enemy");
    b.set_position(at);
    auto* health = b.add_component<game::BoatHealth>();
    health->explosion = marker("explosion");
    health->destory_boat = marker("wreck");
    auto& smoke = w.create("smoke", &b);
    // The smoke starts hidden, so seeing it active later proves that damage switched it on.
    smoke.set_active(false);
    health->smoke_effect = &smoke;
    return b;
  }
  // Objects marked for destruction can still be listed among the roots, so they are skipped. Only
  // roots are looked at, so children with the same name do not count.
  int count_named(const std::string& name) {
    int n = 0;
    for (eng::Object* r : w.roots())
      if (!r->destroying() && r->name() == name) ++n;
    return n;
  }
};

TEST_F(BoatTest, SailsToItsDestinationDropsItsDirectSoldiersAndStartsTheTurret) {
  auto& b = boat({0, 0, 0});
  auto* sail = b.add_component<game::BoatMovement>();
  sail->speed = 20;
  auto* turret = b.add_component<game::enemy_boat_attacking>();
  // The turret and the gunner's attack are switched off first, so finding them enabled on arrival
  // shows that the boat did it.
  turret->set_enabled(false);
  auto& aboard = w.create("gunner", &b);
  aboard.set_tag("enemy_soldier");
  auto* attack = aboard.add_component<game::enemy_attacking_1>();
  attack->set_enabled(false);
  // The stowaway sits one level deeper and carries the same tag as the gunner, so the tag alone
  // must not be enough to be dropped.
  auto& deck = w.create("deck", &b);
  auto& below = w.create("stowaway", &deck);
  below.set_tag("enemy_soldier");
  auto& dest = w.create("dest");
  dest.set_position({0, 0, 30});
  frames(1);
  b.send_message("SetDestination", eng::arg(&dest));
  EXPECT_TRUE(sail->move);
  frames(20);
  EXPECT_TRUE(aboard.parent() == &b);  // still sailing
  ASSERT_TRUE(run_until([&] { return sail->arrived(); }, 400));
  EXPECT_LE(eng::distance(b.position(), dest.position()), game::BoatMovement::kArrivalDistance);
  EXPECT_EQ(aboard.parent(), nullptr);
  EXPECT_TRUE(attack->enabled());
  EXPECT_EQ(below.parent(), &deck);  // a child of a child stays aboard
  EXPECT_TRUE(turret->enabled());
  EXPECT_FALSE(sail->move);
  // Close to the destination the damage figure follows 10 / distance and never divides by zero.
  EXPECT_TRUE(std::isfinite(sail->damage_to_receive));
}

TEST_F(BoatTest, HealthSmokeAndDestruction) {
  struct Case {
    std::vector<float> hits;
    bool smoke, destroyed;
  };
  // The cases sit on both sides of the two limits: smoke appears at a total of 1000 and the boat
  // is destroyed at 2000. Thus 1000 + 999 = 1999 still floats, while 1500 + 500 sinks it as surely
  // as a single 2000.
  for (Case c : {Case{{999}, false, false}, Case{{1000}, true, false}, Case{{1000, 999}, true, false},
                 Case{{2000}, true, true}, Case{{1500, 500}, true, true}}) {
    SCOPED_TRACE(testing::PrintToString(c.hits));
    game::GameManager::tank_destroyed = 0;
    auto& b = boat({0, 0, 0});
    auto* h = b.get_component<game::BoatHealth>();
    eng::Ref<eng::Object> smoke = h->smoke_effect;
    eng::Ref<eng::Object> life(&b);
    frames(1);
    for (float d : c.hits) {
      // A lethal hit can remove the boat, so the reference is tested before each further message.
      if (life) b.send_message("damage_is", eng::arg(d));
    }
    frames(1);
    EXPECT_EQ(static_cast<bool>(life), !c.destroyed);
    EXPECT_EQ(game::GameManager::tank_destroyed, c.destroyed ? 1 : 0);
    if (life) {
      EXPECT_EQ(smoke->active_self(), c.smoke);
      // Immediate removal keeps a surviving boat out of the next case, which starts in the same
      // world.
      w.destroy_immediate(b);
    }
  }
  // The log spans all five cases, and two of them destroy their boat.
  EXPECT_EQ(cues->count("barrel_shot_sound"), 2);
}

TEST_F(BoatTest, TwoLethalHitsInOneFrameCountOneBoatAndLeaveOneWreck) {
  auto& b = boat({5, 0, 5});
  frames(1);
  auto& hitter = w.create("hitter");
  auto* h = hitter.add_component<double_hitter>();
  h->target = &b;
  h->amount = 10000;
  // The first frame delivers both hits, and the second leaves time for the removal and the spawned
  // objects to settle before counting.
  frames(2);
  EXPECT_EQ(game::GameManager::tank_destroyed, 1);
  EXPECT_EQ(count_named("wreck"), 1);
  EXPECT_EQ(count_named("explosion"), 1);
  EXPECT_EQ(cues->count("barrel_shot_sound"), 1);
}

TEST_F(BoatTest, TrialBoatsAreWeaker) {
  // The mode is set before the boat is created, because its health is chosen from the mode as it
  // starts.
  game::GameManager::game_mode = 0;
  auto& b = boat({0, 0, 0});
  frames(1);
  EXPECT_FLOAT_EQ(b.get_component<game::BoatHealth>()->total_health, game::BoatHealth::kTrialHealth);
}

class TurretTest : public BoatTest {
 protected:
  eng::Object* player = nullptr;
  eng::Object* cam = nullptr;
  game::enemy_boat_attacking* turret = nullptr;
  void SetUp() override {
    BoatTest::SetUp();
    player = &w.create("Player");
    player->set_tag("Player");
    player->set_position({0, 10, 100});
    cam = &w.create("cam");
    cam->set_tag("MainCamera");
    // The camera stands 1.7 above the player. With a vertical scatter of -1.5 to 0.5 the scattered
    // shots aim between 10.2 and 12.2, so they can never match the player's own height of 10.
    cam->set_position({0, 11.7f, 100});
    auto& b = boat({0, 0, 0});
    turret = b.add_component<game::enemy_boat_attacking>();
    // The rocket carries only the mover component, whose target field reveals where the shot was
    // aimed.
    turret->bullet_prefab = eng::Template::from_json(
        "test/boat_rocket", {{"name", "boat_rocket"}, {"components", {{{"type", "enemy_bullet_mover"}}}}});
    turret->firerate = 1;
  }
};

TEST_F(TurretTest, EveryFifthShotAimsAtThePlayerTheOthersScatterAroundTheCamera) {
  frames(1);
  for (int shot = 1; shot <= 15; ++shot) {
    // Calling the attack directly skips the pauses between shots, so shots 5, 10 and 15 are
    // exactly the ones aimed at the player.
    eng::Object* b = turret->boat_Attack();
    ASSERT_NE(b, nullptr);
    eng::Vec3 aim = b->get_component<game::enemy_bullet_mover>()->target;
    SCOPED_TRACE(shot);
    if (shot % 5 == 0) {
      EXPECT_EQ(aim, player->position());
    } else {
      eng::Vec3 off = aim - cam->position();
      // The sideways scatter takes whole steps from -2 to 1. Exact comparison works because the
      // camera's x is 0 and the subtraction loses nothing.
      EXPECT_TRUE(off.x == -2 || off.x == -1 || off.x == 0 || off.x == 1) << off.x;
      EXPECT_GE(off.y, -1.5f);
      EXPECT_LE(off.y, 0.5f);
      EXPECT_FLOAT_EQ(off.z, 0);
    }
    w.destroy_immediate(*b);
  }
  EXPECT_EQ(cues->count("play_rocket_sound"), 15);
}

TEST_F(TurretTest, NoShotsDuringTheGoldenBulletButThePausesGoOn) {
  game::golden_effect_controller::is_golden_bullet = true;
  frames(300);  // six seconds: several pauses of one second
  EXPECT_EQ(cues->count("play_rocket_sound"), 0);
  // Held-back shots must not advance the count either, or the rhythm of every fifth aimed shot
  // would shift.
  EXPECT_EQ(turret->bullet_count, 0);
  game::golden_effect_controller::is_golden_bullet = false;
  // 120 frames are 2.4 s, longer than two pauses of one second, so a turret whose cycle kept
  // running must have fired by then.
  frames(120);
  EXPECT_GE(cues->count("play_rocket_sound"), 1);
}

}  // namespace
}  // namespace rides_test
