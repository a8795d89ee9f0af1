// The enemies-left label and the mission-complete note of the level's interface.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/enemies/enemy_spawner.h"
#include "game/names.h"
#include "game/session/GameManager.h"
#include "game/ui/enemies_left.h"

namespace {

// The wave part needs a wave within the table: 1 of 1 is shown, while 0 of 0 and 6 of 5 are
// dropped. A negative enemy count is shown as 0.
TEST(EnemiesLeftLabel, CountsStandingEnemiesAndTheWaveWhileWavesRemain) {
  struct Case {
    int standing, wave, waves;
    const char* text;
  } cases[] = {
      {0, 1, 3, "0 LEFT  WAVE 1/3"}, {4, 2, 5, "4 LEFT  WAVE 2/5"}, {3, 0, 0, "3 LEFT"},
      {2, 6, 5, "2 LEFT"},  // a wave past the table is not shown
      {-1, 1, 1, "0 LEFT  WAVE 1/1"},
  };
  for (const Case& c : cases) EXPECT_EQ(game::enemies_left::label(c.standing, c.wave, c.waves), c.text) << c.text;
}

// Both enemy tags count towards the label: three soldiers and one humvee give 4.
TEST(EnemiesLeftLabel, FollowsTheFieldAndTheSpawner) {
  eng::World w{SNIPER_ASSET_DIR};
  auto& label = w.create("label");
  auto* text = label.add_component<eng::ui::Text>();
  auto* counter = label.add_component<game::enemies_left>();
  auto& spawner_obj = w.create("spawner");
  spawner_obj.set_tag(game::tags::enemy_spawner);
  auto* spawner = spawner_obj.add_component<game::enemy_spawner>();
  spawner->set_enabled(false);  // only its counters are read here
  spawner->max_waves = 3;
  spawner->current_wave = 2;
  for (int i = 0; i < 3; ++i) w.create("soldier").set_tag(game::tags::enemy_soldier);
  w.create("humvee").set_tag(game::tags::enemy);
  counter->refresh();
  EXPECT_EQ(text->text, "4 LEFT  WAVE 2/3");
  // The last wave out and the field empty: no wave part any more.
  for (eng::Object* o : w.find_all_with_tag(game::tags::enemy_soldier)) w.destroy(*o);
  for (eng::Object* o : w.find_all_with_tag(game::tags::enemy)) w.destroy(*o);
  // A frame passes so that the destroyed enemies are gone before refresh counts the field.
  w.run_frames(1, 1.f / 60.f);
  // The label function does show a wave equal to the total, as in WAVE 1/1 above, so leaving the
  // wave out here is decided by refresh.
  spawner->current_wave = 3;
  counter->refresh();
  EXPECT_EQ(text->text, "0 LEFT");
}

// With 40 levels to a mission, 40 and 80 complete one in mode 1. Level 0 is refused although it
// divides evenly by 40, and mode 0 completes nothing.
TEST(MissionCompleteNote, OnlyTheLastLevelOfAMissionInTheCampaignCompletesIt) {
  struct Case {
    int level, mode;
    bool completes;
  } cases[] = {{40, 1, true}, {39, 1, false}, {1, 1, false}, {80, 1, true}, {40, 0, false}, {0, 1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(game::mission_complete_note::completes_mission(c.level, c.mode, 40), c.completes)
        << "level " << c.level << " mode " << c.mode;
}

// Level 39 serves as the control: the same steps must leave its note hidden. Both passes share a
// world, but each builds its own holder and note, so the first pass cannot affect what the second
// one checks.
TEST(MissionCompleteNote, ShowsItsNoteWhenThePanelOpensAfterTheLastLevel) {
  eng::World w{SNIPER_ASSET_DIR};
  for (int level : {39, 40}) {
    game::GameManager::level_no = level;
    game::GameManager::game_mode = 1;
    auto& holder = w.create("mission_state");
    // The holder is inactive while the component gets its note and text, because opening the panel
    // is what makes the component look at the level.
    holder.set_active(false);
    auto& note = w.create("note");
    note.set_parent(&holder);
    note.set_active(false);
    auto* text = note.add_component<eng::ui::Text>();
    auto* c = holder.add_component<game::mission_complete_note>();
    c->note = &note;
    c->text = text;
    holder.set_active(true);  // the success panel opens
    w.run_frames(1, 1.f / 60.f);
    EXPECT_EQ(note.active_self(), level == 40) << level;
    if (level == 40) {
      EXPECT_EQ(text->text, "MISSION 1 COMPLETE: ALL 40 LEVELS WON");
    }
  }
  // The level number is static and this test has no fixture to reset it, so it is put back by hand
  // for the tests that follow.
  game::GameManager::level_no = 1;
}

}  // namespace
