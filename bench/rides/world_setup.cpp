/*
 * Gives the benchmarks their argument lookup, percentiles, world services and timed scene loads. A
 * caller installs the services once, before its first load; load_level sets global game state and
 * then goes through load_scene, and press_start acts on the scene that is loaded by then.
 */
#include "world_setup.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "engine/anim/anim_system.h"
#include "engine/audio/audio_system.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/input.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/web_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/session/GameManager.h"
#include "game/session/first_run.h"
#include "game/session/game_starter.h"

namespace rides_bench {

int arg_int(int argc, char** argv, const char* name, int def) {
  // Stops one short of the end so that a value always follows the name; a name in last place
  // yields the default.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
  return def;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  // Rounds down between samples: the median of 6,000 is element 2999. The list must not be empty.
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

void install_services(eng::World& w) {
  eng::Input::of(w).set_screen_size(1280, 720);
  auto& ui = eng::ui::UiSystem::of(w);
  eng::PhysicsSystem::of(w);
  eng::NavSystem::of(w);
  eng::AnimSystem::of(w);
  eng::WebSystem::of(w);
  eng::AudioSystem::of(w);
  ui.set_renderer(&eng::render::RenderSystem::of(w));
}

double load_scene(eng::World& w, const char* scene, float dt) {
  auto t0 = std::chrono::steady_clock::now();
  w.load_scene(scene);
  // The first frame is timed too, so work the load leaves to it is counted.
  w.step(dt);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double load_level(eng::World& w, int level, float dt) {
  game::first_run::seed_startup_values();
  game::first_run::seed_main_menu_values();
  // Every level loads the same scene, so these statics must be set before the load.
  game::GameManager::game_mode = level == 0 ? 0 : 1;
  game::GameManager::level_no = level;
  return load_scene(w, "assult_scene", dt);
}

void press_start(eng::World& w) {
  if (auto* starter = w.find_object_of_type<game::game_starter>(true)) starter->start_the_game();
}

}  // namespace rides_bench
