// The tutorial switches itself off on its first frame; its step handlers follow the stored "tut";
// the start button shows the tutorial panel only while a guided step is pending; the level's hint
// hook answers the start button.
#include "session_fixture.h"

#include "game/session/game_starter.h"
#include "game/session/tutorial.h"

namespace session_test {
namespace {

// SetUp does not call build, so a test that needs the tutorial object calls it first. The pointers
// refer to the objects of the latest build; next_case destroys those and assigns new ones.
class TutorialTest : public SessionFixture {
 protected:
  game::tutorial* tut = nullptr;
  eng::Object *move = nullptr, *zoom = nullptr, *shoot = nullptr;
  void build() override {
    auto& o = w.create("tutorial");
    o.set_tag("tutorial");
    tut = o.add_component<game::tutorial>();
    move = &w.create("move_panel");
    zoom = &w.create("zoom_panel");
    shoot = &w.create("shoot_panel");
    for (eng::Object* p : {move, zoom, shoot}) p->set_active(false);
    tut->move_tut_panel = move;
    tut->zoom_btn_panel = zoom;
    tut->shoot_tut_panel = shoot;
  }
  int stored() { return eng::prefs().get_int("tut"); }
};

// The key is still absent after build, which shows that the 100 is written during the frame and
// not when the component is added.
TEST_F(TutorialTest, AFreshInstallSwitchesTheTutorialOffOnItsFirstFrame) {
  build();
  EXPECT_FALSE(eng::prefs().has_key("tut"));
  w.step(0.02f);
  EXPECT_EQ(stored(), 100);
  EXPECT_FALSE(move->active_self());
  EXPECT_FALSE(game::tutorial::is_tut_running);
}

// The first frame stores 100 before a handler is called, so a row expecting 2, 3 or 5 proves that
// its handler wrote the step. Handlers are reached by message name, as the interface's buttons
// would reach them.
TEST_F(TutorialTest, StepHandlersStoreTheirStepAndSwitchPanels) {
  struct Case {
    const char* op;
    int stored;
    bool move, zoom, shoot, tutorial_alive;
  };
  for (Case c : {Case{"Zoom_tut", 2, false, true, false, true}, Case{"zoom_move_tut", 3, false, false, true, true},
                 Case{"complete_tut", 5, false, false, false, false}, Case{"move_tut", 100, true, false, false, true}}) {
    SCOPED_TRACE(c.op);
    build();
    w.step(0.02f);
    // The move panel is switched on by hand so that Zoom_tut has something to hide.
    move->set_active(true);
    // Without this the hidden shoot panel would satisfy the complete_tut row even if the handler
    // left it alone.
    if (std::string(c.op) == "complete_tut") shoot->set_active(true);
    game::tutorial::is_tut_running = true;
    tut->object().send_message(c.op);
    EXPECT_EQ(stored(), c.stored);
    EXPECT_EQ(zoom->active_self(), c.zoom);
    EXPECT_EQ(shoot->active_self(), c.shoot);
    EXPECT_EQ(tut->object().active_self(), c.tutorial_alive);
    if (!c.tutorial_alive) {
      EXPECT_FALSE(game::tutorial::is_tut_running);
    }
    if (std::string(c.op) == "Zoom_tut") {
      EXPECT_FALSE(move->active_self());
    }
    // SetUp does not reset this static, so it is cleared here to keep one row's value from
    // reaching the next.
    game::tutorial::is_tut_running = false;
    next_case();
  }
}

// The answer depends on the stored number alone and does not follow its order: 2 and 4 are pending
// while 3, between them, is not.
TEST_F(TutorialTest, StartButtonShowsTheTutorialPanelOnlyWhileAGuidedStepIsPending) {
  struct Case {
    int stored;
    bool shown;
  };
  for (Case c : {Case{0, true}, Case{2, true}, Case{3, false}, Case{4, true}, Case{5, false}, Case{100, false}})
    EXPECT_EQ(game::game_starter::tutorial_step_pending(c.stored), c.shown) << c.stored;
}

// The camera and both soldiers exist before custom_start is sent. The hook then holds the tagged
// camera, and send_hint_effect returns 2, one for each soldier. A stop request clears the help
// flag and also deactivates the hook's own object.
TEST_F(TutorialTest, HintHookVisitsTheSoldiersAtLevelsOneToThreeAndStopsOnRequest) {
  auto& o = w.create("tut_manager");
  o.set_tag("tut_manager");
  auto* hook = o.add_component<game::tut_manager>();
  auto& cam = w.create("camera");
  cam.set_tag("MainCamera");
  make_enemy("enemy_soldier");
  make_enemy("enemy_soldier");
  o.send_message("custom_start");
  EXPECT_EQ(hook->main_camera_obj.get(), &cam);
  EXPECT_EQ(hook->send_hint_effect(), 2);
  hook->object().send_message("stop_help");
  EXPECT_FALSE(hook->should_show_help);
  EXPECT_FALSE(o.active_self());
}

}  // namespace
}  // namespace session_test
