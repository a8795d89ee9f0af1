/*
 * Checks the in-level display from the outside: tests preset prefs and static session values,
 * build the display with make_hud, then drive it through its methods, button clicks or named
 * messages. The results are read back from panel visibility, label texts, prefs and the static
 * mode and time scale. Values that the display picks up at creation or in its first frame have to
 * be set before make_hud, while kill counts have to be set after it, because that first frame
 * zeroes them.
 */
#include "engine/audio/audio.h"
#include "game/audio/ingame_music.h"
#include "game/enemies/enemy_spawner.h"
#include "game/player/Gun.h"
#include "game/player/player_damage_controller.h"
#include "game/session/HUDFPS.h"
#include "hud_fixture.h"
#include "game/names.h"

namespace ui_test {
namespace {

class HudPanels : public HudFixture {};


TEST_F(HudPanels, ThePackagedDisplayWiresEveryPanelLabelAndButtonOfTheLevel) {
  make_hud();
  // Each reference is reduced to a bool beside its name, so a single loop can report exactly which
  // ones the template leaves unset.
  const std::vector<std::pair<const char*, bool>> refs = {
      {"ingame_penel", bool(gui->ingame_penel)}, {"pause_panel", bool(gui->pause_panel)},
      {"level_success_panel", bool(gui->level_success_panel)}, {"level_fail_panel", bool(gui->level_fail_panel)},
      {"quit_btn", bool(gui->quit_btn)}, {"switch_btn", bool(gui->switch_btn)},
      {"switch_btn_tut_panel", bool(gui->switch_btn_tut_panel)}, {"but", bool(gui->but)},
      {"rocket_count_left", bool(gui->rocket_count_left)}, {"out_of_rockets", bool(gui->out_of_rockets)},
      {"rocket_count", bool(gui->rocket_count)}, {"cross", bool(gui->cross)}, {"health_img", bool(gui->health_img)},
      {"health_value_count", bool(gui->health_value_count)}, {"enemies_killed_count", bool(gui->enemies_killed_count)},
      {"level_count", bool(gui->level_count)}, {"air_strike_count", bool(gui->air_strike_count)},
      {"medi_kit_count", bool(gui->medi_kit_count)}, {"medicl_panel", bool(gui->medicl_panel)},
      {"game_end_total_coins", bool(gui->game_end_total_coins)},
      {"game_end_enimies_killed_count", bool(gui->game_end_enimies_killed_count)},
      {"game_end_headshot_count", bool(gui->game_end_headshot_count)}, {"not_enough_panel", bool(gui->not_enough_panel)}};
  // EXPECT rather than ASSERT lets the loop go on, so one run lists every unset reference.
  for (auto [name, set] : refs) EXPECT_TRUE(set) << name;
  EXPECT_EQ(gui->test_mode_btn.size(), 3u);
  EXPECT_EQ(hud->tag(), "ingamegui");
  EXPECT_NE(hud->get_component<game::GameManager>(), nullptr);
  EXPECT_NE(hud->find("fps_label")->get_component<game::HUDFPS>(), nullptr);
}

TEST_F(HudPanels, CreationShowsTheSupportButtonsOnlyInCampaignLevels) {
  struct Case {
    int mode;
    bool switch_always;
  };
  // The three cases separate two independent switches: the mode decides between the support
  // buttons and the quit button, and switch_weapon_always alone decides the switch button. Both
  // are statics and are set before make_hud, because the display reads them while it is being
  // created.
  for (Case c : {Case{1, false}, Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE(c.mode);
    game::GameManager::game_mode = c.mode;
    game::InGameGUI::switch_weapon_always = c.switch_always;
    make_hud();
    for (const char* b : {"ingame_penel/air_strike_button", "ingame_penel/medic_button", "ingame_penel/rocket_buy_button"})
      EXPECT_EQ(shown(b), c.mode == 1) << b;
    EXPECT_EQ(shown("ingame_penel/quit_button"), c.mode == 0);
    EXPECT_EQ(shown("ingame_penel/switch_button"), c.switch_always);
    EXPECT_EQ(label("ingame_penel/level_count"), "3");
    w.destroy(*hud);
    // Destruction finishes with the frame, so this step clears the old display before the next
    // case builds another one.
    w.step(0.02f);
  }
}

TEST_F(HudPanels, FirstFrameFillsTheLabelsFromTheStoreAndTheSession) {
  eng::prefs().set_int(game::keys::rocket_count, 4);
  eng::prefs().set_int(game::keys::saved_missiles, 2);
  // The level's rocket total (5) and the player's stock in prefs (4) differ on purpose, so a label
  // fed from the wrong source would fail.
  game::enemy_spawner::max_rockets = 5;
  make_hud();
  EXPECT_EQ(gui->total_level_rockets, 5);
  EXPECT_EQ(label("ingame_penel/rocket_count_left/rocket_count"), "4");
  EXPECT_EQ(label("ingame_penel/enemies_killed_count"), "0");
  EXPECT_EQ(label("ingame_penel/health_value"), "100");
  EXPECT_EQ(gui->last_saved_missile_count, 2);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(eng::prefs().get_int(game::keys::video_watched, -1), 0);
  EXPECT_FALSE(gui->can_fire);
  EXPECT_EQ(gui->level_no, 3);
}

TEST_F(HudPanels, AWinShowsTheSuccessPanelWithTheRewardAndEndsTheDisplayASecondLater) {
  eng::prefs().set_int(game::keys::levels_unlocked, 3);
  eng::prefs().set_int(game::keys::total_coins, 40);
  make_hud();  // its first frame starts the level's counters from zero
  game::GameManager::soldier_killed = 10;
  game::GameManager::humvee_destroyed = 1;
  game::Gun::head_shot_count = 2;
  gui->update_soldier_killed();
  gui->game_is_ended(true);

  EXPECT_TRUE(game::game_data::is_game_end);
  EXPECT_TRUE(shown("level_success_panel"));
  EXPECT_FALSE(shown("level_fail_panel"));
  EXPECT_FALSE(shown("ingame_penel"));
  EXPECT_FALSE(shown("pause_panel"));
  // The 40 coins stored beforehand are subtracted to leave the reward alone. The three accepted
  // sums correspond to r = 3, 4 and 5 in the formula: (5 + 30) x 2 + 10 = 80, then 100 and 120.
  // Accepting all three keeps the test independent of which value the random generator draws.
  int paid = eng::prefs().get_int(game::keys::total_coins) - 40;
  EXPECT_TRUE(paid == 80 || paid == 100 || paid == 120) << paid;  // (5 + 10 r) x 2 + 2 x 5
  EXPECT_EQ(gui->total_coins, paid);
  EXPECT_EQ(label("level_success_panel/game_end_total_coins"), std::to_string(paid));
  EXPECT_EQ(label("level_success_panel/game_end_enimies_killed_count"), "10");
  EXPECT_EQ(label("level_success_panel/game_end_headshot_count"), "2");
  EXPECT_EQ(eng::prefs().get_int(game::keys::levels_unlocked), 4);

  // 49 frames of 0.02 s make 0.98 s, just short of the second. The three frames that follow bring
  // it to 1.04 s, which leaves room for rounding in the timer.
  w.run_frames(49, 0.02f);
  EXPECT_NE(game::InGameGUI::Mode, game::InGameGUI::kModeEnded);
  w.run_frames(3, 0.02f);
  EXPECT_EQ(game::InGameGUI::Mode, game::InGameGUI::kModeEnded);
}

TEST_F(HudPanels, ALossShowsTheFailurePanelAndPaysNothing) {
  eng::prefs().set_int(game::keys::levels_unlocked, 3);
  eng::prefs().set_int(game::keys::total_coins, 40);
  make_hud();
  // Kills are recorded before the loss, so the unchanged 40 coins show that the outcome withholds
  // the reward and not an empty score.
  game::GameManager::soldier_killed = 10;
  gui->game_is_ended(false);
  EXPECT_TRUE(shown("level_fail_panel"));
  EXPECT_FALSE(shown("level_success_panel"));
  EXPECT_FALSE(shown("ingame_penel"));
  EXPECT_EQ(eng::prefs().get_int(game::keys::total_coins), 40);
  EXPECT_EQ(eng::prefs().get_int(game::keys::levels_unlocked), 3);
  EXPECT_EQ(gui->total_coins, 0);
}

TEST_F(HudPanels, OnlyTheFirstOutcomeCountsThoughEachMarksTheLevelEnded) {
  eng::prefs().set_int(game::keys::levels_unlocked, 1);
  make_hud();
  game::GameManager::soldier_killed = 2;
  gui->game_is_ended(true);
  int coins = eng::prefs().get_int(game::keys::total_coins);
  // Lowering the flag by hand shows that the second call raises it again, although coins, status
  // and panels keep the first outcome.
  game::game_data::is_game_end = false;
  gui->game_is_ended(false);
  EXPECT_TRUE(game::game_data::is_game_end);
  EXPECT_EQ(eng::prefs().get_int(game::keys::total_coins), coins);
  EXPECT_TRUE(gui->game_status);
  EXPECT_TRUE(shown("level_success_panel"));
  EXPECT_FALSE(shown("level_fail_panel"));
}

TEST_F(HudPanels, TheEndSwitchesTheMusicToTheSecondTrack) {
  auto& m = w.create("music");
  m.set_tag("ingame_music");
  auto* src = m.add_component<eng::AudioSource>();
  // The source must not start by itself, or the final check for a playing clip would prove less.
  src->play_on_awake = false;
  auto* music = m.add_component<game::ingame_music>();
  auto clip = [](const char* name) {
    eng::audio::Pcm pcm;
    pcm.sample_rate = 22050;
    pcm.channels = 1;
    // 2205 samples at 22050 Hz give a tenth of a second of sound, built in memory so the test
    // needs no audio assets.
    pcm.samples.assign(2205, 500);
    return eng::AudioClip::from_pcm(name, std::move(pcm));
  };
  music->clip1 = clip("battle");
  music->clip2 = clip("after_battle");
  make_hud();
  gui->game_is_ended(false);
  ASSERT_TRUE(src->clip);
  EXPECT_EQ(src->clip->name(), "after_battle");
  EXPECT_TRUE(src->clip_playing());
}

TEST_F(HudPanels, PauseAndResumeSwapPanelsFreezeTimeAndSetTheMode) {
  make_hud();
  // The checks follow each click without a frame in between, so the panels, the time scale and the
  // mode must all change inside the click handler.
  child("ingame_penel/pause_button").get_component<eng::ui::Button>()->click();
  EXPECT_FALSE(shown("ingame_penel"));
  EXPECT_TRUE(shown("pause_panel"));
  EXPECT_EQ(eng::Time::time_scale(), 0.f);
  EXPECT_EQ(game::InGameGUI::Mode, game::InGameGUI::kModePaused);
  child("pause_panel/resume_button").get_component<eng::ui::Button>()->click();
  EXPECT_TRUE(shown("ingame_penel"));
  EXPECT_FALSE(shown("pause_panel"));
  EXPECT_EQ(eng::Time::time_scale(), 1.f);
  EXPECT_EQ(game::InGameGUI::Mode, game::InGameGUI::kModePlaying);
}

TEST_F(HudPanels, HealthBarAndNumberFollowTheDamageTotal) {
  make_hud();
  struct Case {
    int damage;
    const char* number;
    float fill;
  };
  // The number, the bar and the stored health are limited differently. Damage 150 shows "0" and an
  // empty bar while player_health goes to -50; damage -20 shows "120" and stores 120, but the bar
  // stops at 1.
  for (Case c : {Case{0, "100", 1.f}, Case{30, "70", 0.7f}, Case{100, "0", 0.f}, Case{150, "0", 0.f}, Case{-20, "120", 1.f}}) {
    SCOPED_TRACE(c.damage);
    // The damage passed is the running total and not an increment: after 30, a total of 100 gives
    // 0 and not -30.
    hud->send_message("health_changes", eng::arg(c.damage));
    EXPECT_EQ(label("ingame_penel/health_value"), c.number);
    EXPECT_FLOAT_EQ(gui->health_img->fill_amount, c.fill);
    EXPECT_EQ(gui->player_health, 100 - c.damage);
  }
}

TEST_F(HudPanels, HealthIsMeasuredAgainstThePlayersOwnMaximum) {
  // The component has to exist before make_hud so that the display starts from 200. Damage of 50
  // then leaves 150, and 150 / 200 fills the bar to 0.75.
  player->object().add_component<game::player_damage_controller>()->health = 200;
  make_hud();
  EXPECT_EQ(label("ingame_penel/health_value"), "200");
  gui->health_changes(50);
  EXPECT_EQ(label("ingame_penel/health_value"), "150");
  EXPECT_FLOAT_EQ(gui->health_img->fill_amount, 0.75f);
}

TEST_F(HudPanels, KillAndRocketLabelsShowWhatTheirOwnersReport) {
  make_hud();
  game::GameManager::soldier_killed = 7;
  gui->update_soldier_killed();
  EXPECT_EQ(label("ingame_penel/enemies_killed_count"), "7");
  // One update writes the count to both the playing panel and the success panel, although the
  // latter is still hidden.
  EXPECT_EQ(label("level_success_panel/game_end_enimies_killed_count"), "7");

  gui->rocket_finished();
  EXPECT_TRUE(shown("ingame_penel/out_of_rockets"));
  hud->send_message("update_rocket_value", eng::arg(0));
  EXPECT_TRUE(shown("ingame_penel/out_of_rockets"));  // none left: the notice stays
  hud->send_message("update_rocket_value", eng::arg(3));
  EXPECT_FALSE(shown("ingame_penel/out_of_rockets"));
  EXPECT_EQ(label("ingame_penel/rocket_count_left/rocket_count"), "3");
}

}  // namespace
}  // namespace ui_test
