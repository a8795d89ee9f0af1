/*
 * Checks which analytics events the level and ad counters send, and the numbers they keep in the
 * preferences. SetUp() puts the downloader and the ad counter on one object, level_scene_with()
 * plays a short level scene for one component, and sent() flattens the recorded events for
 * comparison. The stored counters hold the next number to report, so after n reports from a start
 * of 1 they read n + 1.
 */
#include "ads_fixture.h"
#include "game/ads/Ads_Count_Analytics.h"
#include "game/ads/Get_Data_From_Server.h"
#include "game/session/GameManager.h"
#include "game/session/first_run.h"

namespace ads_test {
namespace {

class AnalyticsEventsTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    game::first_run::seed_startup_values();  // the counters start at 1
    eng::Object& o = w.create("ads_obj");
    // Kept inactive while it is built, so that the components start with servers_from_record and
    // account_is already set.
    o.set_active(false);
    auto* d = o.add_component<game::ads::Get_Data_From_Server>();
    d->servers_from_record = false;
    d->account_is = 3;  // folder "warzone"
    counter = o.add_component<game::ads::Ads_Count_Analytics>();
    o.set_active(true);
    run_frames(1);
    // Drops whatever the startup frame sent, leaving each test only its own events.
    events.clear();
  }
  // A level scene's first frame with the given component.
  template <class C>
  void level_scene_with(int level) {
    // The level is a static, so it is set before the component that reads it exists. Destroying
    // the object and stepping once more makes the next call start from a fresh component.
    game::GameManager::level_no = level;
    eng::Object& o = w.create("level_analytics");
    o.add_component<C>();
    run_frames(1);
    w.destroy(o);
    run_frames(1);
  }
  std::vector<std::pair<std::string, long long>> sent() const {
    std::vector<std::pair<std::string, long long>> out;
    // Name and parameter are joined by a space: "warzone_Level_Start" and "level_number" become
    // one string.
    for (auto& e : events) out.emplace_back(e.name + " " + e.param, e.value);
    return out;
  }
  game::ads::Ads_Count_Analytics* counter = nullptr;
};

using Sent = std::vector<std::pair<std::string, long long>>;

TEST_F(AnalyticsEventsTest, LevelStartsAreReportedOnceInSequence) {
  // The counter starts at 1. Level 1 matches and moves it to 2, the repeated 1 and the early 3 are
  // ignored, 2 moves it to 3, the second 2 is ignored, and the last 3 leaves it at 4.
  for (int level : {1, 1, 3, 2, 2, 3}) level_scene_with<game::ads::level_Start_analytics>(level);
  EXPECT_EQ(sent(), (Sent{{"warzone_Level_Start level_number", 1}, {"warzone_Level_Start level_number", 2},
                          {"warzone_Level_Start level_number", 3}}));
  EXPECT_EQ(eng::prefs().get_int("level_start_count"), 4);
}

TEST_F(AnalyticsEventsTest, TrialLevelStartLeavesTheSessionsLevelAlone) {
  // Level 0 is reported as level 1, but the static must still read 0 afterwards.
  level_scene_with<game::ads::level_Start_analytics>(0);
  EXPECT_EQ(game::GameManager::level_no, 0);
  EXPECT_EQ(sent(), (Sent{{"warzone_Level_Start level_number", 1}}));
}

TEST_F(AnalyticsEventsTest, FailuresOfTheFirstFiveLevelsCarryTheirCount) {
  // Each level has its own count: 3 fails twice and sends 1 and 2, while 5 starts at 1. Levels 6
  // and 0 lie outside the counted range and send nothing.
  level_scene_with<game::ads::Level_Fail_Analytics>(3);
  level_scene_with<game::ads::Level_Fail_Analytics>(3);
  level_scene_with<game::ads::Level_Fail_Analytics>(6);
  level_scene_with<game::ads::Level_Fail_Analytics>(0);
  level_scene_with<game::ads::Level_Fail_Analytics>(5);
  EXPECT_EQ(sent(), (Sent{{"warzone_Level_no_3 _Fail_count_is", 1}, {"warzone_Level_no_3 _Fail_count_is", 2},
                          {"warzone_Level_no_5 _Fail_count_is", 1}}));
  EXPECT_EQ(eng::prefs().get_int("level_no_3_fail_count"), 3);
  EXPECT_FALSE(eng::prefs().has_key("level_no_6_fail_count"));
}

TEST_F(AnalyticsEventsTest, CompletionIsReportedForTheFurthestLevelOnly) {
  // With 4 unlocked, completing level 2 is old news and stays silent, while 4 and 5 are reported.
  eng::prefs().set_int("levels_unlocked", 4);
  level_scene_with<game::ads::level_complete_analytics>(2);
  level_scene_with<game::ads::level_complete_analytics>(4);
  level_scene_with<game::ads::level_complete_analytics>(5);
  EXPECT_EQ(sent(), (Sent{{"warzone_Level_Complete level_number", 4}, {"warzone_Level_Complete level_number", 5}}));
}

TEST_F(AnalyticsEventsTest, AdCountsPerKind) {
  // "other" and the empty kind match no counter and send nothing. The second "unity" sends 2 and
  // leaves 3 stored.
  for (const char* kind : {"home", "unity", "unity", "reward", "admob", "other", ""}) counter->Push_Ad_Data(kind);
  EXPECT_EQ(sent(), (Sent{{"warzone_For_Home _Ad_count", 1}, {"warzone_For_Unity _Ad_count", 1},
                          {"warzone_For_Unity _Ad_count", 2}, {"warzone_For_Reward _Ad_count", 1},
                          {"warzone_For_Admob _Ad_count", 1}}));
  EXPECT_EQ(eng::prefs().get_int("Unity_ad_count"), 3);
  EXPECT_EQ(eng::prefs().get_int("Home_ad_count"), 2);
}

TEST_F(AnalyticsEventsTest, CompletionWithoutTheDownloaderSendsNothing) {
  // This also destroys the ad counter, which shares the object, so `counter` must not be used
  // afterwards.
  for (auto* d : w.find_objects_of_type<game::ads::Get_Data_From_Server>(true)) w.destroy_immediate(d->object());
  eng::prefs().set_int("levels_unlocked", 1);
  // Level 3 is beyond the unlocked 1 and would count as furthest, so the silence comes from the
  // missing object and not from the level.
  level_scene_with<game::ads::level_complete_analytics>(3);
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace ads_test
