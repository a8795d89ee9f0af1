// The whole-frame reference workload: one command, headless and seeded, printing ONE JSON line.
//
//   reference_workload [--rays] [--messages] [--seed N]
//
// Always: 120 warm-up frames, then 3,600 measured frames at 60 frames and 50 physics steps per
// simulated second, with the per-frame CPU time of the whole frame and of the physics step (mean,
// median, p95, p99) and the bullets alive on average. --rays adds 1,000,000 ray casts of 1,500 units
// in random directions from the eye; --messages adds 1,000,000 named messages against as many
// direct virtual calls.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "bench/reference/actors.h"
#include "bench/reference/level.h"
#include "engine/physics/physics.h"

namespace {

constexpr int kWarmupFrames = 120;
constexpr int kMeasuredFrames = 3600;
constexpr float kFrame = 1.f / 60.f;
constexpr int kRays = 1'000'000;
constexpr int kMessages = 1'000'000;

// Reads the CPU time of the calling thread alone, so time spent waiting, or working on other
// threads, is not in the figures.
double cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Brackets the physics system's step with CPU clock readings: one installed before it, one after
// (systems run in the order they were added).
class StepClock final : public eng::System {
 public:
  // Both clocks refer to the same mark and total: the starting one overwrites mark, the other adds
  // the time since then to total. Total therefore grows over the whole run, and callers take
  // differences.
  StepClock(bool start, double& mark, double& total) : start_(start), mark_(mark), total_(total) {}
  void on_physics_step(eng::World&, float) override {
    if (start_) mark_ = cpu_seconds();
    else total_ += cpu_seconds() - mark_;
  }

 private:
  bool start_;
  double& mark_;
  double& total_;
};

struct Summary {
  double mean, median, p95, p99;
};

// Takes a copy, so sorting leaves the caller's samples in frame order. The list must not be empty,
// as both the mean and the index clamp depend on its size.
Summary summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  // The index is q times the count, cut to a whole number and capped at the last element. For
  // 3,600 samples the median is element 1800, the upper of the two middle ones.
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))]; };
  double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  return {mean, at(0.5), at(0.95), at(0.99)};
}

std::string json(const Summary& s) {
  char buf[160];
  std::snprintf(buf, sizeof buf, R"({"mean":%.4f,"median":%.4f,"p95":%.4f,"p99":%.4f})", s.mean, s.median, s.p95,
                s.p99);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  bool rays = false, messages = false;
  uint64_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--rays")) rays = true;
    else if (!std::strcmp(argv[i], "--messages")) messages = true;
    else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else {
      // A --seed with no number after it also ends up here, because its branch requires a
      // following argument.
      std::fprintf(stderr, "usage: %s [--rays] [--messages] [--seed N]\n", argv[0]);
      return 2;
    }
  }
  eng::log::set_min_level(eng::log::Level::Warning);

  reference::Tally tally;
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(kFrame);
  double mark = 0, physics_total = 0;
  w.add_system<StepClock>(true, mark, physics_total);
  // This call has to stay between the two add_system calls. With the physics system ahead of or
  // behind both clocks, the span they measure would leave out its step.
  eng::PhysicsSystem& physics = eng::PhysicsSystem::of(w);
  w.add_system<StepClock>(false, mark, physics_total);

  reference::Level level = reference::build_level(w, seed);
  reference::populate(w, level, tally);

  w.run_frames(kWarmupFrames, kFrame);
  std::vector<double> frame_ms, physics_ms;
  frame_ms.reserve(kMeasuredFrames);
  physics_ms.reserve(kMeasuredFrames);
  double bullets_sum = 0;
  // These counters run from the start of the program, so their values after warm-up are kept and
  // subtracted in the report.
  uint64_t steps_before = physics.stats().steps;
  long fired_before = tally.bullets_fired, volume_before = tally.bullets_into_player_volume;
  long rays_before = tally.ray_hits, heads_before = tally.head_hits;
  for (int f = 0; f < kMeasuredFrames; ++f) {
    // The growth of physics_total over one step is this frame's physics time. With 50 physics
    // steps to 60 frames, some frames run no step and record about zero, which pulls the physics
    // mean and median below the cost of a single step.
    double p0 = physics_total;
    double t0 = cpu_seconds();
    w.step(kFrame);
    double t1 = cpu_seconds();
    frame_ms.push_back((t1 - t0) * 1e3);
    physics_ms.push_back((physics_total - p0) * 1e3);
    bullets_sum += tally.bullets_alive;
  }
  double frame_total = std::accumulate(frame_ms.begin(), frame_ms.end(), 0.0);
  double physics_sum = std::accumulate(physics_ms.begin(), physics_ms.end(), 0.0);

  std::string out = "{\"workload\":\"reference\",\"seed\":" + std::to_string(seed) +
                    ",\"frames\":" + std::to_string(kMeasuredFrames) +
                    ",\"warmup_frames\":" + std::to_string(kWarmupFrames) +
                    ",\"physics_steps\":" + std::to_string(physics.stats().steps - steps_before) +
                    ",\"frame_cpu_ms\":" + json(summarise(frame_ms)) +
                    ",\"physics_cpu_ms\":" + json(summarise(physics_ms));
  char buf[512];
  // The share is total physics time over total frame time, so long frames weigh more than they
  // would in an average of per-frame ratios.
  std::snprintf(buf, sizeof buf,
                ",\"physics_share\":%.4f,\"bullets_alive_mean\":%.2f,\"bullets_fired\":%ld,"
                "\"bullets_into_player_volume\":%ld,\"aim_ray_hits\":%ld,\"aim_head_hits\":%ld,"
                "\"static_colliders\":%zu,\"bodies\":%zu",
                physics_sum / frame_total, bullets_sum / kMeasuredFrames, tally.bullets_fired - fired_before,
                tally.bullets_into_player_volume - volume_before, tally.ray_hits - rays_before,
                tally.head_hits - heads_before, physics.stats().lone_colliders, physics.stats().bodies);
  out += buf;

  if (rays) {
    // The directions are drawn before the clock starts, so the cost of the random generator stays
    // out of the time per cast.
    std::vector<eng::Vec3> dirs(kRays);
    for (auto& d : dirs) d = eng::Random::on_unit_sphere();
    // Brings the colliders up to date with the objects moved in the last frame before the casts
    // are timed.
    physics.sync_transforms();
    long hits = 0;
    double t0 = cpu_seconds();
    for (const auto& d : dirs) hits += physics.raycast(reference::kEye, d, 1500.f).has_value();
    double t1 = cpu_seconds();
    // Seconds times 1e9 over the count gives nanoseconds per cast: 0.5 s for 1,000,000 casts is
    // 500 ns.
    std::snprintf(buf, sizeof buf, ",\"rays\":{\"casts\":%d,\"length\":1500,\"ns_per_cast\":%.1f,\"hit_share\":%.4f}",
                  kRays, (t1 - t0) * 1e9 / kRays, static_cast<double>(hits) / kRays);
    out += buf;
  }

  if (messages) {
    std::vector<eng::Object*> soldiers = w.find_all_with_tag("enemy_soldier");
    std::vector<reference::Damageable*> targets;
    // Each tagged object needs a patrol_soldier component, since the pointers are used below
    // without a check.
    for (eng::Object* o : soldiers) targets.push_back(o->get_component<reference::patrol_soldier>());
    size_t n = soldiers.size();
    double t0 = cpu_seconds();
    // Both loops visit the soldiers in the same round-robin order with the same amount, and
    // take_damage forwards to damage_is, so the difference between them is the cost of finding the
    // method by name. The modulo needs at least one soldier.
    for (int i = 0; i < kMessages; ++i) soldiers[static_cast<size_t>(i) % n]->send_message("damage_is", eng::arg(10.f));
    double t1 = cpu_seconds();
    for (int i = 0; i < kMessages; ++i) targets[static_cast<size_t>(i) % n]->take_damage(10.f);
    double t2 = cpu_seconds();
    float health = 0;
    for (auto* t : targets) health += static_cast<reference::patrol_soldier*>(t)->health;  // keep the calls live
    std::snprintf(buf, sizeof buf,
                  ",\"messages\":{\"count\":%d,\"named_ns_per_call\":%.1f,\"virtual_ns_per_call\":%.2f,"
                  "\"health_check\":%.0f}",
                  kMessages, (t1 - t0) * 1e9 / kMessages, (t2 - t1) * 1e9 / kMessages, health);
    out += buf;
  }
  out += "}";
  std::puts(out.c_str());
  return 0;
}
