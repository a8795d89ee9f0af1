#pragma once
// A component: behaviour attached to a scene object. Every callback is optional; the frame order
// in which the world calls them is written down in world.h.
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"

namespace eng {

class Object;
class World;

// What a contact callback learns about the other side.
struct Collision {
  Ref<Object> other;
  Vec3 point{0.f};
  Vec3 normal{0.f, 1.f, 0.f};
  Vec3 relative_velocity{0.f};
};

class Component : public Lifetime {
 public:
  Component() = default;
  ~Component() override;

  virtual const TypeInfo& type() const = 0;

  Object& object() const { return *object_; }
  World& world() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // For scene loaders only: sets the flag without callbacks.
  void enabled_for_loader(bool on) { enabled_ = on; }
  // Enabled, and its object active in the hierarchy.
  bool is_active_and_enabled() const;

  // Calls one of this component's own named operations directly (not as a message to the whole
  // object). False when it has no such operation or the argument does not fit it (logged).
  bool call(std::string_view op, const Value& arg = {});

  // ---- lifecycle callbacks (see the frame order in world.h) ----
  virtual void awake() {}        // creation (first activation for objects created inactive)
  virtual void on_enable() {}    // became enabled and active
  virtual void on_disable() {}   // stopped being enabled and active
  virtual void start() {}        // once, before the first update
  virtual void update() {}       // every frame
  virtual void late_update() {}  // after the frame's updates and routines
  virtual void fixed_update() {} // every physics step, before the simulation
  virtual void on_collision_enter(const Collision&) {}
  virtual void on_collision_exit(const Collision&) {}
  virtual void on_trigger_enter(Object& other) {}
  virtual void on_trigger_exit(Object& other) {}
  virtual void on_destroy() {}

  // ---- routines and delayed calls: both end with this component's object (deactivation or
  // destruction); disabling only the component does not end them ----
  RoutineHandle start_routine(Routine routine);
  void stop_routine(const RoutineHandle& handle);
  void stop_all_routines();
  // Calls the named operation of this component after `delay` seconds of game time.
  void invoke(std::string_view op, float delay);
  void invoke_repeating(std::string_view op, float delay, float interval);
  void cancel_invoke(std::string_view op);  // every pending call of that name
  void cancel_invoke();                     // every pending call of this component
  bool is_invoking(std::string_view op) const;

 private:
  friend class Object;
  friend class World;
  friend class Scheduler;
  void schedule(std::string_view op, float delay, float interval);
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;        // on_enable delivered and on_disable not yet
  bool destroying_ = false;  // removal pending at the end of the frame
  bool start_queued_ = false;
  size_t world_slot_ = static_cast<size_t>(-1);  // index in the world's component list
};

}  // namespace eng
