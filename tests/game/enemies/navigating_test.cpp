// The navigating soldier on a real baked surface with the packaged soldier: wandering with
// alternating look-arounds, the alarm, cover by the firing spot's kind, moving on after its firing
// cycles, and the spots a dead soldier gives back.
#include "enemies_fixture.h"

#include "engine/nav/nav.h"
#include "game/enemies/enemy_damage.h"
#include "game/enemies/enemy_movement1.h"

namespace enemies_test {
namespace {

// Puts packaged soldiers on a baked plane and checks where they go and which spots they hold. The
// helper registries builds the two tagged lists of spots and bakes the surface, so it runs before
// a soldier that has to walk is spawned. Messages then drive the soldier, and the tests read its
// public fields, its animator and the lock vectors of the lists. Tests that loop over cases tear
// down both lists and the soldier, because SetUp runs once per test and not once per case.
enum class Kind { open, blocker, pillar };

class NavigatingTest : public EnemiesFixture {
 protected:
  // Both pointers belong to the latest registries call. They are stale once a test destroys the
  // lists, until the next call sets them again.
  game::position_distributor* wander = nullptr;
  game::dest_positions* firing = nullptr;

  void SetUp() override {
    EnemiesFixture::SetUp();
    // The firing spots in these tests all have a negative z, so they lie on the player's side of
    // the origin where most soldiers start.
    make_player({0, 1.7f, -60});
    auto& ground = w.create("ground");
    auto* s = ground.add_component<eng::NavSurface>();
    s->kind = "plane";
    s->size = {80, 1, 80};
    // The counter is static and outlives the world, so a test that counts moves needs it back at
    // zero.
    game::enemy_movement1::cover_moves = 0;
  }
  // Spot i of the argument becomes dest_pos[i], which lets the tests turn an index taken by a
  // soldier back into a position. An open spot is one with both flags false. The function returns
  // void because ASSERT_TRUE can only be used in such a function.
  void registries(const std::vector<eng::Vec3>& wandering, const std::vector<std::pair<eng::Vec3, Kind>>& spots) {
    auto& wr = w.create("wander");
    wr.set_tag("dest_wand");
    wander = wr.add_component<game::position_distributor>();
    wander->wandering_pos = points("w", wandering);
    auto& fr = w.create("firing");
    fr.set_tag("dest_pos");
    firing = fr.add_component<game::dest_positions>();
    int i = 0;
    for (auto& [at, kind] : spots) {
      auto& p = w.create("spot" + std::to_string(i++));
      p.set_position(at);
      auto* tp = p.add_component<game::target_properties>();
      tp->is_blocker = kind == Kind::blocker;
      tp->is_pillar = kind == Kind::pillar;
      if (kind == Kind::pillar) {
        auto& out = w.create(p.name() + "_out");
        // A pillar has a second point 3 units along x, where the soldier steps out to fire: a
        // pillar at (0, 0, -12) gives (3, 0, -12).
        out.set_position(at + eng::Vec3(3, 0, 0));
        tp->pillar_new_destination = &out;
      }
      firing->dest_pos.emplace_back(&p);
    }
    ASSERT_TRUE(eng::NavSystem::of(w).bake_now());
  }
  game::enemy_movement1& soldier(const eng::Vec3& at) {
    auto& o = spawn("templates/nav_soldier", at);
    return *o.get_component<game::enemy_movement1>();
  }
  // Heights are dropped from both points, so only the distance along the ground counts.
  static bool near(const eng::Object& o, const eng::Vec3& p, float d) {
    eng::Vec3 a = o.position(), b = p;
    a.y = b.y = 0;
    return eng::distance(a, b) <= d;
  }
};

TEST_F(NavigatingTest, WandersBetweenReservedSpotsAlternatingTheTwoLookArounds) {
  registries({{10, 0, 0}, {-10, 0, 5}, {0, 0, 15}}, {{{0, 0, -10}, Kind::open}});
  auto& s = soldier({0, 0, 0});
  std::vector<std::string> looks;
  bool was_looking = false;
  ASSERT_TRUE(run_until([&] {
    // A look-around lasts for many frames, so only the change from false to true is recorded.
    // Without was_looking a single look would fill the list.
    if (s.seeing_around && !was_looking) looks.push_back(s.altering_look_here_there == 0 ? "look_here_there" : "idle_look");
    was_looking = s.seeing_around;
    return looks.size() >= 3;
  }, 6000));
  EXPECT_EQ(looks, (std::vector<std::string>{"look_here_there", "idle_look", "look_here_there"}));
  // One lock out of three: the soldier holds its current spot and has given back the earlier ones.
  EXPECT_EQ(static_cast<int>(std::count(wander->pos_free_lock_wand.begin(), wander->pos_free_lock_wand.end(), true)), 1);
}

TEST_F(NavigatingTest, AlarmBeforeTheFirstFrameReservesAWanderingSpotButRunsStraightToAFiringSpot) {
  registries({{20, 0, 20}}, {{{-15, 0, -5}, Kind::open}, {{15, 0, -5}, Kind::open}});
  auto& s = soldier({0, 0, 0});
  s.object().send_message("start_shooting");  // the spawner alarms its soldiers at once
  s.object().send_message("start_shooting");  // a second alarm asks for nothing more
  frames(1);
  EXPECT_TRUE(wander->pos_free_lock_wand[0]);  // reserved all the same
  ASSERT_EQ(s.firing_positions_taken().size(), 1u);
  // Either firing spot may be given out, so the test asks the soldier which one it got.
  eng::Vec3 spot = firing->dest_pos[static_cast<size_t>(s.recieve_pos_firing)]->position();
  ASSERT_TRUE(run_until([&] { return near(s.object(), spot, 1.0f); }, 1500));
  EXPECT_FALSE(near(s.object(), {20, 0, 20}, 5));
  // Still one after the whole run, so the second alarm did not reserve the other spot later.
  EXPECT_EQ(s.firing_positions_taken().size(), 1u);
}

TEST_F(NavigatingTest, TakesCoverByTheSpotsKind) {
  struct Case {
    Kind kind;
    const char* bool_name;
  };
  for (Case c : {Case{Kind::blocker, "crouch"}, Case{Kind::pillar, "idle_pillar"}}) {
    SCOPED_TRACE(c.bool_name);
    registries({{20, 0, 20}}, {{{0, 0, -12}, c.kind}});
    auto& s = soldier({0, 0, 0});
    frames(1);
    s.object().send_message("start_shooting");
    eng::Animator* a = eng::Animator::find_in(s.object());
    // Either the animator's flag or the soldier's own pillar_bool ends the wait; the distance
    // check that follows shows it happened at the spot.
    ASSERT_TRUE(run_until([&] { return a->get_bool(c.bool_name) || s.pillar_bool; }, 1500));
    EXPECT_TRUE(near(s.object(), {0, 0, -12}, 1.5f));
    if (c.kind == Kind::pillar) {
      // Behind its first pillar it steps out to the pillar's own firing spot.
      ASSERT_TRUE(run_until([&] { return s.one_time; }, 500));
      ASSERT_TRUE(run_until([&] { return a->get_bool("start_fire_for_pillar"); }, 1500));
      EXPECT_TRUE(near(s.object(), {3, 0, -12}, 2.f));
    }
    // The next case makes new lists under the same names and tags, so the old ones must be gone
    // first.
    for (const char* name : {"wander", "firing"}) w.destroy_immediate(*w.find(name));
    w.destroy_immediate(s.object());
    game::enemy_movement1::cover_moves = 0;
  }
}

TEST_F(NavigatingTest, MovesToAnotherFiringSpotAfterItsFiringCycles) {
  struct Case {
    Kind kind;
    int max_frames;
  };
  for (Case c : {Case{Kind::blocker, 9000}, Case{Kind::open, 9000}, Case{Kind::pillar, 6000}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    registries({{20, 0, 20}}, {{{-8, 0, -10}, c.kind}, {{8, 0, -10}, c.kind}});
    auto& s = soldier({0, 0, 0});
    frames(1);
    s.object().send_message("start_shooting");
    // The list of taken positions grows with each reservation, so a second entry means the soldier
    // has asked to move on, not yet that it has arrived.
    ASSERT_TRUE(run_until([&] { return s.firing_positions_taken().size() >= 2; }, c.max_frames));
    EXPECT_NE(s.firing_positions_taken()[0], s.firing_positions_taken()[1]);
    EXPECT_EQ(game::enemy_movement1::cover_moves, 1);
    eng::NavMeshAgent* agent = s.object().get_component<eng::NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->speed, game::enemy_movement1::kRunOnSpeed);
    // It gets there.
    eng::Vec3 next = firing->dest_pos[static_cast<size_t>(s.firing_positions_taken()[1])]->position();
    ASSERT_TRUE(run_until([&] { return near(s.object(), next, 1.2f); }, 1500));
    for (const char* name : {"wander", "firing"}) w.destroy_immediate(*w.find(name));
    w.destroy_immediate(s.object());
    game::enemy_movement1::cover_moves = 0;
  }
}

TEST_F(NavigatingTest, ADeadSoldierGivesBackItsSpotsSoLaterSoldiersFindThem) {
  // One spot of each kind: without giving back, the second soldier would wait for ever.
  registries({{20, 0, 20}}, {{{0, 0, -10}, Kind::open}});
  auto& first = soldier({0, 0, 0});
  frames(1);
  first.object().send_message("start_shooting");
  frames(2);
  EXPECT_TRUE(firing->pos_free_lock_fired[0]);
  first.object().send_message("damage_is", eng::arg(100000));
  frames(2);
  EXPECT_FALSE(firing->pos_free_lock_fired[0]);
  // The wandering spot was reserved in the first frame, before the alarm, and has to come back as
  // well.
  EXPECT_FALSE(wander->pos_free_lock_wand[0]);
  EXPECT_EQ(first.object().get_component<eng::NavMeshAgent>(), nullptr);
  auto& second = soldier({5, 0, 0});
  frames(1);
  second.object().send_message("start_shooting");
  frames(2);
  EXPECT_EQ(second.firing_positions_taken().size(), 1u);
  // An empty queue shows that the second soldier was served at once from the freed spot.
  EXPECT_EQ(firing->waiting_requests(), 0u);
}

TEST_F(NavigatingTest, GoldenBulletStopsARunningSoldierUntilItsNextDestination) {
  registries({{20, 0, 20}}, {{{0, 0, -25}, Kind::open}});
  auto& s = soldier({0, 0, 0});
  frames(1);
  s.object().send_message("start_shooting");
  // The spot is 25 units away, which leaves the soldier on its way when the message comes. The two
  // frames after the message let the stop take effect before the position is noted.
  frames(30);
  s.object().send_message("golden_shot_stop_navmesh_agent");
  frames(2);
  eng::Vec3 at = s.object().position();
  frames(60);
  EXPECT_LT(eng::distance(at, s.object().position()), 0.3f);
}

TEST_F(NavigatingTest, WithoutABakedSurfaceTheSoldierSaysSoAndStandsStill) {
  eng::log::Capture log;
  auto& wr = w.create("wander");
  wr.set_tag("dest_wand");
  wr.add_component<game::position_distributor>()->wandering_pos = points("w", {{10, 0, 0}});
  // SetUp has already made the ground. The helper registries is not used here because it asserts
  // that baking succeeds.
  w.destroy_immediate(*w.find("ground"));
  auto& s = soldier({0, 0, 0});
  frames(60);
  s.object().send_message("start_shooting");
  frames(60);
  // Once over 120 frames and an alarm: the soldier reports the problem a single time, not every
  // frame.
  EXPECT_EQ(log.count("no walkable surface"), 1);
  EXPECT_TRUE(log.contains(s.object().path()));
  EXPECT_LT(eng::distance(s.object().position(), eng::Vec3(0.f)), 0.01f);
}

}  // namespace
}  // namespace enemies_test
