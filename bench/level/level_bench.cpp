// Simulation cost of a level in play: the real level scene with 60 live soldiers that have been
// alarmed and fight back, stepped headless with null rendering and audio. Prints one JSON line.
// Vehicles and barrels may be added: humvees drive in from the level's humvee start points,
// helicopters fly to its hovering points and fire, tanks drive in from its tank start points to its
// tank end points and fire shells, barrels stand among the soldiers.
//
//   level_bench [--level N] [--soldiers N] [--frames N] [--humvees N] [--helis N] [--tanks N] [--barrels N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <numeric>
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
#include "engine/ui/ui_system.h"
#include "game/session/GameManager.h"
#include "game/session/first_run.h"
#include "game/session/game_starter.h"

namespace {

int arg_int(int argc, char** argv, const char* name, int def) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
  return def;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * (v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  const int level = arg_int(argc, argv, "--level", 5);
  const int wanted = arg_int(argc, argv, "--soldiers", 60);
  const int frames = arg_int(argc, argv, "--frames", 1200);
  const int humvees = arg_int(argc, argv, "--humvees", 0);
  const int helis = arg_int(argc, argv, "--helis", 0);
  const int barrels = arg_int(argc, argv, "--barrels", 0);
  const int tanks = arg_int(argc, argv, "--tanks", 0);
  const float dt = 1.f / 60.f;

  eng::log::set_min_level(eng::log::Level::Warning);
  eng::set_prefs(eng::PrefsStore::open_in_memory());
  eng::Random::seed(1);
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(dt);
  eng::Input::of(w).set_screen_size(1280, 720);
  auto& ui = eng::ui::UiSystem::of(w);
  eng::PhysicsSystem::of(w);
  eng::NavSystem::of(w);
  eng::AnimSystem::of(w);
  eng::WebSystem::of(w);
  eng::AudioSystem::of(w);
  auto& render = eng::render::RenderSystem::of(w);
  ui.set_renderer(&render);

  game::first_run::seed_startup_values();
  game::first_run::seed_main_menu_values();
  game::GameManager::game_mode = 1;
  game::GameManager::level_no = level;
  w.load_scene("assult_scene");
  w.step(dt);
  if (auto* starter = w.find_object_of_type<game::game_starter>(true)) starter->start_the_game();
  w.run_frames(5, dt);

  // Fill the field up to the wanted number of soldiers, 60 to 160 units in front of the player.
  auto soldier = w.assets().load<eng::Template>("templates/soldier");
  eng::Object* player = w.find_with_tag("Player");
  eng::Vec3 centre = player ? player->position() : eng::Vec3(0);
  int created = 0;
  while (static_cast<int>(w.find_all_with_tag("enemy_soldier").size()) < wanted && created < wanted) {
    float a = eng::Random::range(-1.2f, 1.2f), d = eng::Random::range(60.f, 160.f);
    eng::Vec3 p = centre + eng::Vec3(std::sin(a) * d, 0, std::cos(a) * d);
    p.y = 0;
    eng::Object& s = w.instantiate(*soldier, p, eng::kIdentity);
    s.send_message("my_spawn_id", eng::arg(created % 4), eng::MessageOptions::DontRequireReceiver);
    ++created;
  }
  for (eng::Object* s : w.find_all_with_tag("enemy_soldier"))
    s->send_message("start_shooting", eng::MessageOptions::DontRequireReceiver);
  auto humvee = w.assets().load<eng::Template>("templates/humvee");
  auto heli = w.assets().load<eng::Template>("templates/attack_heli");
  auto barrel = w.assets().load<eng::Template>("templates/explosive_barrel");
  auto tank = w.assets().load<eng::Template>("templates/tank");
  auto start_of = [&](const char* tag, int i) {
    eng::Object* list = w.find_with_tag(tag);
    eng::Object* pt = list && list->child_count() > 0 ? list->child(i % list->child_count()) : nullptr;
    return pt ? pt->position() : centre + eng::Vec3(0, 20, 200);
  };
  for (int i = 0; i < humvees; ++i)
    w.instantiate(*humvee, start_of("humvee_spawn_pos", i), eng::kIdentity).send_message("set_spawn_id", eng::arg(i % 2));
  for (int i = 0; i < helis; ++i)
    w.instantiate(*heli, start_of("heli_spawn_pos", i), eng::kIdentity).send_message("my_spawn_id", eng::arg(i));
  for (int i = 0; i < tanks; ++i) {
    eng::Object* ends = w.find_with_tag("tank_end_pos");
    eng::Object* end = ends && ends->child_count() > 0 ? ends->child(i % ends->child_count()) : nullptr;
    w.instantiate(*tank, start_of("tank_spawn_pos", i), eng::kIdentity).send_message("SetDestination", eng::arg(end));
  }
  for (int i = 0; i < barrels; ++i) {
    float a = eng::Random::range(-1.2f, 1.2f), d = eng::Random::range(60.f, 160.f);
    w.instantiate(*barrel, centre + eng::Vec3(std::sin(a) * d, 0.6f - centre.y, std::cos(a) * d), eng::kIdentity);
  }
  w.run_frames(60, dt);  // warm-up: everyone has started, first shots are in the air

  std::vector<double> ms;
  ms.reserve(frames);
  double live_sum = 0;
  for (int i = 0; i < frames; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    w.step(dt);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    live_sum += static_cast<double>(w.find_all_with_tag("enemy_soldier").size());
  }
  double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size();
  nlohmann::json out{{"level", level},
                     {"frames", frames},
                     {"soldiers_alive_avg", live_sum / frames},
                     {"humvees", humvees},
                     {"helis", helis},
                     {"tanks", tanks},
                     {"barrels", barrels},
                     {"objects", w.object_count()},
                     {"frame_ms_mean", mean},
                     {"frame_ms_median", percentile(ms, 0.5)},
                     {"frame_ms_p95", percentile(ms, 0.95)},
                     {"frame_ms_p99", percentile(ms, 0.99)},
                     {"level_ended", game::GameManager::waves_completed}};
  std::printf("%s\n", out.dump().c_str());
  ui.set_renderer(nullptr);
  return 0;
}
