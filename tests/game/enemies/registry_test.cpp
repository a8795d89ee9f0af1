// The wandering and firing registries: random free spots under reservation, waiting requests,
// empty registries, and the per-start-point lists soldiers take.
#include "enemies_fixture.h"

#include <set>

#include "game/enemies/enemy_attacking.h"
#include "game/enemies/enemy_movement2.h"

namespace enemies_test {
namespace {

// Fills small registries with a known number of spots, lets recording components ask them for
// places, and compares what each asker holds with the registry's own lock flags. A request carries
// the index the asker is giving up, or -1 when it gives up none. Most tests run one frame between
// setting up and asking, and one asks earlier on purpose. The second fixture feeds route
// registries instead and follows the real soldier, which picks its patrol and attack lists by the
// start point it was told.
class RegistryTest : public EnemiesFixture {
 protected:
  // Spot i stands at x = i, so wandering(4) gives x = 0 to 3, and wandering(0) leaves the list
  // empty. The list is filled before any frame runs.
  game::position_distributor& wandering(int n) {
    auto& o = w.create("dest_wand");
    o.set_tag("dest_wand");
    auto* d = o.add_component<game::position_distributor>();
    std::vector<eng::Vec3> at;
    for (int i = 0; i < n; ++i) at.push_back({static_cast<float>(i), 0, 0});
    d->wandering_pos = points("wand", at);
    return *d;
  }
  // Spot i stands at z = i here, the other axis from the wandering spots.
  game::dest_positions& firing(int n) {
    auto& o = w.create("dest_pos");
    o.set_tag("dest_pos");
    auto* d = o.add_component<game::dest_positions>();
    std::vector<eng::Vec3> at;
    for (int i = 0; i < n; ++i) at.push_back({0, 0, static_cast<float>(i)});
    d->dest_pos = points("fire", at);
    return *d;
  }
  position_asker& asker(const char* name) { return *w.create(name).add_component<position_asker>(); }
};

TEST_F(RegistryTest, MovingOnNeverGetsTheHeldSpotAndReleasesItAfterTheDraw) {
  auto& reg = wandering(4);
  auto& soldier = asker("soldier");
  frames(1);
  std::set<int> seen;
  // With -1 there is nothing to give up, so the loop below starts from a real held index.
  reg.get_random_position(soldier, -1);
  // Forty moves make an unseen spot very unlikely: with an even draw among the three other spots,
  // a given one is missed with a chance of about (2/3)^40.
  for (int k = 0; k < 40; ++k) {
    const int held = soldier.held_wandering();
    reg.get_random_position(soldier, held);
    const int now = soldier.held_wandering();
    ASSERT_NE(now, held);
    ASSERT_EQ(soldier.last, reg.wandering_pos[static_cast<size_t>(now)].get());
    EXPECT_EQ(reg.counter_wand, now);
    // Exactly one flag may be up after a move. Holding 2, the draw is among 0, 1 and 3 because
    // flag 2 is still set, and it is cleared afterwards; clearing it first could hand 2 straight
    // back.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(reg.pos_free_lock_wand[static_cast<size_t>(i)], i == now) << "flag " << i;
    seen.insert(now);
  }
  EXPECT_EQ(seen.size(), 4u);  // every spot comes up
}

TEST_F(RegistryTest, AFirstRequestClearsNothing) {
  auto& reg = firing(3);
  auto& a = asker("a");
  auto& b = asker("b");
  frames(1);
  reg.get_random_position_for_firing(a, -1);
  // If -1 were taken as an index to release, this second request could drop the reservation the
  // first one has just made.
  reg.get_random_position_for_firing(b, -1);
  ASSERT_NE(a.held_firing(), b.held_firing());
  EXPECT_TRUE(reg.pos_free_lock_fired[static_cast<size_t>(a.held_firing())]);
  EXPECT_TRUE(reg.pos_free_lock_fired[static_cast<size_t>(b.held_firing())]);
}

TEST_F(RegistryTest, ASpotHeldByASoldierThatIsGoneStaysTaken) {
  auto& reg = firing(6);
  eng::Object& dying = w.create("dying");
  auto* dead = dying.add_component<position_asker>();
  auto& other = asker("other");
  frames(1);
  while (dead->held_firing() != 5) reg.get_random_position_for_firing(*dead, dead->held_firing());
  // The asker goes without giving its spot back, and nothing else clears flag 5.
  w.destroy(dying);
  frames(1);
  // Were flag 5 dropped, sixty even draws would almost surely land on it.
  for (int k = 0; k < 60; ++k) {
    reg.get_random_position_for_firing(other, other.held_firing());
    ASSERT_NE(other.held_firing(), 5);
  }
  EXPECT_TRUE(reg.pos_free_lock_fired[5]);
}

TEST_F(RegistryTest, ARequestFindingEverySpotTakenIsAnsweredTheFrameAfterOneFrees) {
  auto& reg = firing(3);
  position_asker* holders[3] = {&asker("a"), &asker("b"), &asker("c")};
  auto& late = asker("late");
  frames(1);
  for (auto* h : holders) reg.get_random_position_for_firing(*h, -1);
  // All three flags are up, so the request is queued instead of refused.
  reg.get_random_position_for_firing(late, -1);
  EXPECT_TRUE(late.firing.empty());
  EXPECT_EQ(reg.waiting_requests(), 1u);
  frames(5);
  EXPECT_TRUE(late.firing.empty());
  const int freed = holders[1]->held_firing();
  // Clearing the flag by hand frees a spot without a new request. It is the one free spot, so the
  // waiting asker must get exactly this index.
  reg.pos_free_lock_fired[static_cast<size_t>(freed)] = false;
  frames(1);
  ASSERT_EQ(late.firing.size(), 1u);
  EXPECT_EQ(late.held_firing(), freed);
  EXPECT_EQ(reg.waiting_requests(), 0u);
}

TEST_F(RegistryTest, ARegistryWithoutPositionsAnswersNothing) {
  auto& wand = wandering(0);
  auto& fire = firing(0);
  auto& soldier = asker("soldier");
  frames(1);
  wand.get_random_position(soldier, -1);
  // The held index 3 has no flag behind it in an empty registry, so it must not be used to release
  // anything, and the request must not be queued either.
  fire.get_random_position_for_firing(soldier, 3);
  frames(3);
  EXPECT_TRUE(soldier.wandering.empty());
  EXPECT_TRUE(soldier.firing.empty());
  EXPECT_EQ(wand.waiting_requests() + fire.waiting_requests(), 0u);
}

TEST_F(RegistryTest, ARequestBeforeTheRegistrysFirstFrameKeepsItsReservation) {
  auto& reg = wandering(2);
  auto& soldier = asker("soldier");
  // The registry's own start on the coming frame must not wipe the flag this early request has
  // set.
  reg.get_random_position(soldier, -1);
  frames(1);
  EXPECT_TRUE(reg.pos_free_lock_wand[static_cast<size_t>(soldier.held_wandering())]);
}

// ---- per-start-point lists, used by the patrolling soldier ----

class StartPointLists : public EnemiesFixture {
 protected:
  void SetUp() override {
    EnemiesFixture::SetUp();
    make_player({0, 1.7f, 60});
    make_camera({0, 1.7f, 60});
    // Three start points: patrol routes and attack spots apart on x by start point.
    make_route_registry("dest_wand", {{{-20, 0, 5}, {-20, 0, 9}}, {{0, 0, 5}, {0, 0, 9}}, {{20, 0, 5}, {20, 0, 9}}});
    make_route_registry("dest_pos", {{{-20, 0, -5}}, {{0, 0, -5}}, {{20, 0, -5}}});
  }
  // Null until the component has chosen a target, so the tests wait for it before reading the
  // name.
  eng::Object* patrol_target(eng::Object& s) { return s.get_component<game::enemy_movement2>()->target_transform.get(); }
  eng::Object* attack_target(eng::Object& s) { return s.get_component<game::enemy_attacking_1>()->target_transform.get(); }
};

TEST_F(StartPointLists, ASoldierOfStartPointTwoPatrolsAndAttacksFromTheThirdLists) {
  eng::Object& s = spawn("templates/soldier", {20, 0, 0});
  // Start points count from 0, so 2 selects the third list of both registries.
  s.send_message("my_spawn_id", eng::arg(2));
  ASSERT_TRUE(run_until([&] { return patrol_target(s) != nullptr; }, 40));
  EXPECT_EQ(patrol_target(s)->name(), "dest_wand_list2_0");
  // The attack target is awaited after this alarm.
  s.send_message("start_shooting");
  ASSERT_TRUE(run_until([&] { return attack_target(s) != nullptr; }, 400));
  EXPECT_EQ(attack_target(s)->name(), "dest_pos_list2_0");
}

// A soldier that never learned a valid start point is logged and takes the first lists.
TEST_F(StartPointLists, AnInvalidStartPointFallsBackToTheFirstLists) {
  // -1 is below the lists and 7 is beyond the three there are.
  for (int bad : {-1, 7}) {
    eng::log::Capture log;
    eng::Object& s = spawn("templates/soldier", {0, 0, 0});
    // -1 is what a soldier holds when it was never told, so that case sends no message and still
    // expects -1 in the log.
    if (bad != -1) s.send_message("my_spawn_id", eng::arg(bad));
    ASSERT_TRUE(run_until([&] { return patrol_target(s) != nullptr; }, 40)) << bad;
    EXPECT_EQ(patrol_target(s)->name(), "dest_wand_list0_0") << bad;
    EXPECT_TRUE(log.contains("enemy_movement2: start point " + std::to_string(bad) +
                             " has no position list, using start point 0"))
        << log.text();
    s.send_message("start_shooting");
    ASSERT_TRUE(run_until([&] { return attack_target(s) != nullptr; }, 400)) << bad;
    EXPECT_EQ(attack_target(s)->name(), "dest_pos_list0_0") << bad;
    EXPECT_TRUE(log.contains("enemy_attacking_1: start point " + std::to_string(bad))) << log.text();
    w.destroy(s);
    frames(1);
  }
}

}  // namespace
}  // namespace enemies_test
