#pragma once
// The world's routines and delayed calls by name: both belong to the component that started them
// and end with its object (deactivation or destruction). Stepped in step 5 of the frame: routines
// whose wait is over, then due delayed calls. Internal to the core; components reach it through
// Component::start_routine and Component::invoke.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {

class Component;
class World;

class Scheduler {
 public:
  explicit Scheduler(World& world) : world_(world) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // ---- routines ----
  // Runs the routine to its first wait at once; it resumes in a later frame.
  RoutineHandle start_routine(Component& owner, Routine r);
  void stop_routine(const RoutineHandle& h);
  void stop_routines_of(const Component& owner);
  // Resumes every routine whose wait is over (never one suspended in `frame`).
  void run_routines(uint64_t frame);

  // ---- delayed calls ----
  void schedule_invoke(Component& owner, std::string_view op, double due, float interval);
  void cancel_invokes(const Component& owner, std::string_view op);  // empty op: every call
  bool has_invoke(const Component& owner, std::string_view op) const;
  // Runs the calls due at `now`, in the order they fall due.
  void run_invokes(double now);

  // Frees every routine frame (the world is going).
  void clear();

 private:
  struct RoutineEntry {
    Ref<Component> owner;
    const Component* owner_raw = nullptr;
    Routine::Handle handle;
    std::shared_ptr<RoutineState> state;
    bool running = false;
  };
  struct InvokeEntry {
    Ref<Component> owner;
    const Component* owner_raw = nullptr;
    std::string op;
    double due = 0;
    float interval = -1;
    bool cancelled = false;
  };

  World& world_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<InvokeEntry> invokes_;
};

}  // namespace eng
