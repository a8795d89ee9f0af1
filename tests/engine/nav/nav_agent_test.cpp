// Agents over a real crowd: walking around walls, stopping, resuming, arriving, being removed.
#include <cmath>

#include <ostream>

#include "tests/engine/nav/nav_test_world.h"

namespace navtest {
namespace {

// Table cases print as their names in test output.
template <class Case>
  requires requires(const Case& c) { c.name; }
// Lookup by argument type finds this because the case structs share its namespace. The requires
// clause keeps it from matching types without a name member.
std::ostream& operator<<(std::ostream& o, const Case& c) {
  return o << c.name;
}

using eng::NavMeshAgent;

constexpr int kMaxFrames = 2000;  // 40 s of game time; every walk here takes well under that

// A wall from z = -8 to 8 stands between start and goal; the straight line is 12 long, the way
// around about 20.
class AgentAroundWall : public NavWorld {
 protected:
  // The wall's area on the ground, used to tell whether an agent's position ever lies inside the
  // wall.
  Footprint blocker{};
  const Vec3 start{-6, 0, 0};
  const Vec3 goal{6, 0, 0};
  void SetUp() override {
    // The base fixture is set up first, and the bake comes last so that the mesh takes in both the
    // ground and the wall.
    NavWorld::SetUp();
    ground();
    blocker = wall(0, 0, 16);
    bake();
  }
};

struct ArrivalCase {
  const char* name;
  float stopping_distance;
  bool auto_braking;
};

// AgentAroundWall is already a test fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class AgentArrives : public AgentAroundWall, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(AgentArrives, WalksAroundTheWallAndRestsAtTheStoppingDistance) {
  NavMeshAgent& a = agent(start);
  a.stopping_distance = GetParam().stopping_distance;
  a.auto_braking = GetParam().auto_braking;
  ASSERT_TRUE(a.set_destination(goal));
  bool crossed = false;
  float walked = 0;
  Vec3 last = a.object().position();
  // The second callback samples the position as the frames go by. Looking only at the end point
  // would miss an agent that cut through the wall.
  int frames = run_until([&] { return at_rest(a); }, kMaxFrames, [&] {
    Vec3 p = a.object().position();
    crossed = crossed || blocker.contains(p);
    walked += eng::distance(p, last);
    last = p;
  });
  ASSERT_GT(frames, 0) << "never came to rest; at " << eng::field_text(a.object().position());
  EXPECT_FALSE(crossed);
  // Round a wall end at z = 8, each half of the way is the root of 6² + 8², or 10, making 20.
  // Stopping 1.5 short still leaves about 18.5, well apart from the 12 of a straight line.
  EXPECT_GT(walked, 18.f) << "went around, not through";
  EXPECT_NEAR(nav.walked_distance(), walked, 0.5f) << "the system counts the ground its agents covered";
  float left = eng::distance(a.object().position(), goal);
  EXPECT_LE(left, GetParam().stopping_distance + 0.15f);
  // Together with the line above this sets a band: for a stopping distance of 1.5 the agent must
  // rest between 1.2 and 1.65 from the goal. For 0 only the upper limit has any effect.
  EXPECT_GE(left, GetParam().stopping_distance - 0.3f);
  // At rest it stays at rest.
  Vec3 rest = a.object().position();
  w.run_frames(25, kDt);
  EXPECT_LT(eng::distance(a.object().position(), rest), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, AgentArrives,
                         ::testing::Values(ArrivalCase{"at_the_point", 0.f, true},
                                           ArrivalCase{"short_of_it_braking", 1.5f, true},
                                           ArrivalCase{"short_of_it_halting", 1.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AgentAroundWall, StopHoldsItStillAndResumeWalksOn) {
  NavMeshAgent& a = agent(start);
  ASSERT_TRUE(a.set_destination(goal));
  w.run_frames(50, kDt);
  Vec3 held = a.object().position();
  ASSERT_GT(eng::distance(held, start), 1.f) << "it was walking";
  a.stop();
  EXPECT_TRUE(a.is_stopped());
  for (int i = 0; i < 60; ++i) {
    w.step(kDt);
    // Checked in each frame from the first one on, so stop allows neither coasting nor a drift
    // that later corrects itself.
    ASSERT_LT(eng::distance(a.object().position(), held), 1e-4f) << "moved while stopped, frame " << i;
  }
  // Stopping keeps the path, which is why resume needs no new destination.
  EXPECT_TRUE(a.has_path());
  EXPECT_FLOAT_EQ(eng::length(a.velocity()), 0.f);
  a.resume();
  EXPECT_GT(run_until([&] { return at_rest(a); }, kMaxFrames), 0);
  EXPECT_LT(eng::distance(a.object().position(), goal), 0.15f);
}

TEST_F(AgentAroundWall, ResetPathForgetsTheDestinationAndBrakes) {
  NavMeshAgent& a = agent(start);
  ASSERT_TRUE(a.set_destination(goal));
  w.run_frames(50, kDt);
  a.reset_path();
  EXPECT_FALSE(a.has_path());
  EXPECT_FALSE(a.path_pending());
  // These values hold straight after reset_path, without a step: nothing is left to walk, and the
  // destination is the agent's own position.
  EXPECT_FLOAT_EQ(a.remaining_distance(), 0.f);
  EXPECT_EQ(a.destination(), a.object().position());
  // Unlike stop, this lets the agent slow down, so it gets up to 100 frames to come to a halt
  // before its resting place is recorded.
  ASSERT_GT(run_until([&] { return eng::length(a.velocity()) < 1e-3f; }, 100), 0) << "braked to a halt";
  Vec3 rest = a.object().position();
  w.run_frames(100, kDt);
  EXPECT_LT(eng::distance(a.object().position(), rest), 1e-3f);
  // More than 5 units short of the goal shows that it really gave up the walk.
  EXPECT_GT(eng::distance(rest, goal), 5.f);
}

TEST_F(AgentAroundWall, RemainingDistanceIsAlongThePathAndFalls) {
  NavMeshAgent& a = agent(start);
  ASSERT_TRUE(a.set_destination(goal));
  // The path need not be there right after set_destination, so up to 50 frames are allowed before
  // the first distance is read.
  ASSERT_GT(run_until([&] { return a.has_path(); }, 50), 0);
  float previous = a.remaining_distance();
  EXPECT_GT(previous, 18.f) << "measured around the wall, not straight through it";
  int samples = 0;
  // Each sample covers 10 frames, so a tenth of the limit keeps the whole walk within kMaxFrames.
  while (!at_rest(a) && samples < kMaxFrames / 10) {
    w.run_frames(10, kDt);
    float now = a.remaining_distance();
    // The distance may rise by 0.05 between samples, which leaves room for small corrections along
    // the way but not for a detour.
    ASSERT_LE(now, previous + 0.05f) << "after " << samples << " samples";
    previous = now;
    ++samples;
  }
  EXPECT_LT(previous, 0.05f);
}

struct RefusedCase {
  const char* name;
  Vec3 target;
};

class AgentRefuses : public NavWorld, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(AgentRefuses, DestinationsItCannotReach) {
  ground();
  surface("block", "box", {8, 1, 8}, {10, 2, 10}, false);
  // A pen of four walls and a tall crate one cannot climb: surface inside, no way in.
  surface("pen_n", "box", {-8, 1.5f, -5}, {7, 3, 1}, false);
  // Each wall is 7 long and facing walls stand 6 apart, so the ends overlap at the corners, from x
  // = -11.5 to -4.5, and leave no gap to walk through.
  surface("pen_s", "box", {-8, 1.5f, -11}, {7, 3, 1}, false);
  surface("pen_w", "box", {-11, 1.5f, -8}, {1, 3, 7}, false);
  surface("pen_e", "box", {-5, 1.5f, -8}, {1, 3, 7}, false);
  surface("crate", "box", {-8, 1.5f, 8}, {4, 3, 4}, true);
  bake();
  NavMeshAgent& a = agent({0, 0, 0});
  // Clear of the block, the pen and the crate, and away from the start, so arriving there proves
  // that the first request survived the refused one.
  const Vec3 fine{4, 0, -6};
  ASSERT_TRUE(a.set_destination(fine));
  EXPECT_FALSE(a.set_destination(GetParam().target));
  // Nothing changed: the earlier destination still stands and is walked to.
  EXPECT_LT(eng::distance(a.destination(), fine), 0.1f);
  EXPECT_GT(run_until([&] { return at_rest(a); }, kMaxFrames), 0);
  EXPECT_LT(eng::distance(a.object().position(), fine), 0.15f);
}

// The crate's top is at y = 3, so that target lies right on a surface and fails for want of a way
// up. The last target is above open floor, where only its height rules it out.
INSTANTIATE_TEST_SUITE_P(Table, AgentRefuses,
                         ::testing::Values(RefusedCase{"far_off_the_level", {100, 0, 100}},
                                           RefusedCase{"inside_a_big_block", {8, 0, 8}},
                                           RefusedCase{"inside_a_walled_pen", {-8, 0, -8}},
                                           RefusedCase{"on_a_crate_too_tall_to_climb", {-8, 3, 8}},
                                           RefusedCase{"high_above_the_floor", {0, 12, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Removal { remove_component, destroy_object, disable_component, deactivate_object };
struct RemovalCase {
  const char* name;
  Removal how;
};

class AgentRemoved : public AgentAroundWall, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(AgentRemoved, MidWalkLeavesTheCrowdAndNothingMovesIt) {
  NavMeshAgent& a = agent(start);
  // Becomes null when the object is destroyed. The reference a dangles once its component is
  // removed or its object destroyed, so later lines go through body and use a only in the two
  // cases that keep the component.
  eng::Ref<eng::Object> body(&a.object());
  ASSERT_TRUE(a.set_destination(goal));
  w.run_frames(25, kDt);
  ASSERT_EQ(nav.crowd()->active_count(), 1);
  switch (GetParam().how) {
    case Removal::remove_component: body->remove_component(a); break;
    case Removal::destroy_object: w.destroy(*body); break;
    case Removal::disable_component: a.set_enabled(false); break;
    case Removal::deactivate_object: body->set_active(false); break;
  }
  // The count is read after a full frame, so a removal that is carried out during the frame has
  // been completed.
  w.step(kDt);
  EXPECT_EQ(nav.crowd()->active_count(), 0);
  if (!body) return;  // destroyed with its object
  Vec3 left_at = body->position();
  w.run_frames(50, kDt);
  // Exact equality, with no tolerance: once the agent has left the crowd, nothing may write to the
  // position at all.
  EXPECT_EQ(body->position(), left_at);
  if (GetParam().how == Removal::disable_component || GetParam().how == Removal::deactivate_object) {
    // Back on: it joins again where it stands, without the old path.
    body->set_active(true);
    // Both switches are set for both cases; the one that was already on stays as it is. The agent
    // is back in the crowd at once, before another step.
    a.set_enabled(true);
    EXPECT_EQ(nav.crowd()->active_count(), 1);
    EXPECT_FALSE(a.has_path());
    EXPECT_TRUE(a.set_destination(goal));
    EXPECT_GT(run_until([&] { return at_rest(a); }, kMaxFrames), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, AgentRemoved,
                         ::testing::Values(RemovalCase{"remove_component", Removal::remove_component},
                                           RemovalCase{"destroy_object", Removal::destroy_object},
                                           RemovalCase{"disable_component", Removal::disable_component},
                                           RemovalCase{"deactivate_object", Removal::deactivate_object}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavWorld, AgentMadeBeforeTheBakeJoinsOnceThereIsASurface) {
  NavMeshAgent& a = agent({-6, 0, 0});
  // With no surface baked there is nothing to check the target against, so the request is accepted
  // and stays pending instead of being refused.
  EXPECT_TRUE(a.set_destination({6, 0, 4}));
  EXPECT_TRUE(a.path_pending());
  EXPECT_FALSE(a.has_path());
  w.run_frames(20, kDt);
  EXPECT_EQ(a.object().position(), Vec3(-6, 0, 0));
  ground();
  Footprint blocker = wall(0, 0, 16);
  bake();
  bool crossed = false;
  // No second set_destination follows the bake: the pending request from before must be picked up
  // by itself.
  EXPECT_GT(run_until([&] { return at_rest(a); }, kMaxFrames,
                      [&] { crossed = crossed || blocker.contains(a.object().position()); }),
            0);
  EXPECT_FALSE(crossed);
  EXPECT_LT(eng::distance(a.object().position(), Vec3(6, 0, 4)), 0.15f);
}

TEST_F(AgentAroundWall, TimeScaleZeroFreezesEveryone) {
  NavMeshAgent& a = agent(start);
  ASSERT_TRUE(a.set_destination(goal));
  w.run_frames(25, kDt);
  Vec3 frozen = a.object().position();
  eng::Quat facing = a.object().rotation();
  // Frames still run at scale 0, but no game time passes, so position and rotation must stay
  // exactly equal. Back at 1, the walk goes on to the same destination.
  w.time().time_scale = 0;
  w.run_frames(50, kDt);
  EXPECT_EQ(a.object().position(), frozen);
  EXPECT_EQ(a.object().rotation(), facing);
  w.time().time_scale = 1;
  EXPECT_GT(run_until([&] { return at_rest(a); }, kMaxFrames), 0);
}

TEST_F(NavWorld, TurnsTowardItsHeadingAtTheAngularSpeed) {
  ground();
  bake();
  NavMeshAgent& a = agent({-10, 0, 0});
  // At 0.02 s per frame this allows 1.8 degrees each frame, so the quarter turn from +Z to +X
  // takes at least 50 of the 100 frames below.
  a.angular_speed = 90;
  ASSERT_TRUE(a.set_destination({10, 0, 0}));  // along +x, while it faces +z
  eng::Quat before = a.object().rotation();
  float worst_step = 0;
  for (int i = 0; i < 100; ++i) {
    w.step(kDt);
    // Keeps the largest turn made in a single frame: an average would hide a sudden snap to the
    // heading.
    worst_step = std::max(worst_step, eng::angle_between(before, a.object().rotation()));
    before = a.object().rotation();
  }
  EXPECT_LE(worst_step, 90 * kDt + 0.01f);
  // Guards the limit above, which an agent that never turned would also meet.
  EXPECT_GT(worst_step, 0.f);
  EXPECT_LT(eng::angle_between(a.object().forward(), eng::kRight), 3.f);
}

TEST_F(AgentAroundWall, WarpMovesItAndKeepsItsDestination) {
  NavMeshAgent& a = agent(start);
  ASSERT_TRUE(a.set_destination(goal));
  w.run_frames(10, kDt);
  ASSERT_TRUE(a.warp({6, 0, -4}));  // the goal's side of the wall
  EXPECT_LT(eng::distance(a.object().position(), Vec3(6, 0, -4)), 0.05f);
  // A warp to a place off the mesh returns false and leaves the agent where it was.
  EXPECT_FALSE(a.warp({200, 0, 0}));
  EXPECT_LT(eng::distance(a.object().position(), Vec3(6, 0, -4)), 0.05f);
  int frames = run_until([&] { return at_rest(a); }, kMaxFrames);
  ASSERT_GT(frames, 0);
  // Three seconds are 150 frames, enough for the 4 units from (6, 0, -4) to the goal but not for a
  // walk of about 20 along the old route.
  EXPECT_LT(frames * kDt, 3.f) << "4 units to go, not the way round the wall";
}

TEST_F(AgentAroundWall, MovingTheObjectByHandMovesTheAgent) {
  NavMeshAgent& a = agent(start);
  ASSERT_TRUE(a.set_destination(goal));
  w.run_frames(5, kDt);
  // The wall ends at z = -8, so this spot is in the open. The agent must take over the object's
  // new position and not pull it back to its own.
  a.object().set_position({-3, 0, -10});  // a teleport past the wall's end
  w.step(kDt);
  EXPECT_LT(eng::distance(a.object().position(), Vec3(-3, 0, -10)), 0.2f);
  // Either state will do: after such a jump the route may still be in the making, but the
  // destination must not be lost.
  EXPECT_TRUE(a.has_path() || a.path_pending());
  Vec3 nudged = a.object().position() + Vec3(0.3f, 0, 0);  // a small shove keeps the path
  a.object().set_position(nudged);
  w.step(kDt);
  EXPECT_LT(eng::distance(a.object().position(), nudged), 0.2f);
  EXPECT_GT(run_until([&] { return at_rest(a); }, kMaxFrames), 0);
  EXPECT_LT(eng::distance(a.object().position(), goal), 0.15f);
}

// The crowd moves agents between the frame's updates and its late updates (frame step 6).
struct PositionWatcher : eng::Component {
  ENGINE_COMPONENT(PositionWatcher)
 public:
  // The same frame's position, read once before the crowd has moved the agent and once after.
  Vec3 at_update{0.f}, at_late_update{0.f};
  void update() override { at_update = object().position(); }
  void late_update() override { at_late_update = object().position(); }
};
ENGINE_REGISTER(PositionWatcher)

TEST_F(NavWorld, AgentsMoveBetweenUpdateAndLateUpdate) {
  ground();
  bake();
  NavMeshAgent& a = agent({0, 0, 0});
  auto* watch = a.object().add_component<PositionWatcher>();
  ASSERT_TRUE(a.set_destination({10, 0, 0}));
  w.run_frames(10, kDt);
  EXPECT_GT(watch->at_late_update.x, watch->at_update.x);
  // Kept before the next step overwrites it, to be compared exactly with what update sees at the
  // start of the following frame.
  Vec3 late = watch->at_late_update;
  w.step(kDt);
  EXPECT_EQ(watch->at_update, late) << "nothing moves it between frames";
}

TEST_F(NavWorld, NamedMessagesDriveTheAgent) {
  ground();
  bake();
  NavMeshAgent& a = agent({0, 0, 0});
  // The name and a Vec3 argument reach the agent through its object, so the sender needs no
  // NavMeshAgent reference.
  a.object().send_message("set_destination", eng::arg(Vec3(8, 0, 3)));
  EXPECT_TRUE(a.has_path() || a.path_pending());
  a.object().send_message("stop");
  EXPECT_TRUE(a.is_stopped());
  a.object().send_message("resume");
  EXPECT_GT(run_until([&] { return at_rest(a); }, kMaxFrames), 0);
  EXPECT_LT(eng::distance(a.object().position(), Vec3(8, 0, 3)), 0.15f);
}

TEST_F(NavWorld, AgentsCrossingEachOtherAllArriveWithoutOverlapping) {
  ground();
  bake();
  std::vector<NavMeshAgent*> agents;
  std::vector<Vec3> goals;
  for (int i = 0; i < 6; ++i) {
    // Six lanes two units apart, from z = -5 to 5. The two agents of a lane head for each other's
    // starting point, so they must step aside to pass.
    float z = -5.f + 2.f * static_cast<float>(i);
    agents.push_back(&agent({-8, 0, z}, "west" + std::to_string(i)));
    goals.push_back({8, 0, z});
    agents.push_back(&agent({8, 0, z}, "east" + std::to_string(i)));  // head on, lane by lane
    goals.push_back({-8, 0, z});
  }
  for (size_t i = 0; i < agents.size(); ++i) {
    agents[i]->radius = 0.4f;
    agents[i]->stopping_distance = 0.3f;
    ASSERT_TRUE(agents[i]->set_destination(goals[i]));
  }
  // Starts far above any real distance, so the first pair measured replaces it.
  float closest = 1e9f;
  int frames = run_until(
      [&] { return std::all_of(agents.begin(), agents.end(), [](auto* a) { return at_rest(*a); }); }, kMaxFrames,
      [&] {
        // Compares all 66 pairs of the 12 agents, not just those sharing a lane, as stepping aside
        // can bring neighbouring lanes together.
        for (size_t i = 0; i < agents.size(); ++i)
          for (size_t j = i + 1; j < agents.size(); ++j)
            closest = std::min(closest, eng::distance(agents[i]->object().position(), agents[j]->object().position()));
      });
  ASSERT_GT(frames, 0);
  for (size_t i = 0; i < agents.size(); ++i)
    EXPECT_LT(eng::distance(agents[i]->object().position(), goals[i]), 0.5f) << agents[i]->object().name();
  EXPECT_GT(closest, 0.7f) << "two radii are 0.8: they pass, they do not walk through each other";
}

}  // namespace
}  // namespace navtest
