// Crowd update: the navigating-soldier level with N navigating soldiers (40 by default) alarmed and
// running between firing positions (the level's spots plus one per soldier), stepped headless.
// Prints one JSON line: whole-frame times and how many times soldiers moved on to another spot.
//
//   crowd_bench [--level N] [--soldiers N] [--frames N]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <numeric>
#include <vector>

#include "engine/nav/nav_system.h"
#include "engine/platform/prefs_store.h"
#include "game/enemies/dest_positions.h"
#include "game/enemies/enemy_movement1.h"
#include "world_setup.h"

int main(int argc, char** argv) {
  const int level = rides_bench::arg_int(argc, argv, "--level", 13);
  const int wanted = rides_bench::arg_int(argc, argv, "--soldiers", 40);
  const int frames = rides_bench::arg_int(argc, argv, "--frames", 6000);
  const float dt = 1.f / 60.f;
  eng::log::set_min_level(eng::log::Level::Error);
  eng::set_prefs(eng::PrefsStore::open_in_memory());
  eng::Random::seed(1);
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(dt);
  rides_bench::install_services(w);
  rides_bench::load_level(w, level, dt);
  rides_bench::press_start(w);
  w.run_frames(5, dt);

  // More navigating soldiers, near the level's own start points.
  auto tmpl = w.assets().load<eng::Template>("templates/nav_soldier");
  std::vector<eng::Vec3> around;
  for (eng::Object* s : w.find_all_with_tag("enemy_soldier")) around.push_back(s->position());
  if (around.empty()) around.push_back(eng::Vec3(0, 0, 0));
  for (int i = static_cast<int>(w.find_all_with_tag("enemy_soldier").size()); i < wanted; ++i) {
    eng::Vec3 p = around[static_cast<size_t>(i) % around.size()] +
                  eng::Vec3(eng::Random::range(-6.f, 6.f), 0, eng::Random::range(-6.f, 6.f));
    w.instantiate(*tmpl, p, eng::kIdentity);
  }
  // One more firing spot per added soldier, so that the registry never runs dry and soldiers keep
  // moving from spot to spot.
  if (eng::Object* reg = w.find_with_tag("dest_pos"))
    if (auto* firing = reg->get_component<game::dest_positions>()) {
      const size_t base = firing->dest_pos.size();
      for (int i = 0; i < wanted; ++i) {
        eng::Object* near = firing->dest_pos[static_cast<size_t>(i) % base].get();
        eng::Object& spot = w.create("bench_spot");
        spot.set_position(near->position() + eng::Vec3(eng::Random::range(-8.f, 8.f), 0, eng::Random::range(-8.f, 8.f)));
        spot.add_component<game::target_properties>()->is_blocker = i % 2 == 0;
        firing->dest_pos.emplace_back(&spot);
      }
      firing->pos_free_lock_fired.resize(firing->dest_pos.size(), false);
    }
  w.run_frames(30, dt);
  for (eng::Object* s : w.find_all_with_tag("enemy_soldier"))
    s->send_message("start_shooting", eng::MessageOptions::DontRequireReceiver);
  const int moves_before = game::enemy_movement1::cover_moves;

  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    w.step(dt);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  int agents = 0;
  for (auto* m : w.find_objects_of_type<game::enemy_movement1>()) agents += m->enabled() ? 1 : 0;
  double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  nlohmann::json out{{"level", level},
                     {"navigating_soldiers", agents},
                     {"frames", frames},
                     {"frame_ms_mean", mean},
                     {"frame_ms_median", rides_bench::percentile(ms, 0.5)},
                     {"frame_ms_p95", rides_bench::percentile(ms, 0.95)},
                     {"frame_ms_p99", rides_bench::percentile(ms, 0.99)},
                     {"cover_moves", game::enemy_movement1::cover_moves - moves_before}};
  std::printf("%s\n", out.dump().c_str());
  return 0;
}
