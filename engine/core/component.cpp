/*
 * Handles a component's enable and disable transitions and passes its routines and delayed calls
 * to the world's scheduler, with this component as owner. enabled_ holds the requested state,
 * while live_ records an on_enable not yet matched by on_disable, so the two stay paired even when
 * a callback toggles the flag again.
 */
#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/internal/scheduler.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

Component::~Component() = default;

World& Component::world() const { return object_->world(); }

bool Component::call(std::string_view op, const Value& arg) {
  const OpInfo* info = type().find_op(op);
  if (!info) return false;
  std::string why;
  if (info->call(*this, arg, why)) return true;
  log::error("call '" + std::string(op) + "' on " + type().name + ": " + why);
  return false;
}

bool Component::is_active_and_enabled() const {
  return enabled_ && !destroying_ && object_ && object_->active_in_hierarchy();
}

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!object_ || destroying_ || !object_->active_in_hierarchy()) return;
  World::CallbackScope scope(world());  // on_enable/on_disable may destroy this very component
  if (on) {
    if (!awoken_) {
      awoken_ = true;
      awake();
    }
    // awake() may itself call set_enabled; without this second check on_enable could reach a
    // disabled component, or arrive twice.
    if (enabled_ && !live_) {
      live_ = true;
      on_enable();
      world().queue_start(*this);
    }
  } else if (live_) {
    live_ = false;
    on_disable();
  }
}

// The due moment is absolute game time: a delay of 2 asked for at 12 falls due at 14, and a
// negative delay counts as 0. The scheduler repeats only intervals above zero, so the -1 from
// invoke() means a single call.
void Component::schedule(std::string_view op, float delay, float interval) {
  world().scheduler().schedule_invoke(*this, op, world().time().time + std::max(0.f, delay), interval);
}

RoutineHandle Component::start_routine(Routine routine) { return world().scheduler().start_routine(*this, std::move(routine)); }
void Component::stop_routine(const RoutineHandle& handle) { world().scheduler().stop_routine(handle); }
void Component::stop_all_routines() { world().scheduler().stop_routines_of(*this); }

void Component::invoke(std::string_view op, float delay) { schedule(op, delay, -1.f); }
void Component::invoke_repeating(std::string_view op, float delay, float interval) {
  schedule(op, delay, interval);
}
void Component::cancel_invoke(std::string_view op) { world().scheduler().cancel_invokes(*this, op); }
// An empty op matches any name in the scheduler.
void Component::cancel_invoke() { world().scheduler().cancel_invokes(*this, {}); }
bool Component::is_invoking(std::string_view op) const { return world().scheduler().has_invoke(*this, op); }

}  // namespace eng
