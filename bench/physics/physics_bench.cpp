// Physics benchmarks, printed by Google Benchmark:
//   - ray casts per second against the reference level (2,000 boxes on a ground slab), through
//     PhysicsSystem::raycast and through Bullet's own btCollisionWorld::rayTest on the same world,
//     for rays in random directions from the eye and for aiming rays (within 3 degrees of level);
//   - one physics step with 60 animated soldiers (11 kinematic bones each) and 10 ragdolls.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/reference/level.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/humanoid_rig.h"

namespace {

using eng::Vec3;

constexpr int kRaySet = 4096;

// The level, built once, with a fixed set of rays from the eye in random directions.
struct RayLevel {
  RayLevel() : world(SNIPER_ASSET_DIR) {
    reference::build_level(world, 7);
    eng::PhysicsSystem::of(world).sync_transforms();
    for (int i = 0; i < kRaySet; ++i) {
      random_dirs.push_back(eng::Random::on_unit_sphere());
      aim_dirs.push_back(eng::euler(eng::Random::range(-3.f, 3.f), eng::Random::range(0.f, 360.f), 0.f) * eng::kForward);
    }
  }
  const std::vector<Vec3>& dirs(int64_t set) const { return set == 0 ? random_dirs : aim_dirs; }
  eng::World world;
  std::vector<Vec3> random_dirs, aim_dirs;
};

RayLevel& ray_level() {
  static RayLevel level;
  return level;
}

void BM_Raycast_Engine(benchmark::State& state) {
  RayLevel& level = ray_level();
  auto& physics = eng::PhysicsSystem::of(level.world);
  float length = static_cast<float>(state.range(0));
  const std::vector<Vec3>& dirs = level.dirs(state.range(1));
  size_t i = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    auto hit = physics.raycast(reference::kEye, dirs[i++ % kRaySet], length);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast_Engine)->ArgNames({"length", "aim"})->ArgsProduct({{1500, 100}, {0, 1}});

void BM_Raycast_BulletDirect(benchmark::State& state) {
  RayLevel& level = ray_level();
  btCollisionWorld& bw = eng::PhysicsSystem::of(level.world).bullet_world();
  float length = static_cast<float>(state.range(0));
  btVector3 from(reference::kEye.x, reference::kEye.y, reference::kEye.z);
  const std::vector<Vec3>& dirs = level.dirs(state.range(1));
  size_t i = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    const Vec3& d = dirs[i++ % kRaySet];
    btVector3 to = from + btVector3(d.x, d.y, d.z) * length;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    bw.rayTest(from, to, cb);
    hits += cb.hasHit();
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast_BulletDirect)->ArgNames({"length", "aim"})->ArgsProduct({{1500, 100}, {0, 1}});

// 60 soldiers walking in place with swinging limbs, 10 more dropping as ragdolls that are stood
// up again every two seconds so they are mostly falling, not asleep.
struct Battlefield {
  Battlefield() : world(SNIPER_ASSET_DIR) {
    world.set_fixed_frame_time(0.02f);
    eng::Object& ground = world.create("ground");
    ground.set_position({0, -1, 0});
    ground.add_component<eng::BoxCollider>()->size = {400, 2, 400};
    for (int i = 0; i < 70; ++i) {
      Vec3 at(static_cast<float>(i % 10) * 4.f - 18.f, 0.f, static_cast<float>(i / 10) * 4.f - 12.f);
      characters.push_back(rig::build(world, at));
    }
    eng::PhysicsSystem::of(world).sync_transforms();
    stand_up_ragdolls();
  }
  void stand_up_ragdolls() {
    for (size_t i = 60; i < characters.size(); ++i) {
      rig::Character& c = characters[i];
      c.ragdoll->go_kinematic();
      for (size_t b = 0; b < c.bones.size(); ++b) {
        c.bones[b]->set_local_position(rig::bones()[b].local);
        c.bones[b]->set_local_rotation(eng::kIdentity);
      }
      eng::PhysicsSystem::of(world).sync_transforms();
      rig::animate(c, t);
      c.ragdoll->go_limp();
    }
  }
  void animate() {
    t += 0.02f;
    for (size_t i = 0; i < 60; ++i) rig::animate(characters[i], t + static_cast<float>(i) * 0.1f);
  }
  eng::World world;
  std::vector<rig::Character> characters;
  float t = 0;
};

void BM_PhysicsStep_60Soldiers_10Ragdolls(benchmark::State& state) {
  Battlefield field;
  auto& physics = eng::PhysicsSystem::of(field.world);
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    field.animate();
    if (++step % 100 == 0) field.stand_up_ragdolls();
    state.ResumeTiming();
    physics.on_physics_step(field.world, 0.02f);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["bodies"] = static_cast<double>(physics.stats().bodies);
  state.counters["pairs"] = static_cast<double>(physics.stats().touching_pairs);
}
BENCHMARK(BM_PhysicsStep_60Soldiers_10Ragdolls)->Unit(benchmark::kMicrosecond);

// Collects the ray results so the comparison can be printed in one line at the end.
class Reporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      auto it = r.counters.find("items_per_second");
      if (it != r.counters.end()) rates.emplace_back(r.benchmark_name(), it->second.value);
    }
  }
  std::vector<std::pair<std::string, double>> rates;
};

}  // namespace

int main(int argc, char** argv) {
  eng::log::set_min_level(eng::log::Level::Warning);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto rate = [&](const std::string& name) {
    for (auto& [n, v] : reporter.rates)
      if (n == name) return v;
    return 0.0;
  };
  for (const char* args : {"length:1500/aim:0", "length:100/aim:0", "length:1500/aim:1", "length:100/aim:1"}) {
    double engine = rate(std::string("BM_Raycast_Engine/") + args);
    double direct = rate(std::string("BM_Raycast_BulletDirect/") + args);
    if (engine > 0 && direct > 0)
      std::printf("rays %-18s engine %8.0f/s   Bullet rayTest %8.0f/s   engine/Bullet %.2f\n", args, engine, direct,
                  engine / direct);
  }
  benchmark::Shutdown();
  return 0;
}
