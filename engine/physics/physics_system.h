#pragma once
// The physics service of a world: owns the Bullet world, keeps bodies and colliders in step with
// their objects and reports contacts and triggers. PhysicsSystem::of(world) installs it on first
// use; components find it themselves.
//
// One physics step (the core calls on_physics_step after every component's fixed_update):
//   1. sync: lone colliders and kinematic bodies take their objects' poses (only those that moved);
//      a dynamic body whose object was moved by hand is put there
//   2. simulate: Bullet steps once by exactly the step length
//   3. write back: dynamic bodies move their objects (parents before children)
//   4. contacts: touching pairs are read from Bullet's contact manifolds, plus triggers crossed by
//      colliders moved by transform (swept); the set is compared with the last step's
//   5. callbacks: on_collision_exit / on_trigger_exit for pairs that parted, then
//      on_collision_enter / on_trigger_enter for new pairs, to every component of both objects
//      (and of the body's object when the collider sits on a child of it)
// Queries between steps see the poses of the last step; sync_transforms() brings them up to date.
//
// Components join the world lazily: a body or collider enabled now is built at the next step or
// query, so fields written right after add_component (size, radius, mass, is_kinematic...) count.
// Body fields written later are picked up at the next step; collider sizes need refresh().
//
// Collision rules (no layer matrix): dynamic bodies touch everything; triggers overlap everything
// but other triggers; lone colliders and kinematic bodies do not touch each other. Layers filter
// ray casts and overlap queries only.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/raycast.h"

class btDiscreteDynamicsWorld;
class btTypedConstraint;

namespace eng {

class Collider;
class RigidBody;
class ContactTracker;

class PhysicsSystem final : public System {
 public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  static PhysicsSystem& of(World& world);

  Vec3 gravity() const { return gravity_; }
  void set_gravity(const Vec3& g);

  // ---- queries ----
  // Nearest hit along `direction` (any length, normalised here) within max_distance.
  std::optional<RayHit> raycast(const Vec3& origin, const Vec3& direction, float max_distance = kUnlimitedRay,
                                uint32_t layer_mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  // Every collider the ray crosses (nearest hit of each), nearest first.
  std::vector<RayHit> raycast_all(const Vec3& origin, const Vec3& direction, float max_distance = kUnlimitedRay,
                                  uint32_t layer_mask = kAllLayers,
                                  QueryTriggers triggers = QueryTriggers::Ignore);
  // Objects whose colliders overlap the sphere (each object once).
  std::vector<Object*> overlap_sphere(const Vec3& centre, float radius, uint32_t layer_mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore);

  // Hands moved objects' poses to Bullet now instead of at the next step.
  void sync_transforms();

  struct Stats {
    uint64_t steps = 0;
    double step_seconds = 0;  // wall time spent in on_physics_step, callbacks included
    size_t bodies = 0;
    size_t lone_colliders = 0;
    size_t touching_pairs = 0;
    uint64_t trigger_sweeps = 0;
  };
  Stats stats() const;

  // The Bullet world, for benchmarks and for the rare job the engine does not wrap.
  btDiscreteDynamicsWorld& bullet_world();

  void on_physics_step(World& world, float step) override;

  // ---- for the module's components ----
  // Enabled components wait here until the next step or query builds them.
  void queue(Collider& c);
  void queue(RigidBody& b);
  void withdraw(Collider& c);
  void withdraw(RigidBody& b);
  void flush_pending();
  // Rebuilds a collider's shape in place, keeping its contact pairs.
  void refresh_collider(Collider& c);
  // Takes the body out and puts it back after its shape or motion type changed.
  void reinsert_body(RigidBody& b);
  // Samples a body's object pose now (a ragdoll about to go limp wants the latest motion).
  void sync_body(RigidBody& b);
  // Constraints between two bodies: in the world whenever both bodies are.
  void add_joint(btTypedConstraint& joint, RigidBody& a, RigidBody& b);
  void remove_joint(btTypedConstraint& joint);
  void forget_joints_of(RigidBody& b);

 private:
  struct Bullet;
  struct Joint {
    btTypedConstraint* constraint;
    RigidBody* a;
    RigidBody* b;
    bool in_world;
  };

  void register_collider(Collider& c);
  void unregister_collider(Collider& c);
  void register_body(RigidBody& b);
  void unregister_body(RigidBody& b);
  RigidBody* owner_for(const Collider& c) const;
  void home(Collider& c);
  void unhome(Collider& c);
  void make_lone(Collider& c);
  void drop_lone(Collider& c);
  void attach(Collider& c, RigidBody& b);
  void detach(Collider& c);
  void add_to_world(RigidBody& b);
  void remove_from_world(RigidBody& b);
  void rehome_waiting();
  void sync_lone(Collider& c);
  void sync_dynamic(RigidBody& b);
  void write_back();
  double frame_stamp() const;

  World& world_;
  std::unique_ptr<Bullet> bt_;
  std::unique_ptr<ContactTracker> contacts_;
  Vec3 gravity_{0.f, -9.81f, 0.f};
  std::vector<RigidBody*> bodies_;
  std::vector<Collider*> lone_;
  std::vector<Ref<Collider>> waiting_;
  std::vector<Ref<Collider>> pending_colliders_;
  std::vector<Ref<RigidBody>> pending_bodies_;
  std::vector<Joint> joints_;
  size_t trigger_count_ = 0;
  uint64_t next_collider_id_ = 1;
  Stats stats_;
};

}  // namespace eng
