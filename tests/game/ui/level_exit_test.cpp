/*
 * Checks how restart, home and next leave a finished level, using small fixture scenes instead of
 * the real ones. open builds a world on one asset folder, resets the statics and loads the level;
 * finish_level then imitates the ended, frozen state. The button methods must undo that state at
 * once, whereas the scene they ask for is checked only after one more frame. Where the display has
 * a loading object, it sends that object a message and the scene stays as it is.
 */
#include "game/audio/GameManager1.h"
#include "hud_fixture.h"
#include "game/names.h"

namespace ui_test {
namespace {

// A level scene from the fixtures, with or without a main menu scene beside it.
class LevelExit : public ::testing::Test {
 protected:
  std::unique_ptr<eng::World> w;

  void open(const char* assets) {
    // The previous world is destroyed before its successor is constructed, so the two never exist
    // together when a test opens several in a loop.
    w.reset();
    w = std::make_unique<eng::World>(std::string(UI_TEST_FIXTURES) + "/" + assets);
    // The statics outlive a world, so they are reset before the scene loads and its objects can
    // read them.
    reset_session_state();
    w->set_fixed_frame_time(0.02f);
    w->load_scene("assult_scene");
    w->step(0.02f);
  }
  void TearDown() override { eng::Time::set_time_scale(1); }
  game::InGameGUI& gui() { return *w->find_with_tag(game::tags::ingamegui)->get_component<game::InGameGUI>(); }
  // The end of a level: ended, frozen, nothing else left of the level's state.
  void finish_level() {
    game::game_data::is_game_end = true;
    eng::Time::set_time_scale(0);
  }
};

TEST_F(LevelExit, RestartLoadsTheLevelSceneAgainWithTheSameLevel) {
  open("level_only");
  // The reference becomes empty once its object is destroyed. An empty old marker together with a
  // newly found one proves that the scene was loaded again and not merely kept.
  eng::Ref<eng::Object> old_marker(w->find("marker"));
  finish_level();
  gui().restart_btn_pressed();
  EXPECT_FALSE(game::game_data::is_game_end);
  EXPECT_EQ(eng::Time::time_scale(), 1.f);
  w->step(0.02f);
  EXPECT_FALSE(old_marker);
  EXPECT_NE(w->find("marker"), nullptr);
  EXPECT_EQ(w->active_scene(), "assult_scene");
  EXPECT_EQ(game::GameManager::level_no, 3);
}

TEST_F(LevelExit, WithoutAMainMenuHomeAndNextStartTheLevelSceneAgain) {
  struct Case {
    const char* button;
    int level_after;
    bool opens_level_selection;
  };
  // Home keeps level 3, while next moves on to 4 and also asks for the level selection, even
  // though no menu scene exists here to show it.
  for (Case c : {Case{"home", 3, false}, Case{"next", 4, true}}) {
    SCOPED_TRACE(c.button);
    open("level_only");
    eng::Ref<eng::Object> old_marker(w->find("marker"));
    finish_level();
    if (std::string(c.button) == "home") gui().home_btn_pressed();
    else gui().next_button_pressed();
    EXPECT_FALSE(game::game_data::is_game_end);
    EXPECT_EQ(eng::Time::time_scale(), 1.f);
    EXPECT_EQ(game::GameManager::level_no, c.level_after);
    EXPECT_EQ(game::GameManager1::make_level_selection, c.opens_level_selection);
    w->step(0.02f);
    EXPECT_FALSE(old_marker);
    EXPECT_EQ(w->active_scene(), "assult_scene");
  }
}

TEST_F(LevelExit, WithAMainMenuHomeAndNextGoThere) {
  for (bool next : {false, true}) {
    SCOPED_TRACE(next);
    open("with_menu");
    finish_level();
    if (next) gui().next_button_pressed();
    else gui().home_btn_pressed();
    EXPECT_FALSE(game::game_data::is_game_end);
    w->step(0.02f);
    EXPECT_EQ(w->active_scene(), "main_menu");
    EXPECT_NE(w->find("menu_marker"), nullptr);
  }
}

TEST_F(LevelExit, ALoadingScreenTakesOverTheLoading) {
  struct Case {
    const char* button;
    const char* asks;
  };
  for (Case c : {Case{"restart", "start_loading_loaded"}, Case{"home", "start_loading main_menu"},
                 Case{"next", "start_loading main_menu"}}) {
    SCOPED_TRACE(c.button);
    open("with_menu");
    auto& loading = w->create("loading");
    // Starting inactive makes the later active check meaningful: only the button call can have
    // switched the object on.
    loading.set_active(false);
    auto* probe = loading.add_component<message_probe>();
    gui().loading_obj = &loading;
    finish_level();
    std::string b = c.button;
    if (b == "restart") gui().restart_btn_pressed();
    else if (b == "home") gui().home_btn_pressed();
    else gui().next_button_pressed();
    EXPECT_TRUE(loading.active_self());
    // Comparing the whole log also rules out a second request. Restart sends a message without a
    // scene name; home and next pass "main_menu".
    EXPECT_EQ(probe->got, std::vector<std::string>{c.asks});
    EXPECT_FALSE(game::game_data::is_game_end);
    w->step(0.02f);
    EXPECT_EQ(w->active_scene(), "assult_scene");  // the loading screen decides when to switch
  }
}

}  // namespace
}  // namespace ui_test
