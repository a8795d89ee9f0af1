// Loading a scene of 5,000 objects, generated here into a temporary asset folder: 1,000 roots of
// five objects each, every root with a component of five fields (one a reference to the next
// root's first child), every child with a component of its own, and some tags.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "bench/core/bench_parts.h"

namespace core_bench {
namespace {

constexpr int kRoots = 1000;
constexpr int kChildrenPerRoot = 4;
constexpr int kObjects = kRoots * (1 + kChildrenPerRoot);

eng::Json big_scene() {
  eng::Json objects = eng::Json::array();
  for (int i = 0; i < kRoots; ++i) {
    eng::Json children = eng::Json::array();
    for (int k = 0; k < kChildrenPerRoot; ++k)
      children.push_back({{"name", "part_" + std::to_string(k)},
                          {"position", {0, k, 0.5}},
                          {"components", {{{"type", "Target"}, {"health", 10 * k}}}}});
    eng::Json root = {{"name", "crate_" + std::to_string(i)},
                      {"position", {i % 50, 0, i / 50}},
                      {"rotation", {0, i % 360, 0}},
                      {"components",
                       {{{"type", "Crate"},
                         {"count", i},
                         {"mass", 2.5},
                         {"label", "crate number " + std::to_string(i)},
                         {"offset", {1, 2, 3}},
                         {"next", "crate_" + std::to_string((i + 1) % kRoots) + "/part_0"}}}},
                      {"children", children}};
    if (i % 10 == 0) root["tag"] = "enemy_soldier";
    objects.push_back(root);
  }
  return {{"objects", objects}};
}

// The generated asset folder, made once and removed at exit.
class BigSceneAssets {
 public:
  BigSceneAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "core_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    std::filesystem::create_directories(root_ / "scenes");
    std::ofstream(root_ / "scenes/big.json") << big_scene().dump();
    std::ofstream(root_ / "scenes/empty.json") << R"({"objects": []})";
  }
  ~BigSceneAssets() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }
  uintmax_t scene_bytes() const { return std::filesystem::file_size(root_ / "scenes/big.json"); }

 private:
  std::filesystem::path root_;
};

const BigSceneAssets& assets() {
  static BigSceneAssets a;
  return a;
}

// Read, parse, check and build, then the switch (old scene out, creation and enable of the new).
void BM_LoadScene5000Objects(benchmark::State& state) {
  eng::log::set_min_level(eng::log::Level::Warning);
  eng::World w(assets().root());
  for (auto _ : state) {
    state.PauseTiming();
    w.load_scene("empty");
    w.assets().clear_cache();
    state.ResumeTiming();
    w.load_scene("big");
  }
  if (w.object_count() != kObjects) state.SkipWithError("the scene did not load whole");
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.SetLabel(std::to_string(assets().scene_bytes() / 1024) + " KiB of JSON");
}
BENCHMARK(BM_LoadScene5000Objects)->Unit(benchmark::kMillisecond);

// The same with the parsed document already cached (a reload): checking and building only.
void BM_LoadScene5000ObjectsParsed(benchmark::State& state) {
  eng::log::set_min_level(eng::log::Level::Warning);
  eng::World w(assets().root());
  w.load_scene("big");
  for (auto _ : state) {
    state.PauseTiming();
    w.load_scene("empty");
    state.ResumeTiming();
    w.load_scene("big");
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_LoadScene5000ObjectsParsed)->Unit(benchmark::kMillisecond);

// Taking the 5,000 objects down again (on_disable and on_destroy for each).
void BM_UnloadScene5000Objects(benchmark::State& state) {
  eng::log::set_min_level(eng::log::Level::Warning);
  eng::World w(assets().root());
  for (auto _ : state) {
    state.PauseTiming();
    w.load_scene("big");
    state.ResumeTiming();
    w.load_scene("empty");
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_UnloadScene5000Objects)->Unit(benchmark::kMillisecond);

// One frame of the loaded scene (5,000 components started, no work of their own).
void BM_FrameOf5000Objects(benchmark::State& state) {
  eng::log::set_min_level(eng::log::Level::Warning);
  eng::World w(assets().root());
  w.set_fixed_frame_time(0.02f);
  w.load_scene("big");
  w.step(0);
  for (auto _ : state) w.step(0);
}
BENCHMARK(BM_FrameOf5000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace core_bench
