/*
 * Checks when a level counts as ended and which outcome reaches the display. EndDetection builds a
 * HUD and runs one frame, because the manager clears its counters in its first frame; the tests
 * then set waves_completed, add or remove tagged enemies, or report the player's death, and step
 * the world by 0.02 s a frame. Once the end begins, two seconds pass before the outcome is handed
 * to hud.gui. The counters and waves_completed are static, so they are shared by all managers and
 * outlive each of them.
 */
#include "session_fixture.h"

namespace session_test {
namespace {

class EndDetection : public SessionFixture {
 protected:
  Hud hud;
  void SetUp() override {
    SessionFixture::SetUp();
    build();
  }
  void build() override {
    hud = make_hud();
    w.step(0.02f);  // first frame: the level's counters are reset
  }
  // Frames until the end sequence begins, or -1 within `limit`.
  int frames_until_end(int limit) {
    // Counting from 1 makes the result the number of frames stepped by this call, and the world is
    // left on the frame in which the end began.
    for (int i = 1; i <= limit; ++i) {
      w.step(0.02f);
      if (hud.manager->is_game_ended()) return i;
    }
    return -1;
  }
};

TEST_F(EndDetection, FirstFrameResetsTheLevelCounters) {
  // The old values are planted after the fixture's own first frame, so only the second manager's
  // first frame can have cleared them.
  game::GameManager::soldier_killed = 4;
  game::GameManager::humvee_destroyed = 1;
  game::GameManager::heli_destroyed = 2;
  game::GameManager::tank_destroyed = 3;
  game::GameManager::waves_completed = true;
  game::game_data::is_game_end = true;
  auto& o = w.create("second_level_hud");
  auto* m = o.add_component<game::GameManager>();
  m->is_game_end = true;
  w.step(0.02f);
  EXPECT_EQ(game::GameManager::soldier_killed, 0);
  EXPECT_EQ(game::GameManager::humvee_destroyed, 0);
  EXPECT_EQ(game::GameManager::heli_destroyed, 0);
  EXPECT_EQ(game::GameManager::tank_destroyed, 0);
  EXPECT_FALSE(game::GameManager::waves_completed);
  EXPECT_FALSE(m->is_game_end);
}

TEST_F(EndDetection, AnEmptyFieldDoesNotEndTheLevelWhileWavesArePending) {
  // Sixty frames span ten rounds of the six-frame check, so -1 does not come from stopping too
  // early.
  EXPECT_EQ(frames_until_end(60), -1);
}

TEST_F(EndDetection, TheCheckRunsOnEverySixthFrameOnceAllWavesAreOut) {
  game::GameManager::waves_completed = true;
  EXPECT_EQ(frames_until_end(20), 6);
  EXPECT_TRUE(hud.manager->is_game_status);
}

TEST_F(EndDetection, RemainingEnemiesOfEitherTagHoldTheLevelOpen) {
  for (const char* tag : {"enemy_soldier", "Enemy"}) {
    SCOPED_TRACE(tag);
    next_case();
    game::GameManager::waves_completed = true;
    eng::Object& e = make_enemy(tag);
    EXPECT_EQ(frames_until_end(60), -1);
    w.destroy(e);
    // The enemy may vanish anywhere in the six-frame round, so the end can follow after 1 to 6
    // frames; more would mean that a check had missed the empty field.
    int n = frames_until_end(20);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 6);
  }
}

// What happens during the two seconds between the end and the hand-over decides the outcome.
struct FlipCase {
  const char* name;
  const char* first;   // "win", "player_dead", "game_lost_called"
  const char* second;  // nullptr or one of the above, 1 s after the first
  // The outcome held at the hand-over, so in rows with a second event it follows that event and
  // not the first.
  bool won;
};

const FlipCase kFlips[] = {
    {"win stays a win", "win", nullptr, true},
    {"player death is a loss", "player_dead", nullptr, false},
    {"a failing ride waypoint is a loss", "game_lost_called", nullptr, false},
    {"death during the wait turns a win into a loss", "win", "player_dead", false},
    {"last enemy gone during the wait turns a loss into a win", "player_dead", "win", true},
};

TEST_F(EndDetection, TheOutcomeIsTheOneHeldTwoSecondsAfterTheEndBegan) {
  for (const FlipCase& c : kFlips) {
    SCOPED_TRACE(c.name);
    next_case();
    // A living enemy keeps the field occupied until the "win" step destroys it, so a loss cannot
    // turn into a win by itself.
    eng::Object& enemy = make_enemy("enemy_soldier");
    auto happen = [&](const char* what) {
      if (std::string(what) == "win") {
        game::GameManager::waves_completed = true;
        w.destroy(enemy);
        // Any six frames in a row contain a check, so the empty field has been noticed by the time
        // this returns.
        w.run_frames(6, 0.02f);
      } else {
        // The other names in the table are the messages themselves, delivered to the HUD object by
        // name.
        hud.obj->send_message(what);
      }
    };
    happen(c.first);
    ASSERT_TRUE(hud.manager->is_game_ended());
    // 30 frames are 0.6 s and the 80 below bring the total to 2.2 s. The first look therefore
    // falls inside the two-second wait and the last one after it, even with the 6 frames a second
    // "win" adds.
    w.run_frames(30, 0.02f);
    if (c.second) happen(c.second);
    EXPECT_FALSE(hud.gui->is_game_ended);  // still waiting
    w.run_frames(80, 0.02f);
    ASSERT_TRUE(hud.gui->is_game_ended);
    EXPECT_EQ(hud.gui->game_status, c.won);
    EXPECT_TRUE(game::game_data::is_game_end);
    EXPECT_EQ(hud.gui->level_success_panel->active_self(), c.won);
    EXPECT_EQ(hud.gui->level_fail_panel->active_self(), !c.won);
  }
}

TEST_F(EndDetection, TheEndSequenceRunsOncePlayingTheOutcomeLine) {
  struct Case {
    bool won;
    const char* line;
  };
  for (Case c : {Case{true, "won"}, Case{false, "lost"}}) {
    SCOPED_TRACE(c.line);
    next_case();
    make_cue_player();
    w.step(0.02f);
    if (c.won) {
      game::GameManager::waves_completed = true;
      w.run_frames(6, 0.02f);
    } else {
      hud.manager->player_dead();
    }
    hud.manager->player_dead();  // a second report changes nothing already begun
    hud.manager->call_game_end();
    // A single entry shows that the later reports started no second line. A death during the wait
    // still turns the outcome into a loss, but the line already playing stays.
    EXPECT_EQ(sounding(), std::vector<std::string>{c.line});
    EXPECT_TRUE(hud.manager->is_invoking("send_msg_for_game_end"));
  }
}

TEST_F(EndDetection, AfterAWinTheDisplayIsEndedOneSecondAfterTheReward) {
  game::GameManager::waves_completed = true;
  ASSERT_EQ(frames_until_end(6), 6);
  w.run_frames(101, 0.02f);  // the two-second hand-over
  ASSERT_TRUE(hud.gui->is_game_ended);
  EXPECT_EQ(game::InGameGUI::Mode, game::InGameGUI::kModePlaying);
  // 51 frames are 1.02 s, just past the second that separates the hand-over from the change of
  // mode.
  w.run_frames(51, 0.02f);
  EXPECT_EQ(game::InGameGUI::Mode, game::InGameGUI::kModeEnded);
}

}  // namespace
}  // namespace session_test
