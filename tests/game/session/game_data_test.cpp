/*
 * Checks how the equipped weapon's statistics and the first-run values get into the preference
 * store and back out of it. The weapon tests go through the one game_data that eng::Instance hands
 * out, reading levels from the store through its getters, and also cover how that single instance
 * is found, created or replaced. The first-run tests call the seeding functions in start-up, then
 * main-menu order and look at what the store holds afterwards. Both groups share eng::prefs() and
 * rely on it being empty when a test begins.
 */
#include <nlohmann/json.hpp>

#include "game/session/first_run.h"
#include "game/session/weapon_stat_labels.h"
#include "session_fixture.h"
#include "game/names.h"

namespace session_test {
namespace {

class WeaponStatistics : public SessionFixture {};

TEST_F(WeaponStatistics, AFreshStoreEquipsWeaponOneAtLevelOneEverywhere) {
  game::game_data* d = eng::Instance<game::game_data>();
  // Absence has to be checked before get_ist_weapon_no() runs, because that first read is what
  // stores the default.
  EXPECT_FALSE(eng::prefs().has_key(game::keys::weapon_sel_1));
  EXPECT_EQ(d->get_ist_weapon_no(), 1);
  // The fallback of -5 tells a stored 1 from a missing key: a getter that returned 1 without
  // storing it would leave -5 here.
  EXPECT_EQ(eng::prefs().get_int(game::keys::weapon_sel_1, -5), 1);
  EXPECT_EQ(d->get_ist_clipsize(), 1);
  EXPECT_EQ(d->get_ist_damage(), 1);
  EXPECT_EQ(d->get_ist_stability(), 1);
}

TEST_F(WeaponStatistics, GettersReadTheEquippedWeaponsStoredLevels) {
  // One level is stored under key, and clip, damage and stability are what the getters must then
  // return. A statistic without a key reads as 1, so weapon 3 with only a damage level of 2 gives
  // 1, 2, 1.
  struct Case {
    int equipped;
    const char* key;
    int stored;
    int clip, damage, stability;
  };
  const Case cases[] = {
      {3, "weapon_3_damage", 2, 1, 2, 1},
      {12, "weapon_12_stability", 4, 1, 1, 4},
      {2, "weapon_2_clipsize", 3, 3, 1, 1},
      {5, "weapon_3_damage", 2, 1, 1, 1},  // another weapon's level does not leak
      {7, "weapon_7_damage", 0, 1, 0, 1},  // a stored 0 is a stored value
  };
  game::game_data* d = eng::Instance<game::game_data>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // An empty store per case keeps levels of earlier cases out. d lives on across the swap, so
    // its getters have to follow the store now in place.
    eng::set_prefs(eng::PrefsStore::open_in_memory());
    eng::prefs().set_int(c.key, c.stored);
    d->set_ist_weapon_no(c.equipped);
    EXPECT_EQ(eng::prefs().get_int(game::keys::weapon_sel_1), c.equipped);
    EXPECT_EQ(d->get_ist_weapon_no(), c.equipped);
    EXPECT_EQ(d->get_ist_clipsize(), c.clip);
    EXPECT_EQ(d->get_ist_damage(), c.damage);
    EXPECT_EQ(d->get_ist_stability(), c.stability);
  }
}

TEST_F(WeaponStatistics, SingletonWithNoneCreatesOneKeptAcrossScenes) {
  game::game_data* d = eng::Instance<game::game_data>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->object().name(), "game_data");
  EXPECT_EQ(eng::Instance<game::game_data>(), d);
  // A raw pointer could not show whether the object survived the scene change; a Ref tests false
  // once its target is destroyed.
  eng::Ref<game::game_data> held(d);
  w.load_scene("empty");
  w.step(0.02f);
  EXPECT_TRUE(held);
  EXPECT_EQ(eng::Instance<game::game_data>(), d);
}

TEST_F(WeaponStatistics, SingletonWithExactlyOneInTheSceneUsesItAndRenamesIt) {
  auto& o = w.create("store_screen_data");
  auto* placed = o.add_component<game::game_data>();
  placed->zoom = 3;
  EXPECT_EQ(eng::Instance<game::game_data>(), placed);
  EXPECT_EQ(o.name(), "game_data");
}

TEST_F(WeaponStatistics, SingletonWithTwoDestroysBothAndStartsFresh) {
  auto& a = w.create("a");
  auto* first = a.add_component<game::game_data>();
  // The 3 here and the damage of 4 below are marks: if either component survived or passed its
  // values on, the fresh instance would not show 1 for both.
  first->zoom = 3;
  auto& b = w.create("b");
  b.add_component<game::game_data>()->ist_damage = 4;
  eng::Ref<eng::Object> ra(&a), rb(&b);
  eng::log::Capture log;
  game::game_data* d = eng::Instance<game::game_data>();
  EXPECT_TRUE(log.contains("You have more than one game_data in the scene. You only need 1, it's a singleton!"));
  // d was fetched before this frame, so the new instance must outlive the frame after which the
  // two old objects are gone.
  w.step(0.02f);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->zoom, 1);
  EXPECT_EQ(d->ist_damage, 1);
  EXPECT_EQ(d->ist_clip_size, 1);
}

TEST_F(WeaponStatistics, MagnificationLabelShowsTenTimesTheStabilityCopy) {
  // Only the field is set and no stability level is stored, so the 3 in "30X" has to come from
  // this copy.
  eng::Instance<game::game_data>()->zoom = 3;
  auto& o = w.create("magnification");
  auto* label = o.add_component<eng::ui::Text>();
  o.add_component<game::test>();
  w.step(0.02f);
  EXPECT_EQ(label->text, "30X");
}

TEST_F(WeaponStatistics, DevelopmentCheckPrintsTheStatistics) {
  // The weapon number is read from the store and the other three from fields of d. Four different
  // values make a mix-up between them visible.
  eng::prefs().set_int(game::keys::weapon_sel_1, 4);
  game::game_data* d = eng::Instance<game::game_data>();
  d->ist_clip_size = 2;
  d->ist_damage = 3;
  d->zoom = 5;
  eng::log::Capture log;
  w.create("check").add_component<game::test_weapon_selection>();
  w.step(0.02f);
  for (const char* line : {"Weapon no = 4", "clip size = 2", "damage = 3", "zoom = 5"}) EXPECT_TRUE(log.contains(line)) << line;
}

// ---- first run ----

class FirstRun : public SessionFixture {};

TEST_F(FirstRun, AFreshStoreHoldsExactlyTheFirstRunValuesAfterBothSteps) {
  game::first_run::seed_startup_values();
  game::first_run::seed_main_menu_values();
  const nlohmann::json expected = {
      {"Admob_ad_count", 1}, {"Home_ad_count", 1}, {"Reward_ad_count", 1}, {"Unity_ad_count", 1},
      {"Music", "no"}, {"Sound", "no"}, {"air_strike_count", 3}, {"consent", -1}, {"grenade_count", 2},
      {"level_end_total_fps", 60.0}, {"level_no_1_fail_count", 1}, {"level_no_2_fail_count", 1},
      {"level_no_3_fail_count", 1}, {"level_no_4_fail_count", 1}, {"level_no_5_fail_count", 1},
      {"level_start_count", 1}, {"levels_unlocked", 1}, {"medic_pack_count", 2}, {"music_value", 0.4},
      {"music_volume", 0.3}, {"rate_us_pressed", 0}, {"rocket_count", 2}, {"sen_value", 0.5},
      {"sound_value", 0.8}, {"sound_volume", 0.8}, {"total_coins", 10}, {"tut", 0}, {"which_country", ""},
      {"yes_no_rate_us", -1}};
  // The whole store is compared, so an extra or missing key fails like a wrong value. Fractions
  // are compared as parsed doubles, which means the dump has to print 0.4f as 0.4 and not with its
  // float rounding error.
  EXPECT_EQ(nlohmann::json::parse(eng::prefs().dump_json()), expected);
}

TEST_F(FirstRun, StartUpOptionsChooseCoinsAndTheRateUsAnswer) {
  // 500 replaces the default of 10 coins, and true stores 1 as the answer where the default is -1.
  game::first_run::seed_startup_values({500, true});
  EXPECT_EQ(eng::prefs().get_int(game::keys::total_coins), 500);
  EXPECT_EQ(eng::prefs().get_int(game::keys::yes_no_rate_us), 1);
}

TEST_F(FirstRun, RunningTheStartUpStepAgainChangesNothingAlreadyStored) {
  game::first_run::seed_startup_values();
  game::first_run::seed_main_menu_values();
  // Zeros are the telling values: seeding that tested for 0 instead of for a missing key would
  // refill them with 10 coins and 2 rockets.
  eng::prefs().set_int(game::keys::total_coins, 0);
  eng::prefs().set_int(game::keys::rocket_count, 0);
  eng::prefs().set_float(game::keys::sen_value, 1.7f);
  eng::prefs().set_float(game::keys::sound_value, 0.1f);
  eng::prefs().set_int(game::keys::tut, 5);
  std::string before = eng::prefs().dump_json();
  // These options differ from the first run's, so a repeated write would show as 25 coins or an
  // answer of 1.
  game::first_run::seed_startup_values({25, true});
  game::first_run::seed_main_menu_values();
  EXPECT_EQ(eng::prefs().dump_json(), before);
  EXPECT_EQ(eng::prefs().get_int(game::keys::total_coins), 0);
}

}  // namespace
}  // namespace session_test
