// What a shot hits and what follows: damage of the visible bullet, the alarm, head shots, the
// miss penalty and the decisive kill.
#include "game/enemies/enemy_damage.h"
#include "game/player/GunHanddle.h"
#include "game/player/player_bullet_mover.h"
#include "game/player/player_damage_controller.h"
#include "game/session/GameManager.h"
#include "player_fixture.h"
#include "game/names.h"

namespace player_test {
namespace {

// Fires a real gun at targets placed side by side and checks both what Shoot() does at once and
// what the visible bullet carries away with it. build() lays out the scene, shoot_at() aims, waits
// for the gun and returns the bullet that the shot created, and the tests compare its damage and
// target with the gun's miss count, the head shot count and the alarm. Head shots and the alarm
// are static in Gun and shared by all guns, so table tests call next_case() before each row.
class GunHits : public PlayerFixture {
 protected:
  game::Gun* gun = nullptr;
  eng::Object* soldier = nullptr;
  eng::Object* other_soldier = nullptr;
  const eng::Vec3 kSoldier{0.f, 0.f, 50.f};
  const eng::Vec3 kBlocker{-20.f, 0.f, 50.f};
  const eng::Vec3 kHorse{-40.f, 0.f, 50.f};
  const eng::Vec3 kWall{40.f, 0.f, 50.f};
  const eng::Vec3 kSky{0.f, 500.f, 50.f};

  // The damage level is stored before the gun is made. Two soldiers are placed so that a hit on
  // one is not the decisive shot; tests of the last kill remove the second themselves.
  void build(int damage_level = 1, GunSetup setup = {.semi_auto = true}) {
    eng::prefs().set_int("weapon_1_damage", damage_level);
    make_camera();
    gun = &make_gun(setup);
    gun->player_bullet = w.assets().load<eng::Template>("templates/player_bullet");
    gun->head_shot_obj = &w.create("head_shot_mark");
    gun->head_shot_obj->set_active(false);
    soldier = &make_soldier(kSoldier);
    other_soldier = &make_soldier({20.f, 0.f, 50.f});
    make_target("blocker", kBlocker);
    make_target("horse", kHorse);
    make_target("wall", kWall);
    step();
  }
  eng::Object& head() { return *soldier->find("head"); }

  // Fires at a point; the newest visible bullet, if the shot launched one.
  game::player_bullet_mover* shoot_at(const eng::Vec3& p) {
    aim_at(p);
    // Shoot() is called only when the gun is ready, has a round in and is past its fire rate, so
    // that a test never loses a shot to the gate. The result of the wait is not looked at: after a
    // timeout the shot is tried anyway.
    step_until([&] { return gun->gunState == game::Gun::kReady && gun->AmmoIn > 0 && eng::Time::time() > gun->timefire + gun->FireRate; });
    // Earlier bullets may still be in flight, so the new one is found by comparing the lists
    // before and after the shot. No frame passes in between, which means the bullet has to be
    // created inside Shoot() itself.
    auto before = w.find_objects_of_type<game::player_bullet_mover>();
    gun->Shoot();
    for (game::player_bullet_mover* b : w.find_objects_of_type<game::player_bullet_mover>())
      if (std::find(before.begin(), before.end(), b) == before.end()) return b;
    return nullptr;
  }
};

// Each row starts from one wall miss. A `misses` of 0 therefore means that the shot cleared the
// count, while 1 means that it left the count alone.
struct HitCase {
  const char* name;
  int damage_level;
  int aim;  // 0 head, 1 body, 2 blocker, 3 horse, 4 sky
  bool bullet;
  float damage;
  const char* target;  // name of the bullet's target object
  int misses;          // cons_bullet_miss after a miss before the shot
  int head_shots;
};

// A body hit does 40 per damage level, and a head hit adds a flat 100: level 3 gives 120 to the
// body and 220 to the head. Blocker and horse still launch a bullet, but it carries 0; the sky
// launches none.
const HitCase kHits[] = {
    {"head, damage 1", 1, 0, true, 100 + 40, "soldier", 0, 1},
    {"head, damage 3", 3, 0, true, 100 + 120, "soldier", 0, 1},
    {"body, damage 1", 1, 1, true, 40, "soldier", 0, 0},
    {"body, damage 3", 3, 1, true, 120, "soldier", 0, 0},
    // The second miss in a row after the alarm: the penalty is paid and the count starts again.
    {"blocker", 2, 2, true, 0, "blocker", 0, 0},
    {"horse", 2, 3, true, 0, "horse", 0, 0},
    {"sky", 2, 4, false, 0, "", 1, 0},
};

TEST_F(GunHits, EachKindOfHitGivesItsBulletAndCounts) {
  for (const HitCase& c : kHits) {
    SCOPED_TRACE(c.name);
    next_case();
    build(c.damage_level);
    shoot_at(kWall);  // one miss before, to see which shots reset the count
    ASSERT_EQ(gun->cons_bullet_miss, 1);
    // Indexed by `aim`, so the order must match the numbers in HitCase. The head is 1.6 above the
    // soldier's position.
    const eng::Vec3 aims[] = {kSoldier + eng::Vec3(0.f, 1.6f, 0.f), kSoldier, kBlocker, kHorse, kSky};
    game::player_bullet_mover* b = shoot_at(aims[c.aim]);
    ASSERT_EQ(b != nullptr, c.bullet);
    if (b) {
      EXPECT_FLOAT_EQ(b->damage_is, c.damage);
      ASSERT_TRUE(b->target_object);
      EXPECT_EQ(b->target_object->name(), c.target);
      EXPECT_LE(eng::distance(b->target, aims[c.aim]), 2.f);  // the hit face, scattered a little
    }
    EXPECT_EQ(gun->cons_bullet_miss, c.misses);
    EXPECT_EQ(game::Gun::head_shot_count, c.head_shots);
    EXPECT_EQ(gun->head_shot_obj->active_self(), c.head_shots > 0);
  }
}

TEST_F(GunHits, TheHorseIsHurtAtOnceAndTheHeadCountsOnlyOnce) {
  game::GameManager::level_no = 20;  // soldiers strong enough to live through a head shot
  build();
  shoot_at(kHorse);
  eng::Object* horse = w.find_with_tag(game::tags::horse);
  ASSERT_TRUE(horse);
  // Read without a step after the shot: the horse is hurt by Shoot() directly, while the bullet
  // flying towards it carries no damage.
  EXPECT_EQ(probe_of(*horse).values("damage_is"), std::vector<float>{1000.f});

  std::vector<float> damage;
  for (int i = 0; i < 2; ++i) {
    game::player_bullet_mover* b = shoot_at(kSoldier + eng::Vec3(0.f, 1.6f, 0.f));
    ASSERT_TRUE(b);
    damage.push_back(b->damage_is);
  }
  // The first head hit takes away the head's tag. That is why the same aim gives 100 + 40 the
  // first time and a plain 40 the second, with the count staying at 1.
  EXPECT_EQ(head().tag(), eng::kUntagged);
  EXPECT_EQ(game::Gun::head_shot_count, 1);
  // The second shot at the same head is an ordinary hit on the soldier.
  EXPECT_EQ(damage, (std::vector<float>{140.f, 40.f}));
}

TEST_F(GunHits, AHeadHitWithoutTheMarkIsLoggedAndNotCounted) {
  build();
  // Only the mark and the count depend on this object. The bullet must still carry the head bonus,
  // 140 in all.
  gun->head_shot_obj = nullptr;
  eng::log::Capture log;
  game::player_bullet_mover* b = shoot_at(kSoldier + eng::Vec3(0.f, 1.6f, 0.f));
  ASSERT_TRUE(b);
  EXPECT_TRUE(log.contains("head shot blip is missing"));
  EXPECT_EQ(game::Gun::head_shot_count, 0);
  EXPECT_FLOAT_EQ(b->damage_is, 140.f);
}

TEST_F(GunHits, TheFirstHitRaisesTheAlarmOnceForEverySoldier) {
  build();
  // A shot that hits nothing leaves the soldiers unaware.
  shoot_at(kSky);
  EXPECT_FALSE(game::Gun::flag_alarmed);
  EXPECT_EQ(probe_of(*soldier).count("start_shooting"), 0);
  shoot_at(kWall);
  // A second hit, after the alarm is already up, must not send the message again; both soldiers
  // stay at one, although neither was hit.
  shoot_at(kBlocker);
  EXPECT_TRUE(game::Gun::flag_alarmed);
  EXPECT_EQ(probe_of(*soldier).count("start_shooting"), 1);
  EXPECT_EQ(probe_of(*other_soldier).count("start_shooting"), 1);
}

struct PenaltyCase {
  const char* name;
  int level;
  GunSetup setup;
  std::vector<int> aims;  // 1 body, 2 blocker, 4 sky
  float health_lost;
};

// A pair of misses costs 12 in the rows up to level 7 and 6 from level 8 on. Four misses make two
// pairs, 2 x 12 = 24. A soldier hit in between clears the count, while a sky shot neither adds to
// it nor clears it. The semi-automatic and the machine gun pay nothing.
const PenaltyCase kPenalties[] = {
    {"two misses at level 5", 5, {}, {2, 2}, 12},
    {"two misses at level 7", 7, {}, {2, 2}, 12},
    {"two misses at level 8", 8, {}, {2, 2}, 6},
    {"two misses at level 20", 20, {}, {2, 2}, 6},
    {"a target hit in between", 5, {}, {2, 1, 2}, 0},
    {"the sky does not count", 5, {}, {2, 4, 2}, 12},
    {"four misses pay twice", 3, {}, {2, 2, 2, 2}, 24},
    {"semi-automatic rifle", 5, {.semi_auto = true}, {2, 2}, 0},
    {"machine gun", 5, {.semi_auto = true, .machine_gun = true}, {2, 2}, 0},
};

TEST_F(GunHits, TwoMissesInARowAfterTheAlarmCostTheSniperHealth) {
  for (const PenaltyCase& c : kPenalties) {
    SCOPED_TRACE(c.name);
    next_case();
    // The level and the player's health are in place before build() takes its first step.
    game::GameManager::level_no = c.level;
    eng::Object& player = w.create("player");
    player.set_tag("Player");
    auto* health = player.add_component<game::player_damage_controller>();
    build(1, c.setup);
    // Entries 0 and 3 only keep the numbering of PenaltyCase; no row uses them.
    const eng::Vec3 aims[] = {{}, kSoldier, kBlocker, {}, kSky};
    for (int a : c.aims) {
      shoot_at(aims[a]);
      // Matters most for the penalty of 6, which is light enough to be swallowed if the player is
      // still in the grace period of an earlier hit.
      step(80);  // past the grace period of any level
    }
    EXPECT_FLOAT_EQ(health->overall_damage, c.health_lost);
  }
}

TEST_F(GunHits, HeadShotsAndTheAlarmSurviveTheFirstSwitchToTheLauncher) {
  make_camera();
  eng::Object& player = w.create("player");
  player.set_tag("Player");
  auto* holder = player.add_component<game::GunHanddle>();
  holder->FPScamera = camera_;
  game::Gun& launcher = make_gun({.launcher = true, .infinite = false}, &player);
  game::Gun& rifle = make_gun({.semi_auto = true}, &player);
  rifle.head_shot_obj = &w.create("head_shot_mark");
  // The launcher takes slot 0 but the rifle is picked first, so the launcher stays inactive and
  // its own start-up is put off until the switch.
  holder->Guns = {&launcher, &rifle};
  gun = &rifle;
  soldier = &make_soldier(kSoldier);
  // A second soldier keeps the head shot below from being the decisive one.
  make_soldier({20.f, 0.f, 50.f});
  step();
  ASSERT_EQ(holder->CurrentGun.get(), &rifle);
  ASSERT_FALSE(launcher.object().active_self());

  shoot_at(kSoldier + eng::Vec3(0.f, 1.6f, 0.f));
  ASSERT_EQ(game::Gun::head_shot_count, 1);
  ASSERT_TRUE(game::Gun::flag_alarmed);

  // The counters are shared, so a gun starting up in the middle of a level must not clear what the
  // rifle has scored.
  player.send_message("SwitchGun");  // the launcher wakes for the first time
  step(3);
  EXPECT_EQ(holder->CurrentGun.get(), &launcher);
  EXPECT_EQ(holder->GunIndex, 0);
  EXPECT_EQ(game::Gun::head_shot_count, 1);
  EXPECT_TRUE(game::Gun::flag_alarmed);

  player.send_message("SwitchGun");
  step();
  EXPECT_EQ(holder->CurrentGun.get(), &rifle);
  EXPECT_EQ(holder->GunIndex, 1);
  EXPECT_EQ(game::Gun::head_shot_count, 1);

  // The next level starts counting afresh.
  game::GameManager::level_start_count += 1;
  // With level_start_count raised, a newly started GunHanddle is what clears the head shots and
  // the alarm; a switch of guns within the level did not.
  w.create("next_level_player").add_component<game::GunHanddle>();
  step();
  EXPECT_EQ(game::Gun::head_shot_count, 0);
  EXPECT_FALSE(game::Gun::flag_alarmed);
}

TEST_F(GunHits, TheLastSoldierGetsTheGoldenBulletWhenThereIsOne) {
  build();
  // Leaves a single soldier, which turns the next hit into the decisive one. The step lets the
  // removal take effect before the shot.
  w.destroy(*other_soldier);
  step();
  // The template carries a probe, so the spawned bullet records the messages that hand it its
  // target.
  auto golden = eng::Template::from_json("test_golden_bullet", eng::parse_json(R"({
      "name": "golden_bullet", "components": [ { "type": "message_probe" } ] })", "test"));
  gun->golden_bullet_obj = golden;
  gun->golden_bullet_pos = &w.create("golden_bullet_pos");
  // Added only to show that the victim's animation is frozen, with speed 0, while the golden
  // bullet is on its way.
  auto* soldier_anim = soldier->add_component<eng::Animator>();

  game::player_bullet_mover* b = shoot_at(kSoldier);
  EXPECT_EQ(b, nullptr);  // no ordinary bullet
  eng::Object* g = w.find("golden_bullet");
  ASSERT_TRUE(g);
  EXPECT_EQ(probe_of(*g).count("set_final_target"), 1);
  EXPECT_EQ(probe_of(*g).count("set_final_gb"), 1);
  EXPECT_FLOAT_EQ(soldier_anim->speed, 0.f);
}

TEST_F(GunHits, WithoutAGoldenBulletTheLastSoldierTakesAnOrdinaryShot) {
  build();
  w.destroy(*other_soldier);
  step();
  // build() assigns no golden bullet, so the last soldier is hit like any other: 40 damage at
  // level 1, delivered by the visible bullet.
  game::player_bullet_mover* b = shoot_at(kSoldier);
  ASSERT_TRUE(b);
  EXPECT_FLOAT_EQ(b->damage_is, 40.f);
  EXPECT_EQ(b->target_object.get(), soldier);
}

TEST_F(GunHits, TheLauncherKillsTheLastSoldierAtOnce) {
  // This launcher has counted ammunition, so rockets are stored before build() creates it.
  eng::prefs().set_int(game::keys::rocket_count, 3);
  build(1, {.launcher = true, .infinite = false});
  w.destroy(*other_soldier);
  step();
  // No step follows, so the soldier is dead and retagged before the rocket can have reached him.
  game::player_bullet_mover* rocket = shoot_at(kSoldier);
  EXPECT_TRUE(rocket);  // the rocket still flies
  // A direct call on the soldier's damage, not a message to the whole soldier.
  EXPECT_TRUE(soldier->get_component<game::enemy_damage>()->is_dead);
  EXPECT_EQ(soldier->tag(), "dead_soldier");
}

}  // namespace
}  // namespace player_test
