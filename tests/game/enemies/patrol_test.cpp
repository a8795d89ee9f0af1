// The patrolling soldier's route, its reactions to the alarm and to hits, the hand-over to its
// attack behaviour, and the tower soldiers.
#include "enemies_fixture.h"

#include "game/enemies/enemy_attacking.h"
#include "game/enemies/enemy_movement2.h"
#include "game/session/golden_effect_controller.h"

namespace enemies_test {
namespace {

// Walks soldiers round a short route and follows them through alarm, hits and freeze up to the
// moment the attack takes over. A soldier has a movement and an attack component; the hand-over
// disables the first and enables the second, and the tests read both flags. SetUp lays the routes
// before a soldier is spawned, and soldier() then sends the spawn id that ties it to list 0.
// run_to_state steps the world and is the clock for most tests, so a check placed right after
// send_message sees the effect of the message alone.
class PatrolTest : public EnemiesFixture {
 protected:
  void SetUp() override {
    EnemiesFixture::SetUp();
    make_player({0, 1.7f, 40});
    make_camera({0, 1.7f, 40});
    // Three points at (0, 1.5), (1.5, 1.5) and (1.5, 0) on the ground. The legs are at most about
    // 2.1 units long, so a full round takes few steps.
    make_route_registry("dest_wand", {{{0, 0, 1.5f}, {1.5f, 0, 1.5f}, {1.5f, 0, 0}}});
    make_route_registry("dest_pos", {{{0, 0, -3}}});
  }
  eng::Object& soldier(const char* id = "templates/soldier") {
    eng::Object& s = spawn(id);
    s.send_message("my_spawn_id", eng::arg(0));
    return s;
  }
  static game::enemy_movement2& walk(eng::Object& s) { return *s.get_component<game::enemy_movement2>(); }
  static game::enemy_attacking_1& attack(eng::Object& s) { return *s.get_component<game::enemy_attacking_1>(); }
  // Runs until the soldier is in `state`; counts how often it entered `counted` meanwhile.
  bool run_to_state(eng::Object& s, const std::string& state, int max = 1000, const std::string& counted = "",
                    int* entries = nullptr) {
    // A soldier already in the wanted state returns true without a step, and the state it starts
    // in is not counted as an entry.
    std::string last = state_of(s);
    for (int i = 0; i < max; ++i) {
      if (last == state) return true;
      w.step(0.02f);
      std::string now = state_of(s);
      // Counts changes into the state, not the frames spent there. A state entered and left within
      // one step is not seen.
      if (now != last && now == counted && entries) ++*entries;
      last = now;
    }
    return last == state;
  }
};

TEST_F(PatrolTest, TheRouteIsWalkedInALoopWithAnIdleAtEveryPoint) {
  eng::Object& s = soldier();
  std::vector<std::string> visited;
  // Five stops on a route of three points, so the walk has to wrap round: 0, 1, 2, 0, 1.
  for (int point = 0; point < 5; ++point) {
    ASSERT_TRUE(run_to_state(s, "walk_state")) << point;
    ASSERT_TRUE(walk(s).target_transform);
    // The name is noted while walking, when the target is the point ahead; the distance check
    // after the idle begins uses the same target.
    visited.push_back(walk(s).target_transform->name());
    ASSERT_TRUE(run_to_state(s, "idle_state")) << point;
    EXPECT_LT(eng::distance(s.position(), walk(s).target_transform->position()), 0.25f) << point;
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"dest_wand_list0_0", "dest_wand_list0_1", "dest_wand_list0_2",
                                               "dest_wand_list0_0", "dest_wand_list0_1"}));
}

struct AlarmCase {
  const char* when;    // "idle" or "walking"
  int reactions;       // first_reaction_state entries before the hand-over
  // Whether the movement is already disabled when send_message returns, before another frame runs.
  bool handed_at_once;
};

TEST_F(PatrolTest, TheAlarmHandsOverAtOnceWhenIdleAndAfterOneReactionWhenWalking) {
  const AlarmCase cases[] = {{"idle", 0, true}, {"walking", 1, false}};
  for (const AlarmCase& c : cases) {
    eng::Object& s = soldier();
    ASSERT_TRUE(run_to_state(s, std::string(c.when) == "idle" ? "idle_state" : "walk_state")) << c.when;
    frames(3);
    s.send_message("start_shooting");
    EXPECT_EQ(!walk(s).enabled(), c.handed_at_once) << c.when;
    int reactions = 0;
    // The counter starts after the alarm, so only reactions that the alarm caused are counted.
    ASSERT_TRUE(run_to_state(s, "run_state", 600, "first_reaction_state", &reactions)) << c.when;
    EXPECT_EQ(reactions, c.reactions) << c.when;
    EXPECT_FALSE(walk(s).enabled()) << c.when;
    EXPECT_TRUE(attack(s).enabled()) << c.when;
    EXPECT_EQ(attack(s).my_spawn_id_is, 0) << c.when;
    w.destroy(s);
    frames(1);
  }
}

TEST_F(PatrolTest, ASoldierAlreadyHitIgnoresTheAlarm) {
  eng::Object& s = soldier();
  ASSERT_TRUE(run_to_state(s, "walk_state"));
  // The order matters: the hit must come first, with no frame in between, for the alarm to find
  // the soldier already hit.
  s.send_message("damage_is", eng::arg(1.f));
  s.send_message("start_shooting");
  EXPECT_TRUE(walk(s).enabled());
  EXPECT_FALSE(attack(s).enabled());
  // The hit alone ends in the reaction and the hand-over.
  int reactions = 0;
  ASSERT_TRUE(run_to_state(s, "run_state", 600, "first_reaction_state", &reactions));
  EXPECT_EQ(reactions, 1);
  EXPECT_TRUE(attack(s).enabled());
}

TEST_F(PatrolTest, AHitWhileIdleHandsOverAfterTheSecondHitAnimation) {
  eng::Object& s = soldier();
  ASSERT_TRUE(run_to_state(s, "idle_state"));
  frames(2);
  s.send_message("damage_is", eng::arg(1.f));
  int reactions = 0;
  // The first wait has no counter. Reactions are counted only from the second hit animation on,
  // and none may come between it and the run.
  ASSERT_TRUE(run_to_state(s, "hit_state_2", 100));
  ASSERT_TRUE(run_to_state(s, "run_state", 600, "first_reaction_state", &reactions));
  EXPECT_EQ(reactions, 0);
  EXPECT_TRUE(attack(s).enabled());
}

TEST_F(PatrolTest, AfterTheGoldenFreezeAnIdleSoldierReturnsToItsPointAndIdlesAgain) {
  eng::Object& s = soldier();
  ASSERT_TRUE(run_to_state(s, "idle_state"));
  eng::Object* point = walk(s).target_transform.get();
  // The flag is static and stands for the freeze itself, so it is set before the message and
  // cleared again to let the soldier go.
  game::golden_effect_controller::is_golden_bullet = true;
  s.send_message("golden_shot_stop_navmesh_agent");
  frames(10);
  EXPECT_FALSE(walk(s).is_normal_moving);
  game::golden_effect_controller::is_golden_bullet = false;
  frames(1);
  EXPECT_TRUE(walk(s).is_normal_moving);  // walking again, although it stands on its point
  frames(5);
  EXPECT_FALSE(walk(s).is_normal_moving);
  EXPECT_EQ(walk(s).target_transform.get(), point);
  EXPECT_EQ(walk(s).current_state_name, "idle_state");
  EXPECT_FLOAT_EQ(eng::Animator::find_in(s)->get_float("mover_speed"), 0.1f);
  // The idle then ends as usual and the route goes on.
  ASSERT_TRUE(run_to_state(s, "walk_state"));
  // The soldier was idling at point 0, so point 1 shows that the freeze neither skipped a point
  // nor restarted the route.
  EXPECT_EQ(walk(s).target_transform->name(), "dest_wand_list0_1");
}

// ---- tower soldiers ----

TEST_F(PatrolTest, ATowerSoldierStandsThroughHitsAndStartsTheTowerAttackOnTheAlarm) {
  eng::Object& s = soldier("templates/tower_soldier");
  frames(50);
  s.send_message("damage_is", eng::arg(1.f));
  frames(100);
  auto* tower_attack = s.get_component<game::enemy_attacking_tower>();
  EXPECT_FALSE(tower_attack->enabled());
  // An exact comparison: the soldier has not moved at all after 150 frames and a hit.
  EXPECT_EQ(s.position(), eng::Vec3(0.f));
  EXPECT_NE(state_of(s), "shooting_state");

  // A second soldier takes the alarm, so the earlier hit has no part in the result.
  eng::Object& guard = soldier("templates/tower_soldier");
  frames(2);
  guard.send_message("start_shooting");
  // No frame runs after the alarm, so the hand-over must happen inside the message.
  EXPECT_FALSE(guard.get_component<game::enemy_movement_tower>()->enabled());
  EXPECT_TRUE(guard.get_component<game::enemy_attacking_tower>()->enabled());
  EXPECT_TRUE(run_to_state(guard, "shooting_state", 100));
  EXPECT_EQ(guard.position(), eng::Vec3(0.f));
}

TEST_F(PatrolTest, AnIslandTowerSoldierWaitsForStartActionNotTheAlarm) {
  eng::Object& s = soldier("templates/tower_soldier");
  // The island guard is the tower guard with the island movement instead.
  s.remove_component(*s.get_component<game::enemy_movement_tower>());
  auto* island = s.add_component<game::enemy_movement_tower_island>();
  frames(2);
  s.send_message("start_shooting");
  frames(2);
  EXPECT_TRUE(island->enabled());
  EXPECT_FALSE(s.get_component<game::enemy_attacking_tower>()->enabled());
  s.send_message("start_action");
  // Checked without a frame in between, as for the plain tower guard.
  EXPECT_FALSE(island->enabled());
  EXPECT_TRUE(s.get_component<game::enemy_attacking_tower>()->enabled());
}

}  // namespace
}  // namespace enemies_test
