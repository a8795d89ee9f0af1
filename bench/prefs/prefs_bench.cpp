// Cost of the settings store's reads (made every frame) and writes (made on game events), on a real
// file. The file goes in $PREFS_BENCH_DIR, else the system temp folder: put it on the storage you
// want measured, since a write's cost is the file system's.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/prefs_store.h"

namespace {

namespace fs = std::filesystem;

// A store file seeded like a player's, with the game's key count (~60) plus per-weapon keys.
class BenchStore {
 public:
  explicit BenchStore(eng::PrefsDurability durability) {
    const char* chosen = std::getenv("PREFS_BENCH_DIR");
    dir_ = (chosen ? fs::path(chosen) : fs::temp_directory_path()) / ("prefs-bench-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    store_ = eng::PrefsStore::open(dir_ / "prefs.db", durability);
    store_->set_int("total_coins", 10);
    store_->set_float("sen_value", 0.5f);
    store_->set_string("which_country", "Pakistan");
    for (int w = 1; w <= 20; ++w)
      for (const char* part : {"_clipsize", "_damage", "_stability"}) store_->set_int(eng::key("weapon_", w, part), 1);
  }
  ~BenchStore() {
    store_.reset();
    fs::remove_all(dir_);
  }
  eng::PrefsStore& operator*() { return *store_; }

 private:
  fs::path dir_;
  std::unique_ptr<eng::PrefsStore> store_;
};

void BM_GetInt(benchmark::State& state) {
  BenchStore store(eng::PrefsDurability::survive_process_kill);
  for (auto _ : state) benchmark::DoNotOptimize((*store).get_int("total_coins"));
}
BENCHMARK(BM_GetInt);

void BM_GetIntAbsent(benchmark::State& state) {
  BenchStore store(eng::PrefsDurability::survive_process_kill);
  for (auto _ : state) benchmark::DoNotOptimize((*store).get_int("test_weapon_no", 1));
}
BENCHMARK(BM_GetIntAbsent);

void BM_GetFloat(benchmark::State& state) {
  BenchStore store(eng::PrefsDurability::survive_process_kill);
  for (auto _ : state) benchmark::DoNotOptimize((*store).get_float("sen_value"));
}
BENCHMARK(BM_GetFloat);

void BM_GetString(benchmark::State& state) {
  BenchStore store(eng::PrefsDurability::survive_process_kill);
  for (auto _ : state) benchmark::DoNotOptimize((*store).get_string("which_country"));
}
BENCHMARK(BM_GetString);

// A read the way game code makes one for a weapon: build the key, then look it up.
void BM_GetIntBuiltKey(benchmark::State& state) {
  BenchStore store(eng::PrefsDurability::survive_process_kill);
  for (auto _ : state) benchmark::DoNotOptimize((*store).get_int(eng::key("weapon_", 12, "_stability")));
}
BENCHMARK(BM_GetIntBuiltKey);

// Each iteration writes a new value, so every one is a real commit.
void BM_SetInt(benchmark::State& state) {
  BenchStore store(static_cast<eng::PrefsDurability>(state.range(0)));
  int coins = 0;
  for (auto _ : state) (*store).set_int("total_coins", ++coins);
  state.SetLabel(state.range(0) == 0 ? "survive_process_kill" : "survive_power_loss");
}
BENCHMARK(BM_SetInt)->Arg(0)->Arg(1);

// A level's reward: four related keys, as four commits (range 0) or one group (range 1).
void BM_RewardWrites(benchmark::State& state) {
  BenchStore store(eng::PrefsDurability::survive_process_kill);
  eng::PrefsStore& p = *store;
  int n = 0;
  const auto reward = [&p, &n] {
    ++n;
    p.set_int("levels_unlocked", n);
    p.set_int("total_coins", 10 + n);
    p.set_int("air_strike_count", 3 + n);
    p.set_float("level_end_total_fps", static_cast<float>(n));
  };
  for (auto _ : state) {
    if (state.range(0) == 1)
      p.write_group(reward);
    else
      reward();
  }
  state.SetLabel(state.range(0) == 1 ? "one group" : "four commits");
}
BENCHMARK(BM_RewardWrites)->Arg(0)->Arg(1);

void BM_SetFloatUnchanged(benchmark::State& state) {
  BenchStore store(eng::PrefsDurability::survive_process_kill);
  for (auto _ : state) (*store).set_float("sen_value", 0.5f);  // a slider held still: nothing to commit
}
BENCHMARK(BM_SetFloatUnchanged);

void BM_SetIntInMemory(benchmark::State& state) {
  auto store = eng::PrefsStore::open_in_memory();
  int coins = 0;
  for (auto _ : state) store->set_int("total_coins", ++coins);
}
BENCHMARK(BM_SetIntInMemory);

// Start-up cost: open a store of `range` keys and load it into memory.
void BM_Open(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("prefs-bench-open-" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    auto store = eng::PrefsStore::open(dir / "prefs.db");
    for (int i = 0; i < state.range(0); ++i) store->set_int(eng::key("key_", i), i);
  }
  for (auto _ : state) benchmark::DoNotOptimize(eng::PrefsStore::open(dir / "prefs.db"));
  fs::remove_all(dir);
}
BENCHMARK(BM_Open)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
