// Wall-clock cost of the road of menus, headless with null rendering and audio, the real scenes:
//   - process start (this program's main) to the start-up scene's first frame;
//   - the start-up scene's release of the main menu (bar full) to the menu's first interactive
//     frame, i.e. the time the 5 s bar itself hides is left out;
//   - the play button of the weapon store to the level scene's first frame (headless frames are
//     stepped as fast as they go, so the loading screen's hold of 15 frames at "99%" costs next to
//     nothing here; on a display it adds 250 ms at 60 frames a second, printed beside).
// Prints one JSON line; repeats each measurement and reports the median.
//
//   road_bench [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/anim/anim_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/core.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/input.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/web_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/menu/preloadingscene.h"
#include "game/menu/weapon_selection.h"
#include "game/ui/loading_text.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_process_start = Clock::now();
constexpr float kDt = 1.f / 60.f;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Road {
  eng::World w{SNIPER_ASSET_DIR};
  Road() {
    w.set_fixed_frame_time(kDt);
    eng::Input::of(w).set_screen_size(1280, 720);
    auto& ui = eng::ui::UiSystem::of(w);
    eng::PhysicsSystem::of(w);
    eng::NavSystem::of(w);
    eng::AnimSystem::of(w);
    eng::WebSystem::of(w);
    eng::AudioSystem::of(w);
    ui.set_renderer(&eng::render::RenderSystem::of(w));
  }
  template <class F>
  void until(F done) {
    for (int i = 0; i < 100000 && !done(); ++i) w.step(kDt);
  }
  void click(const char* path) {
    if (eng::Object* o = w.find(path)) o->get_component<eng::ui::Button>()->click();
  }
};

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
  eng::log::set_min_level(eng::log::Level::Warning);

  std::vector<double> first_frame, menu_ready, level_ready;
  for (int r = 0; r < runs; ++r) {
    eng::set_prefs(eng::PrefsStore::open_in_memory());
    Clock::time_point start = r == 0 ? g_process_start : Clock::now();
    Road road;
    road.w.load_scene("start_up");
    road.w.step(kDt);
    first_frame.push_back(ms_since(start));

    // Until the bar is full; the clock starts when the start-up releases the menu.
    auto* boot = road.w.find_object_of_type<game::preloadingscene>();
    road.until([&] { return boot && boot->menu_load() && boot->menu_load()->allow_activation; });
    Clock::time_point released = Clock::now();
    road.until([&] { return road.w.active_scene() == "main_menu"; });
    road.w.step(kDt);  // the menu's first frame: its panels are chosen and answer touches
    menu_ready.push_back(ms_since(released));

    road.click("menu_canvas/languages_panel/language_1");
    road.w.step(kDt);
    road.click("menu_canvas/main_menu_panel/play");
    road.w.step(kDt);
    road.click("menu_canvas/level_selection_panel/pages/page_1/level_1/open");
    road.w.step(kDt);
    Clock::time_point play = Clock::now();
    road.click("menu_canvas/Weapon_Selection/weapon_button/gun_1/unlocked/play");
    int frames = 0;
    road.until([&] {
      ++frames;
      return road.w.active_scene() == "assult_scene";
    });
    road.w.step(kDt);  // the level's first frame
    level_ready.push_back(ms_since(play));
    std::fprintf(stderr, "run %d: %d frames from play to the level\n", r + 1, frames);
  }
  nlohmann::json j;
  j["runs"] = runs;
  j["process_start_to_start_up_first_frame_ms"] = first_frame.front();
  j["start_up_first_frame_ms_warm"] = runs > 1 ? median({first_frame.begin() + 1, first_frame.end()}) : first_frame[0];
  j["menu_release_to_interactive_ms"] = median(menu_ready);
  j["play_to_level_first_frame_ms"] = median(level_ready);
  j["loading_hold_display_ms_at_60fps"] = game::loading_text::kHoldFrames * 1000.0 / 60.0;
  std::printf("%s\n", j.dump().c_str());
  eng::set_prefs(nullptr);
  return 0;
}
