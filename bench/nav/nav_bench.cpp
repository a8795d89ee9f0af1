// Navigation costs: one crowd step of 60 walking agents on the yard, and bakes of the yard and of
// a full-size 600 x 600 level with about 200 obstacles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "engine/core/core.h"
#include "engine/nav/nav.h"

namespace {

using eng::Vec3;

constexpr float kDt = 1.f / 60;

// Open spots of the yard, away from its wall, crates, building and barrier.
Vec3 yard_spot(std::mt19937& rng) {
  // Rejection sampling: x and z are drawn as a pair and thrown away together until the point
  // misses all four blocked rectangles. (1, 5) is refused by near_wall because 1 < 2 and 5 < 14;
  // (1, 20) passes every test.
  std::uniform_real_distribution<float> d(-26.f, 26.f);
  for (;;) {
    Vec3 p{d(rng), 0, d(rng)};
    bool near_wall = std::fabs(p.x) < 2 && std::fabs(p.z) < 14;
    bool near_building = p.x > 10 && p.z > 11;
    bool near_barrier = std::fabs(p.x - 8) < 4 && std::fabs(p.z - 2) < 4;
    bool near_mound = p.x < -10 && p.z > 10;
    if (!near_wall && !near_building && !near_barrier && !near_mound) return p;
  }
}

void BM_CrowdStep60AgentsOnTheYard(benchmark::State& state) {
  eng::log::set_min_level(eng::log::Level::Error);
  eng::World w(SNIPER_ASSET_DIR);
  w.load_scene("nav_yard");
  eng::NavSystem& nav = eng::NavSystem::of(w);
  std::mt19937 rng(3);
  std::vector<eng::NavMeshAgent*> agents;
  for (int i = 0; i < 60; ++i) {
    eng::Object& o = w.create("soldier" + std::to_string(i));
    o.set_position(yard_spot(rng));
    auto* a = o.add_component<eng::NavMeshAgent>();
    a->radius = 0.4f;
    // Speeds run from 3.5 to 4.09 for agent 59, so the crowd does not move in lockstep.
    a->speed = 3.5f + 0.01f * static_cast<float>(i);
    a->set_destination(yard_spot(rng));
    agents.push_back(a);
  }
  // Half a simulated second, run before the timing loop so that the settling steps are not
  // counted.
  for (int i = 0; i < 30; ++i) nav.on_advance(w, kDt);  // paths found, everyone under way
  int64_t steps = 0;
  for (auto _ : state) {
    nav.on_advance(w, kDt);
    // Once per 60 steps, one simulated second, arrivals get new goals. The timer is paused so that
    // the scan and the random draws stay out of the step cost.
    if (++steps % 60 == 0) {
      state.PauseTiming();
      for (auto* a : agents)  // keep everyone walking: a new goal for whoever has arrived
        if (a->remaining_distance() < 1.f) a->set_destination(yard_spot(rng));
      state.ResumeTiming();
    }
  }
  // Shows whether the timed steps really moved a crowd: a count far below 60 means many agents
  // were standing at the end.
  int walking = 0;
  for (auto* a : agents) walking += eng::length(a->velocity()) > 0.1f ? 1 : 0;
  state.counters["agents"] = static_cast<double>(agents.size());
  state.counters["walking_at_end"] = walking;
  eng::log::set_min_level(eng::log::Level::Info);
}
BENCHMARK(BM_CrowdStep60AgentsOnTheYard)->Unit(benchmark::kMicrosecond);

eng::Mat4 place(const Vec3& p, float yaw) {
  // The rotation applies first, so a box turns about its own centre and is then moved to p.
  return glm::translate(eng::Mat4(1.f), p) * glm::mat4_cast(eng::euler(0, yaw, 0));
}

// 600 x 600 of rolling ground (a 41 x 41 height field: 3200 triangles) and 200 obstacles from
// crates to buildings (2400 triangles).
eng::NavBuildInput big_level() {
  eng::NavBuildInput in;
  eng::NavShape ground;
  ground.kind = eng::NavShapeKind::heightfield;
  ground.size = {600, 1, 600};
  ground.columns = 41;
  // Heights go in row by row. 41 samples a side make 40 x 40 cells of two triangles each, and the
  // ground stays between -2 and 2.
  for (int r = 0; r < 41; ++r)
    for (int c = 0; c < 41; ++c) ground.heights.push_back(2.f * std::sin(0.3f * c) * std::cos(0.25f * r));
  eng::append_shape(ground, eng::Mat4(1.f), in);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-290.f, 290.f), side(1.f, 14.f), tall(1.f, 8.f), yaw(0.f, 90.f);
  for (int i = 0; i < 200; ++i) {
    Vec3 size{side(rng), tall(rng), side(rng)};
    // Puts every base at y = -1 whatever the height: a box 5 tall is centred at 1.5 and reaches
    // from -1 to 4.
    Vec3 p{pos(rng), size.y / 2 - 1.f, pos(rng)};
    in.add_box(place(p, yaw(rng)), size, i % 5 == 0);  // every fifth one a walkable roof
  }
  return in;
}

void BM_Bake600x600With200Obstacles(benchmark::State& state) {
  eng::NavBuildInput in = big_level();
  eng::NavBakeSettings s;
  s.threads = static_cast<int>(state.range(0));
  // A plain cast, so the numbers in the Args table must follow the enumerator order.
  s.partition = static_cast<eng::NavPartition>(state.range(1));
  eng::NavBakeResult r;
  for (auto _ : state) {
    r = eng::bake_nav_mesh(in, s);
    if (!r.ok()) state.SkipWithError(r.error.c_str());
    // With UseManualTime the reported figure is the bake's own seconds, which leaves out the
    // handling of results in this loop. The counters below describe the last bake.
    state.SetIterationTime(r.seconds);
  }
  state.counters["triangles"] = static_cast<double>(in.triangle_count());
  state.counters["tiles"] = static_cast<double>(r.data.tiles.size());
  state.counters["polygons"] = r.data.polygon_count();
  state.counters["kbytes"] = static_cast<double>(r.data.to_bytes().size()) / 1024.0;
}
// Args: bake threads (0 = what the machine offers, at most 8), partition (0 watershed, 1 monotone,
// 2 layers).
BENCHMARK(BM_Bake600x600With200Obstacles)
    ->ArgNames({"threads", "partition"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_BakeTheYard(benchmark::State& state) {
  eng::AssetDb db(SNIPER_ASSET_DIR);
  eng::NavBuildInput in;
  db.load<eng::NavGeometry>("nav/test_yard")->append_to(eng::Mat4(1.f), in);
  eng::NavBakeResult r;
  for (auto _ : state) {
    r = eng::bake_nav_mesh(in, {});
    state.SetIterationTime(r.seconds);
  }
  state.counters["polygons"] = r.data.polygon_count();
}
BENCHMARK(BM_BakeTheYard)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PathAcrossThe600Level(benchmark::State& state) {
  // Baking and mesh creation happen once, before the loop, so an iteration costs one query plus
  // four random draws.
  eng::NavBakeResult r = eng::bake_nav_mesh(big_level(), {});
  auto mesh = eng::NavMesh::create(r.data);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> d(-280.f, 280.f);
  int complete = 0, asked = 0;
  for (auto _ : state) {
    eng::NavPath p = mesh->find_path({d(rng), 0, d(rng)}, {d(rng), 0, d(rng)}, {4, 10, 4});
    complete += p.complete;
    ++asked;
    benchmark::DoNotOptimize(p);
  }
  // Random end points may fall on obstacles, so this share tells how many queries yielded a
  // complete path; the test avoids dividing by zero.
  state.counters["complete_share"] = asked ? static_cast<double>(complete) / asked : 0;
}
BENCHMARK(BM_PathAcrossThe600Level)->Unit(benchmark::kMicrosecond);

}  // namespace
