#pragma once
// Level and mission selection: the mission buttons' locks, the level buttons' locks with the
// highlight of the newest level, the pages of level buttons and the scroll to the newest level.
// Levels are numbered from 1 and grouped in missions of 40; a level may be played when its number
// is at most the stored "levels_unlocked".
#include <vector>

#include "engine/core/core.h"

namespace game {

// How many buttons of `mission_selected` are open when `levels_unlocked` levels are: all of an
// earlier mission, the remainder of the current one, none of a later one.
int open_level_count(int levels_unlocked, int mission_selected);

// The page (1 to page_count - 1; page 0 is never shown) that holds the newest level. A newest
// level beyond the last page shows the last page.
int page_of_newest_level(int levels_unlocked, int levels_per_page, int page_count);

class mission_sel_locking : public eng::Component {
  ENGINE_COMPONENT(mission_sel_locking)
 public:
  static inline int levels_in_mission = 40;
  int levels_unlocked = 1;
  std::vector<eng::Ref<eng::Object>> mission_locked, mission_unlocked;  // by mission number 0..2

  void on_enable() override { activate_mission(0); }
  void activate_mission(int ignored);

  static void describe(eng::TypeBuilder<mission_sel_locking>& t);
};

class level_selection_locking : public eng::Component {
  ENGINE_COMPONENT(level_selection_locking)
 public:
  static constexpr int kButtons = 40;
  int mission_selected = 0;
  int levels_unlocked = 1;
  // Indexed by button number 1..40 (element 0 unused).
  std::vector<eng::Ref<eng::Object>> rotate_c1, unlocked_levels, locked_levels;

  void on_enable() override { rebuild(); }
  void rebuild();

  static void describe(eng::TypeBuilder<level_selection_locking>& t);
};

class level_next_controller : public eng::Component {
  ENGINE_COMPONENT(level_next_controller)
 public:
  std::vector<eng::Ref<eng::Object>> panels;  // pages 1..length - 1
  int level_no = 0;
  float panel_no = 0;
  int count = 1;  // the page on display
  int how_many_level_in_one_panel = 10;

  void start() override { show_newest_page(); }
  void on_enable() override { show_newest_page(); }
  void next_btn_click();
  void pre_btn_click();

  static void describe(eng::TypeBuilder<level_next_controller>& t);

 private:
  void show_newest_page();
  void show_page(const char* trigger);
};

}  // namespace game
