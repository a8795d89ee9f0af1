// The level list scrolls its newest level to the reference point, stops at a drag and goes back
// when hidden.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/platform/input.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/ui.h"
#include "game/menu/level_scroll.h"
#include "game/menu/level_selection.h"
#include "game/names.h"

namespace {

class LevelScroll : public ::testing::Test {
 protected:
  // The scene is built in code by build(), so the folder given here supplies no scene file.
  eng::World w{"."};
  eng::Object* holder = nullptr;
  eng::ui::RectTransform* list = nullptr;
  game::LevelSelectionScroll* scroll = nullptr;

  void SetUp() override { eng::set_prefs(eng::PrefsStore::open_in_memory()); }
  void TearDown() override { eng::set_prefs(nullptr); }

  void build(int levels_unlocked) {
    eng::prefs().set_int(game::keys::levels_unlocked, levels_unlocked);
    eng::Input::of(w).set_screen_size(1280, 720);
    eng::ui::UiSystem::of(w);
    auto& canvas = w.create("canvas");
    canvas.add_component<eng::ui::Canvas>();
    holder = &w.create("levels", &canvas);
    // The holder stays inactive while it is put together. The scroll component is thus first
    // enabled by the test, when its reference point, panel and frame count are already set.
    holder->set_active(false);
    holder->add_component<eng::ui::RectTransform>();
    auto& com = w.create("com1", holder);
    com.add_component<eng::ui::RectTransform>()->set_position({0, 0}).set_size({10, 10});
    auto& l = w.create("list", holder);
    list = l.add_component<eng::ui::RectTransform>();
    list->set_size({4000, 100});
    auto* locks = holder->add_component<game::level_selection_locking>();
    // One more than the 40 levels, so that the index is the level number; element 0 stays null.
    locks->unlocked_levels.resize(41);
    for (int k = 1; k <= 40; ++k) {
      auto& b = w.create("level_" + std::to_string(k), &l);
      // Button k sits at x = 100 * k and the reference point at 0, so the list has to move to -100
      // * k: level 5 ends at -500.
      b.add_component<eng::ui::RectTransform>()->set_position({100.f * k, 0}).set_size({80, 80});
      locks->unlocked_levels[k] = &b;
    }
    scroll = holder->add_component<game::LevelSelectionScroll>();
    scroll->Com1 = &com;
    scroll->panel = &l;
    scroll->frames = 20;
  }
};

TEST_F(LevelScroll, BringsTheNewestLevelToTheReferencePoint) {
  struct Case {
    int unlocked;
    float end_x;
  };
  // Past 40 the first level is the newest one; with nothing unlocked no button shows and the list
  // stays (element 0 is no button).
  for (Case c : {Case{5, -500.f}, Case{1, -100.f}, Case{41, -100.f}, Case{0, 0.f}}) {
    SCOPED_TRACE(c.unlocked);
    build(c.unlocked);
    holder->set_active(true);
    // Thirty frames are more than the 20 the scroll is given, so it has ended and `start_` is
    // false again.
    for (int i = 0; i < 30; ++i) w.step(0.02f);
    EXPECT_NEAR(list->anchored_position.x, c.end_x, 1.f);
    EXPECT_FALSE(scroll->start_);
    holder->set_active(false);
    EXPECT_NEAR(list->anchored_position.x, 0.f, 1e-3f);  // hidden: back where it started
    // The root is the canvas made by build(). Removing it takes the whole tree away, so the next
    // case builds on an empty world.
    w.destroy_immediate(holder->root());
  }
}

TEST_F(LevelScroll, ADragStopsTheListWhereItIs) {
  build(10);
  holder->set_active(true);
  // Six of the 20 frames leave the list under way to level 10, whose resting place is -1000; hence
  // the two strict bounds below.
  for (int i = 0; i < 6; ++i) w.step(0.02f);
  scroll->StartDrag();
  float stopped = list->anchored_position.x;
  EXPECT_LT(stopped, 0.f);
  EXPECT_GT(stopped, -1000.f);
  // Long enough for the scroll to have finished if the drag had not ended it.
  for (int i = 0; i < 20; ++i) w.step(0.02f);
  EXPECT_FLOAT_EQ(list->anchored_position.x, stopped);
}

}  // namespace
