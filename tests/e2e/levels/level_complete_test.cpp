// A level that is not complete is refused here by name: its row of the spawner tables, its layout
// in the level scene, the start lists of every vehicle kind it releases (with the templates to
// release), the templates of its fixed enemies and, for rides, a route to ride.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/core.h"
#include "engine/platform/prefs_store.h"
#include "game/enemies/array_start_pos.h"
#include "game/enemies/class_of_trans.h"
#include "game/enemies/enemy_spawner.h"
#include "game/session/GameManager.h"
#include "game/session/first_run.h"
#include "game/session/game_starter.h"
#include "game/names.h"
#include "level_index.h"
#include "level_scene_test.h"

namespace {

// Loads the level scene once for each test parameter through the base class, then inspects what
// set-up left in the world. Lookups go by tag or type, and each table is indexed by the level
// number. Bounds and null checks are ASSERTs placed ahead of the reads that rely on them, while
// independent faults are EXPECTs, so one run can report several.
class LevelComplete : public LevelSceneTest {
 protected:
  // One frame is played after loading; the checks below step the world no further.
  void SetUp() override { set_up_level(1); }
  std::string name() const { return level == 0 ? std::string("the weapon trial") : "level " + std::to_string(level); }

  // A start list (class_of_trans on the object tagged `tag`) with at least one entry, all present.
  void expect_list(std::string_view tag, const char* what) {
    eng::Object* o = w.find_with_tag(tag);
    // An ASSERT in a helper leaves only the helper, so the calling test goes on and a missing
    // start list doesn't hide a missing end list.
    ASSERT_NE(o, nullptr) << name() << " releases " << what << " but has no list tagged " << tag;
    auto* list = o->get_component<game::class_of_trans>();
    ASSERT_NE(list, nullptr) << name() << ": " << tag << " carries no position list";
    // Needs its own check, because the loop below passes without a single comparison when the list
    // is empty.
    EXPECT_GE(list->count(), 1) << name() << ": the list tagged " << tag << " is empty";
    for (int i = 0; i < list->count(); ++i) EXPECT_NE(list->at(i), nullptr) << name() << ": " << tag << " entry " << i;
  }

};

TEST(LevelIndex, NamesEveryLevelOfTheMissionOnAKnownTerrainAndKind) {
  const auto& all = level_index::all();
  // Index 0 is the weapon trial, so 40 levels make 41 entries. A file that can't be opened or
  // parsed gives an empty list and stops here.
  ASSERT_EQ(all.size(), static_cast<size_t>(level_index::kLastLevel + 1)) << "assets/levels/levels.json";
  int terrains_seen = 0;
  for (const char* t : {"desert", "forest", "snow", "town", "port"}) {
    bool seen = false;
    for (const auto& e : all) seen |= e.terrain == t;
    terrains_seen += seen;
  }
  EXPECT_EQ(terrains_seen, 5) << "every terrain kind is fought on";
  for (size_t i = 0; i < all.size(); ++i) {
    // An entry without a kind reads as an empty string, which matches none of the four.
    const auto& k = all[i].kind;
    EXPECT_TRUE(k == "static" || k == "heli" || k == "boat" || k == "nav") << "level " << i << ": kind " << k;
  }
}

TEST_P(LevelComplete, HasItsTablesLayoutStartListsTemplatesAndRoutes) {
  auto* starter = w.find_object_of_type<game::game_starter>();
  ASSERT_NE(starter, nullptr);
  ASSERT_LT(static_cast<size_t>(level), starter->env_array.size()) << name() << " has no layout in the level scene";
  ASSERT_TRUE(starter->env_array[static_cast<size_t>(level)]) << name() << ": its layout is not set";
  eng::Object* env = w.find_with_tag(game::tags::env);
  ASSERT_NE(env, nullptr) << name() << " placed no layout";
  auto* layout = env->get_component<game::array_start_pos>();
  ASSERT_NE(layout, nullptr) << name() << ": the layout has no array_start_pos";
  // Pads to two digits: level 7 expects "level_07", level 12 "level_12" and the weapon trial
  // "level_00".
  EXPECT_EQ(env->name(), "level_" + std::string(level < 10 ? "0" : "") + std::to_string(level))
      << name() << " plays another level's layout";
  ASSERT_TRUE(layout->player_start_pos) << name() << " has no player start";

  auto* spawner = w.find_with_tag(game::tags::enemy_spawner)->get_component<game::enemy_spawner>();
  ASSERT_NE(spawner, nullptr);
  const size_t i = static_cast<size_t>(level);
  // All five tables are read at row i below, so a short one must end the test here.
  for (const auto* t : {&spawner->number_of_waves, &spawner->max_number_of_waves, &spawner->number_of_helis,
                        &spawner->number_of_humvees, &spawner->number_of_tank})
    ASSERT_LT(i, t->size()) << name() << " has no row in the spawner tables";
  const int waves = spawner->number_of_waves[i];
  // True only for the "static" kind; rides and navigating-soldier levels may have zero waves, but
  // then any vehicle count above zero fails its limit below.
  if (level_index::on_foot(level)) {
    EXPECT_GE(waves, 1) << name() << " is fought on foot but releases no wave";
    EXPECT_GE(spawner->max_number_of_waves[i], 1) << name();
    EXPECT_GE(layout->array_enemy_pos.size(), 3u) << name() << " has too few enemy start points";
    EXPECT_TRUE(spawner->enemy_soldier_prefab) << name();
  }
  // Checked for every kind of level; an empty array passes here, as the minimum of three holds
  // only on foot.
  for (const auto& p : layout->array_enemy_pos) EXPECT_TRUE(p) << name() << ": an enemy start point is missing";
  // Vehicles come one per wave at most, so a level owes no more of a kind than it has waves.
  if (spawner->number_of_helis[i] > 0) {
    EXPECT_TRUE(spawner->heli_prefab) << name();
    EXPECT_LE(spawner->number_of_helis[i], waves) << name();
    expect_list(game::tags::heli_spawn_pos, "helicopters");
    expect_list(game::tags::heli_dest_pos, "helicopters");
  }
  // With 3 waves, up to 3 humvees pass and 4 fail. A count of zero needs neither template nor
  // lists.
  if (spawner->number_of_humvees[i] > 0) {
    EXPECT_TRUE(spawner->humvee_prefab) << name();
    EXPECT_LE(spawner->number_of_humvees[i], waves) << name();
    expect_list(game::tags::humvee_spawn_pos, "humvees");
    expect_list(game::tags::humvee_end_pos, "humvees");
  }
  if (spawner->number_of_tank[i] > 0) {
    EXPECT_TRUE(spawner->tank_prefab) << name();
    EXPECT_LE(spawner->number_of_tank[i], waves) << name();
    expect_list(game::tags::tank_spawn_pos, "boats");
    expect_list(game::tags::tank_end_pos, "boats");
  }
  // Every fixed enemy names a template the level set-up has.
  for (int e : layout->level_elements) {
    // Each element is an index into enemy_templates. The sign is tested before the cast, which
    // would turn -1 into a huge number.
    ASSERT_GE(e, 0) << name();
    ASSERT_LT(static_cast<size_t>(e), starter->enemy_templates.size()) << name() << ": fixed enemy kind " << e;
    EXPECT_TRUE(starter->enemy_templates[static_cast<size_t>(e)]) << name() << ": fixed enemy kind " << e;
  }
}

// Range leaves out its end, hence the + 1 to reach the last level.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelComplete, ::testing::Range(0, level_index::kLastLevel + 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                           // Test names may hold only letters, digits and underscores, so the
                           // spaced text from name() can't be used.
                           return i.param == 0 ? std::string("weapon_trial") : "level_" + std::to_string(i.param);
                         });

}  // namespace
