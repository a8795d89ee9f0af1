// Level load: for every level, the seconds from loading the level scene to the end of its first
// frame, headless, against loading the empty scene; and whether a walkable surface was loaded.
// Each figure is the median of a few loads. Prints one JSON line per level, then a summary line.
//
//   level_load_bench [--repeat N] [--last-level N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/nav/nav_system.h"
#include "engine/platform/prefs_store.h"
#include "world_setup.h"

int main(int argc, char** argv) {
  const int repeat = rides_bench::arg_int(argc, argv, "--repeat", 5);
  const int last = rides_bench::arg_int(argc, argv, "--last-level", 14);
  const float dt = 1.f / 60.f;
  eng::log::set_min_level(eng::log::Level::Error);
  eng::set_prefs(eng::PrefsStore::open_in_memory());
  eng::Random::seed(1);
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(dt);
  rides_bench::install_services(w);

  std::vector<double> empty;
  for (int i = 0; i < repeat; ++i) empty.push_back(rides_bench::load_scene(w, "empty", dt));
  const double empty_s = rides_bench::median(empty);
  double worst_extra = 0;
  for (int level = 0; level <= last; ++level) {
    std::vector<double> s;
    for (int i = 0; i < repeat; ++i) {
      s.push_back(rides_bench::load_level(w, level, dt));
      rides_bench::load_scene(w, "empty", dt);  // every load starts from the same place
    }
    rides_bench::load_level(w, level, dt);
    const bool surface = eng::NavSystem::of(w).mesh() != nullptr;
    const double t = rides_bench::median(s);
    worst_extra = std::max(worst_extra, t - empty_s);
    nlohmann::json out{{"level", level}, {"load_seconds", t}, {"empty_scene_seconds", empty_s},
                       {"extra_seconds", t - empty_s}, {"walkable_surface", surface}};
    std::printf("%s\n", out.dump().c_str());
  }
  std::printf("%s\n", nlohmann::json{{"worst_extra_seconds", worst_extra}, {"repeat", repeat}}.dump().c_str());
  return 0;
}
