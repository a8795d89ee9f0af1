#pragma once
// A world with physics for the tests, helpers that build the usual objects, and a component that
// writes down every physics callback it receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace physics_test {

// Records contact and trigger callbacks as "collision_enter:other", "trigger_exit:other", ...
class Events : public eng::Component {
  ENGINE_COMPONENT(Events)
 public:
  struct Entry {
    std::string what;
    std::string other;
    eng::Collision collision;
  };
  std::vector<Entry> entries;

  void on_collision_enter(const eng::Collision& c) override { add("collision_enter", c); }
  void on_collision_exit(const eng::Collision& c) override { add("collision_exit", c); }
  void on_trigger_enter(eng::Object& other) override { entries.push_back({"trigger_enter", other.name(), {}}); }
  void on_trigger_exit(eng::Object& other) override { entries.push_back({"trigger_exit", other.name(), {}}); }

  int count(const std::string& what, const std::string& other) const;
  int count(const std::string& what) const;
  const Entry* first(const std::string& what) const;

 private:
  void add(const char* what, const eng::Collision& c) {
    entries.push_back({what, c.other ? c.other->name() : std::string("<gone>"), c});
  }
};

// Runs a function once from inside a frame (update phase), where deferred rules apply.
class InFrame : public eng::Component {
  ENGINE_COMPONENT(InFrame)
 public:
  std::function<void()> once;
  void update() override {
    if (!once) return;
    auto f = std::move(once);
    once = nullptr;
    f();
  }
};

// Moves its object by a fixed velocity every frame, by transform only.
class Mover : public eng::Component {
  ENGINE_COMPONENT(Mover)
 public:
  eng::Vec3 velocity{0.f};
  void update() override { object().translate(velocity * eng::Time::delta_time(), eng::Space::World); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : w(SNIPER_ASSET_DIR) {
    w.set_fixed_frame_time(0.02f);
    eng::Random::seed(1);
  }

  eng::PhysicsSystem& physics() { return eng::PhysicsSystem::of(w); }

  eng::Object& box(const std::string& name, const eng::Vec3& position, const eng::Vec3& size = eng::Vec3(1.f),
                   int layer = 0) {
    eng::Object& o = w.create(name);
    o.set_position(position);
    o.set_layer(layer);
    o.add_component<eng::BoxCollider>()->size = size;
    return o;
  }
  eng::Object& sphere(const std::string& name, const eng::Vec3& position, float radius, bool trigger = false) {
    eng::Object& o = w.create(name);
    o.set_position(position);
    auto* s = o.add_component<eng::SphereCollider>();
    s->radius = radius;
    s->is_trigger = trigger;
    s->refresh();
    return o;
  }
  // A large slab whose top face is at y = 0.
  eng::Object& ground() { return box("ground", {0.f, -0.5f, 0.f}, {200.f, 1.f, 200.f}); }
  eng::RigidBody& body(eng::Object& o, bool kinematic = false) {
    auto* b = o.add_component<eng::RigidBody>();
    b->set_kinematic(kinematic);
    return *b;
  }
  std::string hit_name(const eng::Vec3& origin, const eng::Vec3& dir, float max = 100.f,
                       uint32_t mask = eng::kAllLayers) {
    auto hit = physics().raycast(origin, dir, max, mask);
    return hit ? hit->collider_object->name() : std::string("none");
  }

  eng::World w;
};

}  // namespace physics_test
