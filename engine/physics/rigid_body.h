#pragma once
// A physics body. Dynamic bodies are moved by the simulation and move their objects at each
// physics step; kinematic bodies follow their objects (the game or the animation moves them) and
// push dynamic ones out of the way. The body's shape is the compound of its colliders: those on
// its object and on descendants that have no body of their own.
//
// A kinematic body remembers how fast its object moved, so turning it dynamic (set_kinematic(false),
// as a ragdoll does at death) keeps the motion it had instead of dropping dead still.
#include <memory>
#include <vector>

#include "engine/core/component.h"

class btRigidBody;
class btCompoundShape;

namespace eng {

class Collider;
class PhysicsSystem;
namespace physics_detail {
struct Access;
}

enum class ForceMode {
  Force,           // mass * distance / s^2, spread over the next step
  Acceleration,    // distance / s^2, whatever the mass
  Impulse,         // mass * distance / s, at once
  VelocityChange,  // distance / s, at once, whatever the mass
};

class RigidBody : public Component {
  ENGINE_COMPONENT(RigidBody)
 public:
  RigidBody();
  ~RigidBody() override;

  float mass = 1.f;
  bool is_kinematic = false;
  bool use_gravity = true;
  float drag = 0.f;            // share of linear velocity lost per second (0..1)
  float angular_drag = 0.05f;  // same for spin
  bool freeze_rotation = false;
  static void describe(TypeBuilder<RigidBody>& t);

  // ---- run-time changes (fields written directly take effect at the next physics step) ----
  void set_kinematic(bool kinematic);
  void set_use_gravity(bool on);
  void set_mass(float m);
  void set_drag(float linear, float angular);

  // ---- motion, in world units per second; angular in radians per second ----
  Vec3 velocity() const;
  void set_velocity(const Vec3& v);
  Vec3 angular_velocity() const;
  void set_angular_velocity(const Vec3& w);
  Vec3 world_center_of_mass() const;
  bool is_sleeping() const;
  void wake_up();

  // ---- forces (dynamic bodies in the world only; others ignore them) ----
  void add_force(const Vec3& force, ForceMode mode = ForceMode::Force);
  void add_relative_force(const Vec3& local_force, ForceMode mode = ForceMode::Force);
  void add_torque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void add_relative_torque(const Vec3& local_torque, ForceMode mode = ForceMode::Force);
  void add_force_at_position(const Vec3& force, const Vec3& point, ForceMode mode = ForceMode::Force);
  void add_impulse(const Vec3& impulse) { add_force(impulse, ForceMode::Impulse); }
  // Pushes away from `centre`, full strength there and falling to nothing at `radius` (no fall-off
  // when radius is 0). `upwards` lowers the apparent centre to throw things up more.
  void add_explosion_force(float force, const Vec3& centre, float radius, float upwards = 0.f,
                           ForceMode mode = ForceMode::Force);

  // The colliders that make up the shape, in child order.
  const std::vector<Collider*>& colliders() const { return colliders_; }
  bool in_world() const { return in_world_; }
  // Rebuilds the shape after child colliders moved relative to this object or changed size.
  void refresh_shape();

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  friend class PhysicsSystem;
  friend class Collider;
  friend struct physics_detail::Access;

  bool effective_kinematic() const { return applied_.kinematic; }
  void reconcile();         // brings Bullet in line with fields written directly
  void switch_motion_type();
  void rebuild();           // compound, mass properties and pose from the current colliders
  void apply_motion_type(); // flags, mass, gravity, damping for the current settings
  // Remembers where the object is now (pose given in world axes) for the kinematic velocity.
  void sample_motion(const Vec3& position, const Quat& rotation, double stamp, float fallback_dt);
  Vec3 kinematic_velocity() const;
  Vec3 kinematic_angular_velocity() const;
  void set_world_pose_from_object(bool teleport);
  void set_world_pose(const Vec3& position, const Quat& rotation, bool teleport);
  void refresh_layer_bits();

  PhysicsSystem* system_ = nullptr;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> colliders_;
  bool pending_ = false;      // enabled, waiting to be built
  bool in_world_ = false;
  bool has_concave_ = false;
  bool warned_concave_ = false;
  // Settings as Bullet has them; fields written directly are compared with these each step.
  struct Applied {
    float mass = -1, drag = -1, angular_drag = -1;
    bool kinematic = false, gravity = true, freeze = false;
  } applied_;
  size_t slot_ = 0;

  // Centre of mass and principal axes in the object's axes: the body's frame is object * principal.
  Vec3 principal_position_{0.f};
  Quat principal_rotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 inertia_{1.f};

  // Object pose last given to or taken from Bullet (moves by hand are found by comparing).
  Vec3 synced_position_{0.f};
  Quat synced_rotation_{1.f, 0.f, 0.f, 0.f};

  // Motion of a kinematic body, from the last two different poses of its centre of mass; the
  // velocity is worked out only when someone asks.
  struct Sample {
    Vec3 centre{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    double stamp = 0;
  };
  bool sampled_ = false;
  Sample previous_, latest_;
  float sample_dt_ = 0;  // time from previous_ to latest_; 0 when at rest

  // Velocity before the current step (contact reports use the speed of the impact).
  Vec3 pre_step_velocity_{0.f};
  Vec3 pre_step_angular_{0.f};

  // Set while the body is out of the world; applied when it enters.
  Vec3 pending_velocity_{0.f};
  Vec3 pending_angular_{0.f};
};

}  // namespace eng
