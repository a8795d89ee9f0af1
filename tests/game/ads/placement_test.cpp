/*
 * Checks when the game's ad placements really ask for an ad and what a rewarded video pays.
 * Requests go through the ad_requests functions or a reward button to one Unity test adapter that
 * is always set ready first; its recorded calls show what was asked, and last_reward() plays the
 * end of a video. The release flag, the country and the coins live in the preferences, so cases
 * that run in one test set them anew.
 */
#include <set>

#include "ads_fixture.h"
#include "game/ads/ad_requests.h"
#include "game/ads/read_date.h"
#include "game/ads/reward_video_interface.h"
#include "game/ui/InGameGUI.h"

namespace ads_test {
namespace {

using game::ads::SupportedAdvertisers;
using game::ads::read_date;

// Gives each test a started ad layer with Unity as its single network, so any request that gets
// past the placement rules shows up in the calls of unity.
class PlacementTest : public AdsFixture {
 protected:
  test_adapter* unity = nullptr;
  void SetUp() override {
    AdsFixture::SetUp();
    mediation(make_settings({{SupportedAdvertisers::Unity, 1, 1, 1}}));
    unity = adapter(SupportedAdvertisers::Unity);
    unity->interstitial = unity->rewarded = true;
  }
  void open_gate_on(int y, int m, int d) {
    // The date is replaced before the component is added, so the gate finds it however early it
    // looks. The lambda copies y, m and d because it outlives this call.
    read_date::today = [=] { return read_date::Ymd{y, m, d}; };
    eng::Object& o = w.create("gate");
    o.add_component<read_date>();
  }
};

// The gate opens on 28 May 2016, and year, month and day must be compared in that order. 31
// December 2015 has the later month and day but is still closed, while 1 June 2016 has the lower
// day and is open.
TEST_F(PlacementTest, ReleaseDateGateOpensOnTheDayAndStaysOpen) {
  struct Case {
    int y, m, d;
    bool shown;
  } cases[] = {{2016, 5, 27, false}, {2015, 12, 31, false}, {2016, 4, 30, false},
               {2016, 5, 28, true},  {2016, 6, 1, true},     {2017, 1, 1, true}};
  for (const Case& c : cases) {
    // An open gate leaves dev_rel at 1, which would let later cases through whatever their date,
    // so each case starts from 0.
    eng::prefs().set_int("dev_rel", 0);
    unity->calls.clear();
    open_gate_on(c.y, c.m, c.d);
    game::ads::show_interstitial_date_checked(w, "");
    EXPECT_EQ(unity->count("ShowInterstitial"), c.shown ? 1 : 0) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(eng::prefs().get_int("dev_rel"), c.shown ? 1 : 0);
  }
  // Released once: a later run with the clock set back still shows them.
  open_gate_on(2016, 5, 27);
  // dev_rel is still 1 from the last case, and it outweighs the date of 27 May.
  unity->calls.clear();
  game::ads::show_interstitial_date_checked(w, "");
  EXPECT_EQ(unity->count("ShowInterstitial"), 1);
}

TEST_F(PlacementTest, CountryRuleHoldsBackOnlyTheDateCheckedRequests) {
  // A date well past the release keeps the date rule out of the way, so the country alone decides.
  open_gate_on(2020, 1, 1);
  struct Case {
    const char* country;
    bool ignore;
    int checked_shows;
  } cases[] = {{"Pakistan", false, 0}, {"Pakistan", true, 1}, {"pakistan", false, 1}, {"France", false, 1}, {"", false, 1}};
  for (const Case& c : cases) {
    eng::prefs().set_string("which_country", c.country);
    // The ignore flag lifts the rule even for Pakistan. The country is matched by exact spelling,
    // so "pakistan" is not held back, and neither is an empty country.
    game::ads::set_ignore_country(c.ignore);
    unity->calls.clear();
    game::ads::show_interstitial_date_checked(w, "");
    EXPECT_EQ(unity->count("ShowInterstitial"), c.checked_shows) << c.country << " ignore " << c.ignore;
    game::ads::show_interstitial(w, "");  // pause and level end ask unchecked
    EXPECT_EQ(unity->count("ShowInterstitial"), c.checked_shows + 1);
  }
}

class RewardTest : public PlacementTest {
 protected:
  game::InGameGUI* gui = nullptr;
  void SetUp() override {
    PlacementTest::SetUp();
    eng::Object& hud = w.create("hud");
    hud.set_tag("ingamegui");
    gui = hud.add_component<game::InGameGUI>();
    // One frame lets the HUD's first-frame work happen before a test writes its coin fields.
    run_frames(1);
  }
  game::ads::reward_video_interface* button(bool doubling) {
    eng::Object& b = w.create("reward_button");
    auto* r = b.add_component<game::ads::reward_video_interface>();
    r->is_double_coins = doubling;
    return r;
  }
};

// Doubling adds the level's 60 once more to both counts: 160 becomes 220 in the preferences and 60
// becomes 120 in the HUD. The payment hangs on the callback, not on the button press.
TEST_F(RewardTest, WatchedVideoDoublesTheLevelsCoinsOnce) {
  eng::prefs().set_int("total_coins", 160);  // 100 before the level + its reward of 60
  gui->total_coins = 60;
  auto* b = button(true);
  b->double_coins_pressed();
  EXPECT_FALSE(b->object().active_self());
  ASSERT_EQ(unity->count("ShowRewardVideo"), 1);
  EXPECT_EQ(eng::prefs().get_int("total_coins"), 160);  // nothing before the video ends
  unity->last_reward(true, "Unity");
  EXPECT_EQ(eng::prefs().get_int("total_coins"), 220);
  EXPECT_EQ(gui->total_coins, 120);
  unity->last_reward(true, "Unity");  // a network that reports twice pays nothing more
  // Calling the payout directly must not pay again either, so the guard against paying twice
  // cannot sit in the video callback alone.
  gui->reward_video_add_coins();
  EXPECT_EQ(eng::prefs().get_int("total_coins"), 220);
  EXPECT_EQ(gui->total_coins, 120);
}

TEST_F(RewardTest, SkippedVideoChangesNoCoins) {
  eng::prefs().set_int("total_coins", 100);
  gui->total_coins = 60;
  for (bool doubling : {true, false}) {
    auto* b = button(doubling);
    // With this flag a completed video would pay the button that does not double, so unchanged
    // coins show that the false result was respected.
    b->is_any_panel_to_enable = true;
    b->double_coins_pressed();
    unity->last_reward(false, "Unity");
  }
  EXPECT_EQ(eng::prefs().get_int("total_coins"), 100);
  EXPECT_EQ(gui->total_coins, 60);
}

TEST_F(RewardTest, FreeCoinsFixedOrDrawnFromTheRange) {
  eng::Object& panel = w.create("reward_panel");
  panel.set_active(false);
  auto* fixed = button(false);
  fixed->is_any_panel_to_enable = true;
  fixed->panel_to_enable_for_reward = &panel;
  eng::prefs().set_int("total_coins", 0);
  fixed->double_coins_pressed();
  unity->last_reward(true, "Unity");
  EXPECT_EQ(eng::prefs().get_int("total_coins"), 10);
  EXPECT_TRUE(panel.active_self());

  auto* drawn = button(false);
  drawn->is_any_panel_to_enable = true;
  drawn->random_coins_or_not = true;
  std::set<int> seen;
  // Each draw pays 0 to 9 coins. Over 200 draws the chance of missing a given value is 0.9 to the
  // power 200, below one in a billion, so all ten can be expected.
  for (int i = 0; i < 200; ++i) {
    int before = eng::prefs().get_int("total_coins");
    drawn->double_coins_pressed();
    unity->last_reward(true, "Unity");
    int got = eng::prefs().get_int("total_coins") - before;
    EXPECT_GE(got, 0);
    EXPECT_LE(got, 9);
    seen.insert(got);
  }
  EXPECT_EQ(seen.size(), 10u);
  // Neither flag: a completed video gives nothing.
  auto* neither = button(false);
  int before = eng::prefs().get_int("total_coins");
  neither->double_coins_pressed();
  unity->last_reward(true, "Unity");
  EXPECT_EQ(eng::prefs().get_int("total_coins"), before);
}

// The callback is not even called with false, so a caller must not wait for it when no video is
// available.
TEST_F(RewardTest, NoVideoAvailableAsksNothingAndCallsNothing) {
  unity->rewarded = false;
  EXPECT_FALSE(game::ads::rewarded_video_available(w));
  bool called = false;
  game::ads::show_rewarded_video(w, [&](bool, const std::string&) { called = true; });
  EXPECT_EQ(unity->count("ShowRewardVideo"), 0);
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace ads_test
