// The global time scale against game-time waits, delayed calls and physics steps. Each case runs
// 50 frames of 0.02 s (one second of real time).
#include <gtest/gtest.h>

#include "tests/engine/core/probe.h"

namespace core_test {
namespace {

eng::Routine wait_then_note(Probe& p, float seconds, std::string what) {
  co_await eng::WaitSeconds{seconds};
  p.note(what);
}

struct ScaleCase {
  float scale;
  size_t physics_steps;
  bool short_wait_over, long_wait_over;  // waits of 0.3 s and 0.7 s of game time
  double game_time;
};

const ScaleCase kScaleCases[] = {
    {1.0f, 50, true, true, 1.0},
    {0.5f, 25, true, false, 0.5},
    {0.0f, 0, false, false, 0.0},
    {2.0f, 100, true, true, 2.0},
};

class TimeScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScale, WaitsDelayedCallsAndPhysicsFollowGameTime) {
  const ScaleCase& c = GetParam();
  Journal j;
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  j.only = {"short wait", "long wait", "ping", "pong"};
  Probe& p = make_probe(w, j, "p");
  eng::Time::set_time_scale(c.scale);
  p.start_routine(wait_then_note(p, 0.3f, "short wait"));
  p.start_routine(wait_then_note(p, 0.7f, "long wait"));
  p.invoke("ping", 0.3f);
  p.invoke("pong", 0.7f);

  w.run_frames(50, 0.02f);

  EXPECT_EQ(p.fixed_deltas.size(), c.physics_steps);
  for (float d : p.fixed_deltas) EXPECT_FLOAT_EQ(d, 0.02f);
  std::vector<std::string> expected;
  if (c.short_wait_over) expected.insert(expected.end(), {"p.short wait", "p.ping"});
  if (c.long_wait_over) expected.insert(expected.end(), {"p.long wait", "p.pong"});
  EXPECT_EQ(j.lines, expected);
  EXPECT_NEAR(w.time().time, c.game_time, 1e-5);
  EXPECT_NEAR(w.time().unscaled_time, 1.0, 1e-5);
  // Every-frame calls go on whatever the scale, with the scaled frame time.
  ASSERT_EQ(p.update_deltas.size(), 50u);
  for (float d : p.update_deltas) EXPECT_FLOAT_EQ(d, 0.02f * c.scale);
}

INSTANTIATE_TEST_SUITE_P(Core, TimeScale, ::testing::ValuesIn(kScaleCases), [](const auto& info) {
  return "scale_" + std::to_string(static_cast<int>(info.param.scale * 10)) + "_tenths";
});

TEST(TimeScaleDetails, WaitsStandStillAtZeroAndResumeWithTheScale) {
  Journal j;
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  j.only = {"wait over"};
  Probe& p = make_probe(w, j, "p");
  p.start_routine(wait_then_note(p, 0.1f, "wait over"));
  w.run_frames(3, 0);  // 0.06 s of game time
  eng::Time::set_time_scale(0);
  w.run_frames(100, 0);
  EXPECT_TRUE(j.lines.empty());
  EXPECT_FLOAT_EQ(eng::Time::delta_time(), 0.f);
  EXPECT_FLOAT_EQ(eng::Time::unscaled_delta_time(), 0.02f);
  eng::Time::set_time_scale(1);
  w.run_frames(1, 0);  // 0.08 s
  EXPECT_TRUE(j.lines.empty());
  w.run_frames(2, 0);  // 0.12 s
  EXPECT_EQ(j.lines, std::vector<std::string>{"p.wait over"});
}

}  // namespace
}  // namespace core_test
