// One animation step for a platoon of soldiers on the real rig and controller, spread over the
// states they spend most time in, with cross-fades under way.
#include <benchmark/benchmark.h>

#include "engine/anim/anim.h"
#include "engine/core/core.h"

namespace {

constexpr int kSoldiers = 60;
constexpr float kDt = 1.f / 60.f;

struct Platoon {
  eng::World world{SNIPER_ASSET_DIR};
  std::vector<eng::Animator*> animators;

  Platoon() {
    world.set_fixed_frame_time(kDt);
    auto rig = world.assets().load<eng::Template>("templates/soldier_rig");
    for (int i = 0; i < kSoldiers; ++i) {
      eng::Object& o = world.instantiate(*rig, eng::Vec3(float(i % 10) * 2, 0, float(i / 10) * 2), eng::kIdentity);
      eng::Animator* a = eng::Animator::find_in(o);
      // A mix: walking, running, shooting bursts and crouched firing stands.
      switch (i % 4) {
        case 0: a->set_float("mover_speed", 0.2f); break;
        case 1: a->set_bool("running", true); break;
        case 2:
          a->set_bool("attack", true);
          a->set_bool("shoot", true);
          break;
        case 3:
          a->set_bool("scared_run", false);
          a->set_bool("crouch", true);
          a->set_bool("one_frame", true);
          a->play("scared_run_state");
          break;
      }
      animators.push_back(a);
    }
    // Let them settle, then de-phase them so fades happen at different times.
    for (int i = 0; i < kSoldiers; ++i) world.run_frames(1 + i % 7, kDt);
  }
};

void BM_AnimatorStep60Soldiers(benchmark::State& state) {
  Platoon p;
  eng::AnimSystem& system = eng::AnimSystem::of(p.world);
  size_t transitions = 0;
  for (auto _ : state) {
    system.advance(kDt);
    for (eng::Animator* a : p.animators) transitions += a->is_in_transition() ? 1 : 0;
  }
  state.counters["soldiers"] = kSoldiers;
  state.counters["time_per_soldier"] =
      benchmark::Counter(double(state.iterations()) * kSoldiers, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                         benchmark::Counter::kIs1000);
  state.counters["fading_share"] = double(transitions) / (double(state.iterations()) * kSoldiers);
}
BENCHMARK(BM_AnimatorStep60Soldiers)->Unit(benchmark::kMicrosecond);

// The whole frame (world step) with only animation installed, for scale.
void BM_WorldFrame60Soldiers(benchmark::State& state) {
  Platoon p;
  for (auto _ : state) p.world.step(kDt);
}
BENCHMARK(BM_WorldFrame60Soldiers)->Unit(benchmark::kMicrosecond);

}  // namespace
