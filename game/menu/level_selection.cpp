/*
 * Decides which mission, level and page objects are visible from the stored levels_unlocked count.
 * The components reread that count whenever they are enabled, so new progress shows when their
 * panel opens again. Two free functions do the arithmetic for the level grid and the pages; the
 * grid also takes its mission from main_menu_1::mission_no.
 */
#include "game/menu/level_selection.h"

#include "engine/anim/anim.h"
#include "game/menu/main_menu_1.h"
#include "game/menu/menu_common.h"
#include "game/names.h"
#include "game/player/main_camera.h"

namespace game {

ENGINE_REGISTER(mission_sel_locking)
ENGINE_REGISTER(level_selection_locking)
ENGINE_REGISTER(level_next_controller)

int open_level_count(int levels_unlocked, int mission_selected) {
  // With 40 levels to a mission, a count of 57 gives m = 1: mission 1 has 17 open buttons.
  int m = levels_unlocked / main_menu_1::kLevelsInMission;
  if (m == mission_selected) return levels_unlocked % main_menu_1::kLevelsInMission;
  // For an earlier mission the whole count is returned, not 40. It is at least 40 here, so every k
  // up to kButtons passes the test k <= open in rebuild.
  if (mission_selected <= m) return levels_unlocked;
  return 0;
}

int page_of_newest_level(int levels_unlocked, int levels_per_page, int page_count) {
  int last = page_count - 1;
  // Page 1 is returned even when there is no such page, so show_newest_page checks the index
  // before using it.
  if (last < 1 || levels_per_page < 1) return 1;
  float panel_no = static_cast<float>(levels_unlocked) / static_cast<float>(levels_per_page);
  if (panel_no <= 1) return 1;
  // Page i covers the range above i - 1 up to and including i. With 10 levels a page, level 20
  // gives 2.0 and stays on page 2, while level 21 gives 2.1 and opens page 3.
  for (int i = 2; i <= last; ++i)
    if (static_cast<float>(i - 1) < panel_no && panel_no <= static_cast<float>(i)) return i;
  return last;
}

// ---- missions ----

void mission_sel_locking::describe(eng::TypeBuilder<mission_sel_locking>& t) {
  t.field("mission_locked", &mission_sel_locking::mission_locked);
  t.field("mission_unlocked", &mission_sel_locking::mission_unlocked);
  t.op("activate_mission", &mission_sel_locking::activate_mission);
}

void mission_sel_locking::activate_mission(int) {
  levels_unlocked = eng::prefs().get_int(keys::levels_unlocked);
  // A count of 57 gives m = 1, so missions 0 and 1 open and mission 2 stays locked.
  int m = levels_unlocked / levels_in_mission;
  for (int i = 0; i < 3; ++i) {
    bool open = i <= m;
    if (static_cast<size_t>(i) < mission_unlocked.size()) eng::set_active(mission_unlocked[i], open);
    if (static_cast<size_t>(i) < mission_locked.size()) eng::set_active(mission_locked[i], !open);
    play_interface_sound(world(), cues::menu_click);
  }
}

// ---- level buttons ----

void level_selection_locking::describe(eng::TypeBuilder<level_selection_locking>& t) {
  t.field("rotate_c1", &level_selection_locking::rotate_c1);
  t.field("unlocked_levels", &level_selection_locking::unlocked_levels);
  t.field("locked_levels", &level_selection_locking::locked_levels);
  t.op("rebuild", &level_selection_locking::rebuild);
}

void level_selection_locking::rebuild() {
  levels_unlocked = eng::prefs().get_int(keys::levels_unlocked);
  mission_selected = main_menu_1::mission_no;
  // Every ring goes off first, because the loop below only ever switches one on.
  for (auto& r : rotate_c1) eng::set_active(r, false);
  int open = open_level_count(levels_unlocked, mission_selected);
  // Yields null for an index past the end or an empty slot, so the three lists may differ in
  // length.
  auto at = [](std::vector<eng::Ref<eng::Object>>& v, int k) -> eng::Object* {
    return static_cast<size_t>(k) < v.size() ? v[k].get() : nullptr;
  };
  for (int k = 1; k <= kButtons; ++k) {
    eng::Object* button = at(unlocked_levels, k);
    if (button) {
      button->set_active(k <= open);
      if (k <= open) {
        // With 7 levels unlocked, buttons 1 to 6 are drawn at 0.8 and button 7 at full size with
        // its ring.
        bool newest = k == levels_unlocked;
        float s = newest ? 1.f : 0.8f;
        button->set_local_scale(eng::Vec3{s, s, s});
        if (newest) {
          if (eng::Object* ring = at(rotate_c1, k)) {
            ring->set_active(true);
            if (auto* a = ring->get_component<eng::Animator>()) a->set_enabled(true);
          }
        }
      }
    }
    if (eng::Object* lock = at(locked_levels, k)) lock->set_active(k > open);
  }
}

// ---- pages ----

void level_next_controller::describe(eng::TypeBuilder<level_next_controller>& t) {
  t.field("panels", &level_next_controller::panels);
  t.field("how_many_level_in_one_panel", &level_next_controller::how_many_level_in_one_panel);
  t.op("next_btn_click", &level_next_controller::next_btn_click);
  t.op("pre_btn_click", &level_next_controller::pre_btn_click);
}

// Runs from both start and on_enable. It recomputes everything from the preference, so a repeat
// does no harm, but a page the player had turned to is dropped for the newest one.
void level_next_controller::show_newest_page() {
  for (auto& p : panels) eng::set_active(p, false);
  level_no = eng::prefs().get_int(keys::levels_unlocked);
  panel_no = how_many_level_in_one_panel > 0
                 ? static_cast<float>(level_no) / static_cast<float>(how_many_level_in_one_panel)
                 : 0.f;
  count = page_of_newest_level(level_no, how_many_level_in_one_panel, static_cast<int>(panels.size()));
  if (static_cast<size_t>(count) < panels.size()) eng::set_active(panels[count], true);
}

void level_next_controller::show_page(const char* trigger) {
  for (auto& p : panels) eng::set_active(p, false);
  if (static_cast<size_t>(count) < panels.size() && panels[count]) {
    panels[count]->set_active(true);
    if (auto* a = panels[count]->get_component<eng::Animator>()) a->set_trigger(trigger);
  }
  play_interface_sound(world(), cues::menu_click);
}

void level_next_controller::next_btn_click() {
  int last = static_cast<int>(panels.size()) - 1;
  if (last < 1) return;
  // Wraps past page 0: with 5 panels, last is 4 and the page after 4 is 1.
  count = count + 1 > last ? 1 : count + 1;
  show_page("next");
}

void level_next_controller::pre_btn_click() {
  int last = static_cast<int>(panels.size()) - 1;
  if (last < 1) return;
  // The same wrap backwards: with 5 panels, page 1 is followed by page 4.
  count = count - 1 < 1 ? last : count - 1;
  show_page("pre");
}

}  // namespace game
