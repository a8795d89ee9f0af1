/*
 * Checks the reward paid at the end of a level and the average frame rate stored with it.
 * reward_for() is the bare rule, while pay_level_reward() feeds it from GameManager's static
 * counters and the store, with a random rate per soldier, and writes coins, progress and air
 * strikes back. It also stores the average of the samples HUDFPS gathers in a static sum and
 * counter, which the last tests fill by running frames. Since these statics outlive a single case,
 * the tests set the ones they depend on.
 */
#include <set>

#include "game/session/level_reward.h"
#include "session_fixture.h"
#include "game/names.h"

namespace session_test {
namespace {

class LevelReward : public SessionFixture {};

struct RewardCase {
  const char* name;
  bool won;
  int level, unlocked;
  int soldiers, humvees, helis, heavies, head_shots;
  // Both the expected first_win and the reason for a factor of 2 on the base pay.
  bool doubled;
  int unlocked_after;
  int air_strike_gain;
};

// A win is new when the level is not below the unlocked one. Progress still moves by a single
// step: level 7 won with 5 unlocked gives 6, not 8.
const RewardCase kRewardCases[] = {
    // The worked example: first win of level 3 with 10 soldiers, 1 humvee and 2 head shots.
    {"first win doubles, head shots after", true, 3, 3, 10, 1, 0, 0, 2, true, 4, 0},
    {"replay of a beaten level is undoubled", true, 2, 5, 10, 1, 0, 0, 2, false, 5, 0},
    {"a level beyond the unlocked one counts as new", true, 7, 5, 4, 0, 0, 0, 0, true, 6, 0},
    {"first win at level 9 adds three air strikes", true, 9, 9, 3, 0, 1, 0, 0, true, 10, 3},
    {"replaying level 9 adds nothing", true, 9, 10, 3, 0, 1, 0, 0, false, 10, 0},
    {"vehicles pay 5, 10 and 20", true, 1, 4, 0, 1, 1, 1, 0, false, 4, 0},
    {"loss pays nothing", false, 3, 3, 10, 1, 1, 1, 4, false, 3, 0},
};

TEST_F(LevelReward, PaysByTheTableAndMovesProgressOnlyOnAFirstWin) {
  for (const RewardCase& c : kRewardCases) {
    SCOPED_TRACE(c.name);
    eng::set_prefs(eng::PrefsStore::open_in_memory());
    eng::prefs().set_int(game::keys::levels_unlocked, c.unlocked);
    // Starting from 50 coins and 2 air strikes shows that gains are added to what is stored and do
    // not replace it.
    eng::prefs().set_int(game::keys::total_coins, 50);
    eng::prefs().set_int(game::keys::air_strike_count, 2);
    game::GameManager::level_no = c.level;
    game::GameManager::soldier_killed = c.soldiers;
    game::GameManager::humvee_destroyed = c.humvees;
    game::GameManager::heli_destroyed = c.helis;
    game::GameManager::tank_destroyed = c.heavies;

    game::level_reward r = game::pay_level_reward(c.won, c.head_shots);

    // The rate per soldier is random, so the expected pay is worked out from the rate the reward
    // reports, once that is known to lie within 3 to 5.
    ASSERT_GE(r.per_soldier, 3);
    ASSERT_LE(r.per_soldier, 5);
    int base = c.humvees * 5 + r.per_soldier * c.soldiers + c.helis * 10 + c.heavies * 20;
    // At a rate of 4 the first row has a base of 40 + 5 = 45, doubled to 90. Its two head shots
    // add 10 outside the doubling, which makes 100.
    int expected = c.won ? base * (c.doubled ? 2 : 1) + c.head_shots * 5 : 0;
    EXPECT_EQ(r.coins, expected);
    EXPECT_EQ(r.first_win, c.doubled);
    EXPECT_EQ(eng::prefs().get_int(game::keys::total_coins), 50 + expected);
    EXPECT_EQ(eng::prefs().get_int(game::keys::levels_unlocked), c.unlocked_after);
    EXPECT_EQ(eng::prefs().get_int(game::keys::air_strike_count), 2 + c.air_strike_gain);
  }
}

// The rule alone: counters in, reward out, no store and no random draw.
TEST(LevelRewardRule, IsAFunctionOfTheCountersAlone) {
  struct Case {
    const char* name;
    // Filled by position: won, level, unlocked level, soldiers, three vehicle counts, head shots,
    // and last the rate per soldier, which is fixed here instead of drawn. Reordering the struct's
    // fields would change what the rows mean.
    game::level_outcome in;
    int coins, unlocked_after, air_strikes;
    bool first_win;
  };
  const Case cases[] = {
      {"worked example, 4 per soldier", {true, 3, 3, 10, 1, 0, 0, 2, 4}, 2 * (40 + 5) + 10, 4, 0, true},
      {"replay pays once", {true, 2, 5, 10, 1, 0, 0, 2, 4}, 45 + 10, 5, 0, false},
      {"beyond the unlocked level is new", {true, 8, 5, 1, 0, 0, 0, 0, 5}, 10, 6, 0, true},
      {"level 9 first win", {true, 9, 9, 0, 0, 0, 0, 0, 3}, 0, 10, 3, true},
      {"vehicles only", {true, 1, 4, 0, 1, 1, 1, 0, 5}, 35, 4, 0, false},
      {"head shots only, never doubled", {true, 4, 4, 0, 0, 0, 0, 3, 5}, 15, 5, 0, true},
      {"loss", {false, 3, 3, 10, 1, 1, 1, 4, 5}, 0, 3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::level_reward r = game::reward_for(c.in);
    EXPECT_EQ(r.coins, c.coins);
    EXPECT_EQ(r.levels_unlocked_after, c.unlocked_after);
    EXPECT_EQ(r.air_strike_bonus, c.air_strikes);
    EXPECT_EQ(r.first_win, c.first_win);
    // Head shots are reported even when they earn nothing: the loss row returns 4 of them with 0
    // coins.
    EXPECT_EQ(r.head_shots, c.in.head_shots);
  }
}

TEST_F(LevelReward, TheWorkedExamplePaysEightyHundredOrHundredTwenty) {
  std::set<int> paid;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    eng::Random::seed(seed);
    // Must be reset on each pass, because the payment raises it to 4 and the next pass would then
    // count as an undoubled replay.
    eng::prefs().set_int(game::keys::levels_unlocked, 3);
    game::GameManager::level_no = 3;
    game::GameManager::soldier_killed = 10;
    game::GameManager::humvee_destroyed = 1;
    paid.insert(game::pay_level_reward(true, 2).coins);
  }
  // Rates 3, 4 and 5 give 2 * 35 + 10 = 80, 2 * 45 + 10 = 100 and 2 * 55 + 10 = 120. Comparing the
  // whole set also shows that each rate gets drawn.
  EXPECT_EQ(paid, (std::set<int>{80, 100, 120}));
}

TEST_F(LevelReward, ALossLowersTheOldMusicSettingAndLeavesCoinsAlone) {
  eng::prefs().set_int(game::keys::total_coins, 70);
  eng::prefs().set_int(game::keys::levels_unlocked, 2);
  game::GameManager::level_no = 2;
  game::GameManager::soldier_killed = 8;
  game::pay_level_reward(false, 3);
  EXPECT_EQ(eng::prefs().get_int(game::keys::total_coins), 70);
  EXPECT_EQ(eng::prefs().get_int(game::keys::levels_unlocked), 2);
  // This test stores no music_volume of its own, so the 0.2 is written by the loss.
  EXPECT_FLOAT_EQ(eng::prefs().get_float(game::keys::music_volume), 0.2f);
}

TEST_F(LevelReward, StoresTheAverageFrameRateWhateverTheOutcome) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won);
    // A value other than the expected (45 + 55) / 2 = 50 is stored first, so a payment that wrote
    // nothing would fail in either pass.
    eng::prefs().set_float(game::keys::level_end_total_fps, 60.f);
    game::HUDFPS::frame_rates = 45.0 + 55.0;
    game::HUDFPS::frame_counter = 2;
    game::pay_level_reward(won, 0);
    EXPECT_FLOAT_EQ(eng::prefs().get_float(game::keys::level_end_total_fps), 50.f);
  }
}

TEST_F(LevelReward, ALevelEndedBeforeAnyFrameRateSampleKeepsTheStoredValue) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won);
    eng::prefs().set_float(game::keys::level_end_total_fps, 42.f);
    game::HUDFPS::frame_rates = 0;
    // With no samples the average would be 0 / 0. level_optimizer reads the stored rate when a
    // later level starts, so the old 42 has to remain.
    game::HUDFPS::frame_counter = 0;
    game::pay_level_reward(won, 0);
    float stored = eng::prefs().get_float(game::keys::level_end_total_fps);
    EXPECT_FLOAT_EQ(stored, 42.f);
  }
}

// ---- the frame-rate sampler ----

class FrameRate : public SessionFixture {};

TEST_F(FrameRate, SamplesOncePerIntervalWhileTheGameRuns) {
  auto& o = w.create("fps");
  o.add_component<game::HUDFPS>();
  w.run_frames(49, 0.02f);  // 0.98 s of play, the first frame only starts the interval
  EXPECT_EQ(game::HUDFPS::frame_counter, 0);
  // This brings the total to 52 frames. Without the first one, 51 frames or 1.02 s have counted,
  // enough to close one interval but not two.
  w.run_frames(3, 0.02f);
  ASSERT_EQ(game::HUDFPS::frame_counter, 1);
  // One sample is a rate in frames per second: steps of 0.02 s give 1 / 0.02 = 50.
  EXPECT_NEAR(game::HUDFPS::frame_rates, 50.0, 1e-3);
  float avg = 0;
  ASSERT_TRUE(game::HUDFPS::average(avg));
  EXPECT_NEAR(avg, 50.f, 1e-3);
}

TEST_F(FrameRate, TakesNoSampleWhileTimeStandsStill) {
  auto& o = w.create("fps");
  o.add_component<game::HUDFPS>();
  eng::Time::set_time_scale(0);
  // 200 steps of 0.02 s would be 4 s of play, room for several samples, but at scale 0 none of it
  // counts.
  w.run_frames(200, 0.02f);
  EXPECT_EQ(game::HUDFPS::frame_counter, 0);
  float avg = 0;
  // Without samples average() reports false, so callers have to test the result before they use
  // avg.
  EXPECT_FALSE(game::HUDFPS::average(avg));
}

}  // namespace
}  // namespace session_test
