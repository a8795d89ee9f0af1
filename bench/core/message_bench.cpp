// A named message against the direct virtual call it stands in for.
#include <benchmark/benchmark.h>

#include "bench/core/bench_parts.h"

namespace core_bench {
namespace {

void BM_DirectVirtualCall(benchmark::State& state) {
  eng::World w(SNIPER_ASSET_DIR);
  Target* t = w.create("target").add_component<Target>();
  Damageable* d = t;
  for (auto _ : state) {
    benchmark::DoNotOptimize(d);  // keep the call virtual
    d->damage_is(1.f);
  }
  benchmark::DoNotOptimize(t->health);
}
BENCHMARK(BM_DirectVirtualCall);

void BM_NamedMessage(benchmark::State& state) {
  eng::World w(SNIPER_ASSET_DIR);
  eng::Object& o = w.create("target");
  Target* t = o.add_component<Target>();
  const eng::Value amount = eng::arg(1.f);
  for (auto _ : state) o.send_message("damage_is", amount);
  benchmark::DoNotOptimize(t->health);
}
BENCHMARK(BM_NamedMessage);

// The receiver among others that do not answer, and an integer argument converted on the way.
void BM_NamedMessageAmongEightComponents(benchmark::State& state) {
  eng::World w(SNIPER_ASSET_DIR);
  eng::Object& o = w.create("target");
  for (int i = 0; i < 7; ++i) o.add_component<Crate>();
  Target* t = o.add_component<Target>();
  const eng::Value amount = eng::arg(1);
  for (auto _ : state) o.send_message("damage_is", amount);
  benchmark::DoNotOptimize(t->health);
}
BENCHMARK(BM_NamedMessageAmongEightComponents);

void BM_NamedMessageUpwardsThreeLevels(benchmark::State& state) {
  eng::World w(SNIPER_ASSET_DIR);
  eng::Object& root = w.create("root");
  Target* t = root.add_component<Target>();
  eng::Object& leaf = w.create("leaf", &w.create("mid", &root));
  const eng::Value amount = eng::arg(1.f);
  for (auto _ : state) leaf.send_message_upwards("damage_is", amount);
  benchmark::DoNotOptimize(t->health);
}
BENCHMARK(BM_NamedMessageUpwardsThreeLevels);

}  // namespace
}  // namespace core_bench
