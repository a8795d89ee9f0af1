// The attack loop: running to the spot, bursts of m + 1 shooting animations and a crouch, aim
// points, the muzzle flash and cue, and what stops the shooting.
#include "enemies_fixture.h"

#include <cmath>
#include <set>

#include "game/enemies/enemy_attacking.h"
#include "game/enemies/enemy_bullet_mover.h"
#include "game/enemies/enemy_movement2.h"
#include "game/session/game_data.h"
#include "game/session/golden_effect_controller.h"
#include "game/names.h"

namespace enemies_test {
namespace {

// The player and the camera stand 3 apart in x and 1.7 in y, so a bullet's target tells which of
// the two it was aimed at.
const eng::Vec3 kPlayerAt{0, 0, 40};
const eng::Vec3 kCameraAt{3, 1.7f, 40};

// A copy of what held on the frame the bullet was first seen. The burst bound can differ from one
// burst to the next, so it has to be kept with each shot.
struct Shot {
  eng::Vec3 target;
  int m;             // the burst bound when it was fired
  bool muzzle_shown;
};

class AttackTest : public EnemiesFixture {
 protected:
  message_log* cues = nullptr;
  // Every route list holds a single point, so the tests know where a soldier ends up: (0, 0, -2)
  // for the alarmed ones and (4, 0, -2) for the active one.
  void SetUp() override {
    EnemiesFixture::SetUp();
    make_player(kPlayerAt);
    make_camera(kCameraAt);
    make_route_registry("dest_wand", {{{0, 0, 3}}});
    make_route_registry("dest_pos", {{{0, 0, -2}}});
    make_route_registry("dest_pos_active", {{{4, 0, -2}}});
    cues = &make_cue_player();
  }
  // A soldier alarmed the moment it is created, as the spawner does.
  eng::Object& alarmed(const char* id = "templates/soldier", const eng::Vec3& at = eng::Vec3(0.f)) {
    eng::Object& s = spawn(id, at);
    // Both messages go out before the first frame is stepped, so the soldier never patrols first.
    s.send_message("start_shooting");
    s.send_message("my_spawn_id", eng::arg(0));
    return s;
  }
  // The patrolling soldier rebuilt as one placed ready-made in the scene.
  eng::Object& active_soldier() {
    // Swaps the patrol and the usual attack for the active variant. The old attack is removed last
    // because its animator, bullet template and firing point are read from it first.
    eng::Object& s = spawn("templates/soldier", {4, 0, 0});
    auto* old = s.get_component<game::enemy_attacking_1>();
    s.remove_component(*s.get_component<game::enemy_movement2>());
    auto* a = s.add_component<game::enemy_attacking_active_sol>();
    a->anim_controller = old->anim_controller;
    a->bullet_prefab = old->bullet_prefab;
    a->bullet_fire_pos = old->bullet_fire_pos;
    a->my_spawn_id_is = 0;
    s.remove_component(*old);
    return s;
  }
  // Steps `n` frames, writing down every new bullet.
  void watch(int n, std::vector<Shot>& shots, game::soldier_attack* who = nullptr) {
    // Scans after each single frame, so the state noted with a bullet belongs to the frame it
    // appeared on. Without `who` the bound is written as 0 and the flash as false.
    for (int i = 0; i < n; ++i) {
      w.step(0.02f);
      for (auto* b : w.find_objects_of_type<game::enemy_bullet_mover>()) {
        // Kept alive so that a later bullet at a freed address is not taken for a known one.
        if (!seen_.insert(b->life_token()).second) continue;
        bool flash = who && who->muzzle && who->muzzle->active_self();
        shots.push_back({b->target, who ? who->max_shooting_allowed : 0, flash});
      }
    }
  }
  // Kept across calls to watch(), so after shots.clear() a bullet still flying from an earlier
  // phase is not written down as a new one.
  std::set<std::shared_ptr<eng::LifeToken>> seen_;
};

// Counts changes of state name from frame to frame. The loop ends at the fourth crouch or after
// 6000 frames (120 s), and the check on `crouches` catches the second case.
TEST_F(AttackTest, ABurstIsMPlusOneShootingAnimationsThenACrouch) {
  eng::Object& s = alarmed();
  auto* attack = s.get_component<game::enemy_attacking_1>();
  std::string last = state_of(s);
  int shootings = 0, crouches = 0;
  std::set<int> bounds;
  for (int i = 0; i < 6000 && crouches < 4; ++i) {
    w.step(0.02f);
    std::string now = state_of(s);
    // Shooting animations are told apart by the other state seen between them; a name that stays
    // the same over several frames counts once.
    if (now == last) continue;
    if (now == "shooting_state") ++shootings;
    if (now == "crouch_state") {
      // The bound is read on the frame the crouch appears, while it still belongs to the burst
      // just finished. With a bound of 5, six shooting animations must have gone by.
      EXPECT_EQ(shootings, attack->max_shooting_allowed + 1) << "burst " << crouches;
      bounds.insert(attack->max_shooting_allowed);
      shootings = 0;
      ++crouches;
    }
    last = now;
  }
  EXPECT_EQ(crouches, 4);
  for (int m : bounds) EXPECT_TRUE(m >= 5 && m <= 7) << m;
}

TEST_F(AttackTest, EveryFifthShotGoesAtThePlayerTheOthersAroundTheCameraByWholeUnits) {
  eng::Object& s = alarmed();
  auto* attack = s.get_component<game::enemy_attacking_1>();
  std::vector<Shot> shots;
  watch(3000, shots, attack);
  // Twenty shots include at least four aimed at the player, so both branches below are really
  // exercised.
  ASSERT_GE(shots.size(), 20u);
  for (size_t i = 0; i < shots.size(); ++i) {
    const Shot& shot = shots[i];
    EXPECT_TRUE(shot.muzzle_shown) << i;
    // `i` starts at 0, so the shots aimed at the player are those at indices 4, 9, 14 and so on.
    if ((i + 1) % 5 == 0) {
      EXPECT_EQ(shot.target, kPlayerAt) << "shot " << i + 1;
      continue;
    }
    // The offset from the camera has no depth part, and its x and y are whole numbers from -m to m
    // - 1. With m = 5 that is -5 to 4, so the upper end is one short of the lower.
    const eng::Vec3 off = shot.target - kCameraAt;
    EXPECT_FLOAT_EQ(off.z, 0.f) << i;
    for (float d : {off.x, off.y}) {
      EXPECT_FLOAT_EQ(d, std::round(d)) << i;
      EXPECT_GE(d, -static_cast<float>(shot.m)) << i;
      EXPECT_LE(d, static_cast<float>(shot.m - 1)) << i;
    }
  }
  // The flash goes out again at once, and every shot is heard.
  frames(2);
  EXPECT_FALSE(attack->muzzle->active_self());
  EXPECT_EQ(cues->count("play_fire_sound"), static_cast<int>(shots.size()));
}

TEST_F(AttackTest, TheSoldierRunsToItsSpotAndTurnsToThePlayerToFire) {
  eng::Object& s = alarmed();
  std::vector<Shot> shots;
  watch(400, shots);
  ASSERT_FALSE(shots.empty());
  // The end point is the one in the "dest_pos" list; 0.2 is the slack allowed for stopping near
  // it.
  EXPECT_LE(eng::distance(s.position(), eng::Vec3(0, 0, -2)), 0.2f);
  const eng::Vec3 to_player = eng::normalized(kPlayerAt - s.position());
  // A dot product above 0.99 means facing within about 8 degrees of the player.
  EXPECT_GT(eng::dot(s.forward(), to_player), 0.99f);
}

// Two soldiers are caught in different phases, one already firing and one still on its way,
// because the freeze ends differently for them: the first resumes, the second does not.
TEST_F(AttackTest, TheGoldenSlowMotionStopsEveryAttackerAndARunnerStaysWhereItWas) {
  eng::Object& shooter = alarmed();
  std::vector<Shot> shots;
  watch(400, shots);
  ASSERT_FALSE(shots.empty());
  // Starts more than 15 units from the firing spot, so after 30 frames (0.6 s) it is still running
  // when the freeze comes.
  eng::Object& runner = alarmed("templates/soldier", {10, 0, 10});
  watch(30, shots);
  ASSERT_TRUE(runner.get_component<game::enemy_attacking_1>()->is_running);

  // The flag is set before the message goes out, and no frame is stepped between them, so the
  // soldiers never run a frame with just one of the two in force.
  game::golden_effect_controller::is_golden_bullet = true;
  for (eng::Object* o : w.find_all_with_tag(game::tags::enemy_soldier)) o->send_message("golden_shot_stop_navmesh_agent");
  const eng::Vec3 runner_at = runner.position();
  shots.clear();
  watch(300, shots);
  EXPECT_TRUE(shots.empty());
  // An exact comparison: over 300 frames (6 s) the runner may not creep at all.
  EXPECT_EQ(runner.position(), runner_at);

  game::golden_effect_controller::is_golden_bullet = false;
  watch(300, shots);
  EXPECT_FALSE(shots.empty());  // the shooter goes on
  // Clearing the flag does not restart the run: after another 6 s the runner is on the same spot
  // and no longer marked as running.
  EXPECT_EQ(runner.position(), runner_at);
  EXPECT_FALSE(runner.get_component<game::enemy_attacking_1>()->is_running);
  (void)shooter;
}

struct LevelEndCase {
  const char* variant;
  bool keeps_shooting;
};

TEST_F(AttackTest, AtTheLevelsEndOnlyTheActiveSoldiersGoOnShooting) {
  const LevelEndCase cases[] = {{"enemy_attacking_1", false}, {"enemy_attacking_tower", false},
                                {"enemy_attacking_active_sol", true}};
  for (const LevelEndCase& c : cases) {
    // The previous round left this true, and the soldier of this round has to start shooting in a
    // level still being played.
    game::game_data::is_game_end = false;
    std::string v = c.variant;
    eng::Object& s = v == "enemy_attacking_1"       ? alarmed()
                     : v == "enemy_attacking_tower" ? alarmed("templates/tower_soldier")
                                                    : active_soldier();
    std::vector<Shot> shots;
    watch(600, shots);
    // Shooting must be under way before the level ends, or silence afterwards would prove nothing.
    ASSERT_FALSE(shots.empty()) << v;
    game::game_data::is_game_end = true;
    shots.clear();
    watch(600, shots);
    EXPECT_EQ(!shots.empty(), c.keeps_shooting) << v;
    // The soldier goes before the next variant is made, so that its bullets cannot be counted for
    // the other one. The extra frame lets the removal take effect.
    w.destroy(s);
    frames(1);
  }
}

TEST_F(AttackTest, AKilledTowerSoldierKeepsItsAttackButFiresNoMore) {
  eng::Object& s = alarmed("templates/tower_soldier");
  std::vector<Shot> shots;
  watch(300, shots);
  ASSERT_FALSE(shots.empty());
  // Killed as a shooting animation begins, when its shots are due.
  ASSERT_TRUE(run_until([&] { return state_of(s) != "shooting_state"; }, 300));
  ASSERT_TRUE(run_until([&] { return state_of(s) == "shooting_state"; }, 300));
  s.send_message("damage_is", eng::arg(1000.f));
  shots.clear();
  watch(200, shots);
  EXPECT_TRUE(shots.empty());
  // The component is still enabled, so the silence does not come from switching it off.
  EXPECT_TRUE(s.get_component<game::enemy_attacking_tower>()->enabled());
}

TEST_F(AttackTest, ActiveSoldiersFireOncePerShootingAnimationNearTheCamera) {
  eng::Object& s = active_soldier();
  auto* attack = s.get_component<game::enemy_attacking_active_sol>();
  // Starts empty, so a soldier already shooting on the first frame would count as one animation.
  std::string last;
  int animations = 0;
  std::vector<Shot> shots;
  for (int i = 0; i < 2000; ++i) {
    // One frame at a time, so shots and animation starts are counted over exactly the same frames.
    watch(1, shots);
    std::string now = state_of(s);
    if (now != last && now == "shooting_state") ++animations;
    last = now;
  }
  ASSERT_GE(shots.size(), 10u);
  // A shot falls on the frame a shooting animation is seen; the last may not have fired yet.
  EXPECT_GE(static_cast<int>(shots.size()), animations - 1);
  EXPECT_LE(static_cast<int>(shots.size()), animations);
  EXPECT_LE(eng::distance(s.position(), eng::Vec3(4, 0, -2)), 0.2f);
  for (size_t i = 0; i < shots.size(); ++i) {
    if ((i + 1) % 5 == 0) {
      EXPECT_EQ(shots[i].target, kPlayerAt) << i;
      continue;
    }
    const eng::Vec3 off = shots[i].target - kCameraAt;
    // Sideways the aim is a whole number from -2 to 1 whatever the burst bound is, unlike the
    // soldiers above, whose spread grows with m.
    EXPECT_TRUE(off.x == -2 || off.x == -1 || off.x == 0 || off.x == 1) << off.x;
    EXPECT_GE(off.y, -1.5f);
    EXPECT_LE(off.y, 0.5f);
  }
  // This variant's bound lies between 5 and 14, a wider range than the 5 to 7 of the alarmed
  // soldier.
  EXPECT_TRUE(attack->max_shooting_allowed >= 5 && attack->max_shooting_allowed < 15);
}

TEST_F(AttackTest, AHitOnAShooterShowsBeingHitBrieflyWithoutBreakingTheBurst) {
  eng::Object& s = alarmed();
  auto* attack = s.get_component<game::enemy_attacking_1>();
  ASSERT_TRUE(run_until([&] { return state_of(s) == "shooting_state"; }, 500));
  frames(3);
  const int counted = attack->shoot_counter;
  // One point out of the 20 a level 1 soldier has, so it is hurt but not killed.
  s.send_message("damage_is", eng::arg(1.f));
  auto* anim = eng::Animator::find_in(s);
  EXPECT_TRUE(anim->get_bool("being_hit"));
  // The flag still holds 9 frames (0.18 s) after the hit and is gone by frame 12 (0.24 s).
  frames(9);
  EXPECT_TRUE(anim->get_bool("being_hit"));
  frames(3);
  EXPECT_FALSE(anim->get_bool("being_hit"));
  std::set<std::string> states;
  for (int i = 0; i < 100; ++i) {
    w.step(0.02f);
    states.insert(state_of(s));
  }
  // Neither hit state may show in the next 100 frames, and the shot counter has to pass the value
  // read before the hit, so the burst went on.
  EXPECT_FALSE(states.count("hit_state"));
  EXPECT_FALSE(states.count("hit_state_2"));
  EXPECT_GT(attack->shoot_counter, counted);
}

TEST_F(AttackTest, AHitWhileRunningPlaysTheHitThenTheRunGoesOn) {
  eng::Object& s = alarmed();
  auto* attack = s.get_component<game::enemy_attacking_1>();
  ASSERT_TRUE(run_until([&] { return state_of(s) == "run_state"; }, 100));
  s.send_message("damage_is", eng::arg(1.f));
  // The run stops while the message is being handled, before any further frame.
  EXPECT_FALSE(attack->is_running);
  ASSERT_TRUE(run_until([&] { return state_of(s) == "hit_state"; }, 100));
  const eng::Vec3 stopped = s.position();
  ASSERT_TRUE(run_until([&] { return attack->is_running; }, 200));
  // Compared on the frame the run is taken up again: the soldier must not have slid while the hit
  // played.
  EXPECT_EQ(s.position(), stopped);
  ASSERT_TRUE(run_until([&] { return state_of(s) == "shooting_state"; }, 500));
  EXPECT_LE(eng::distance(s.position(), eng::Vec3(0, 0, -2)), 0.2f);
}

}  // namespace
}  // namespace enemies_test
