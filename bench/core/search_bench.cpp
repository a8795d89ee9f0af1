// Tag searches among 5,000 objects: 50 soldiers spread through the list, one player made last.
#include <benchmark/benchmark.h>

#include "bench/core/bench_parts.h"

namespace core_bench {
namespace {

constexpr int kObjects = 5000;

struct Crowd {
  eng::World w{SNIPER_ASSET_DIR};
  Crowd() {
    // Stops one short so that the player made afterwards brings the total to 5,000.
    for (int i = 0; i < kObjects - 1; ++i) {
      eng::Object& o = w.create("o" + std::to_string(i));
      // Matches 50, 150 and so on to 4950, which is 50 objects. Tested before the prop rule, so
      // 350, also a multiple of 7, is a soldier.
      if (i % 100 == 50) o.set_tag("enemy_soldier");
      else if (i % 7 == 0) o.set_tag("prop");
      // Every tenth object from 0 to 4990 gets one, 500 in all.
      if (i % 10 == 0) o.add_component<Crate>();
    }
    w.create("Player").set_tag("Player");
  }
};

void BM_FindWithTagAmong5000(benchmark::State& state) {
  // Built before the timed loop, so creating the objects is not measured.
  Crowd c;
  for (auto _ : state) benchmark::DoNotOptimize(c.w.find_with_tag("Player"));
  state.SetLabel("the one tagged object, created last");
}
BENCHMARK(BM_FindWithTagAmong5000);

void BM_FindAllWithTagAmong5000(benchmark::State& state) {
  Crowd c;
  for (auto _ : state) benchmark::DoNotOptimize(c.w.find_all_with_tag("enemy_soldier"));
  state.SetLabel("50 of 5000");
}
BENCHMARK(BM_FindAllWithTagAmong5000);

void BM_FindWithTagNoMatchAmong5000(benchmark::State& state) {
  Crowd c;
  // Times a search that has no matching object to find.
  for (auto _ : state) benchmark::DoNotOptimize(c.w.find_with_tag("no_such_tag"));
}
BENCHMARK(BM_FindWithTagNoMatchAmong5000);

void BM_FindObjectsOfTypeAmong5000(benchmark::State& state) {
  Crowd c;
  for (auto _ : state) benchmark::DoNotOptimize(c.w.find_objects_of_type<Crate>());
  state.SetLabel("500 of 5000, for comparison");
}
BENCHMARK(BM_FindObjectsOfTypeAmong5000);

}  // namespace
}  // namespace core_bench
