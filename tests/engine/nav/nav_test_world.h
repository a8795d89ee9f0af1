#pragma once
// A small world for navigation tests: level geometry as NavSurface markers, agents, and a clock
// that runs frame by frame until something holds.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/core.h"
#include "engine/nav/nav.h"

namespace navtest {

using eng::Vec3;

// Footprint of a box on the ground, for "did the agent walk through it" checks.
struct Footprint {
  float x0, z0, x1, z1;
  bool contains(const Vec3& p) const { return p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1; }
};

class NavWorld : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;
  eng::World w{SNIPER_ASSET_DIR};
  eng::NavSystem& nav = eng::NavSystem::of(w);

  void SetUp() override {
    w.set_fixed_frame_time(kDt);
    eng::Random::seed(1);
  }

  eng::Object& surface(const std::string& name, const std::string& kind, const Vec3& position, const Vec3& size,
                       bool walkable = true) {
    eng::Object& o = w.create(name);
    o.set_position(position);
    auto* s = o.add_component<eng::NavSurface>();
    s->kind = kind;
    s->size = size;
    s->walkable = walkable;
    return o;
  }
  // A 30 x 30 floor.
  void ground() { surface("ground", "plane", {0, 0, 0}, {30, 0, 30}); }
  // A wall 1 thick, 3 tall, `length` long along z, centred at (x, z); returns its footprint.
  Footprint wall(float x, float z, float length) {
    surface("wall", "box", {x, 1.5f, z}, {1, 3, length}, false);
    return {x - 0.5f, z - length / 2, x + 0.5f, z + length / 2};
  }
  void bake() { ASSERT_TRUE(nav.bake_now()) << nav.last_error(); }

  eng::NavMeshAgent& agent(const Vec3& at, const std::string& name = "agent") {
    eng::Object& o = w.create(name);
    o.set_position(at);
    return *o.add_component<eng::NavMeshAgent>();
  }

  // Runs frames until `done` holds (checked after each frame); returns the frames run, or -1.
  int run_until(const std::function<bool()>& done, int max_frames, const std::function<void()>& each = {}) {
    for (int i = 1; i <= max_frames; ++i) {
      w.step(kDt);
      if (each) each();
      if (done()) return i;
    }
    return -1;
  }
  static bool at_rest(const eng::NavMeshAgent& a) {
    return !a.path_pending() && a.has_path() && a.remaining_distance() <= a.stopping_distance + 0.05f &&
           eng::length(a.velocity()) == 0.f;
  }
};

}  // namespace navtest
