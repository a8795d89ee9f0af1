#pragma once
// Contact and trigger pairs. After each step the touching pairs are collected (from Bullet's
// contact manifolds, plus triggers crossed by swept movers), compared with the previous step's
// pairs, and the differences delivered as enter and exit callbacks. Internal to the physics module.
//
// A pair begins when the shapes really touch (penetration, or closer than a millimetre) and lasts
// while Bullet keeps contact points for it, so a box resting on the ground does not flicker
// between touching and not. A collider that leaves the world (disabled, deactivated, destroyed)
// takes its pairs with it without exit reports.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

class btCollisionDispatcher;

namespace eng {

class Collider;

class ContactTracker {
 public:
  // Every manifold with points becomes a candidate pair.
  void gather(btCollisionDispatcher& dispatcher);
  // A pair known to overlap this step (a sweep crossed a trigger).
  void add_overlap(Collider& a, Collider& b, const Vec3& point);
  // Compares with the last step and runs the callbacks. Callbacks may create, move, switch off
  // and destroy objects; the tracker holds handles and checks them before each delivery.
  void finish();
  // Drops every pair of a collider that left the world.
  void forget(const Collider& c);
  size_t pair_count() const { return previous_.size(); }

 private:
  struct Touch {
    uint64_t id_a = 0, id_b = 0;  // id_a < id_b
    Collider* a = nullptr;
    Collider* b = nullptr;
    Vec3 point{0.f};
    Vec3 normal{0.f, 1.f, 0.f};  // from b towards a
    bool touching = false;        // begun-worthy this step (not just kept points)
    bool trigger = false;
  };
  struct Event;

  void add(Collider& a, Collider& b, const Vec3& point, const Vec3& normal_towards_a, bool touching);
  static void deliver(const Event& e, bool side_a);

  std::vector<Touch> current_;
  std::vector<Touch> previous_;
};

}  // namespace eng
