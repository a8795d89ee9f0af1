#include "engine/core/internal/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  invokes_.clear();
}

// ---- routines ----

RoutineHandle Scheduler::start_routine(Component& owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->owner = &owner;
  entry->owner_raw = &owner;
  entry->handle = h;
  entry->state = std::make_shared<RoutineState>();
  RoutineHandle handle(entry->state);
  if (owner.destroying_ || !owner.object().active_in_hierarchy()) {
    // A routine cannot start on an inactive object.
    log::warn("routine not started: '" + owner.object().path() + "' is inactive");
    h.destroy();
    entry->state->done = true;
    return handle;
  }
  // Run to the first wait now.
  entry->running = true;
  {
    World::CallbackScope scope(world_);  // the owner outlives this call even if the first part destroys it
    h.resume();
  }
  entry->running = false;
  // Not yet listed while its first part ran, so stopping the owner's routines could not reach it:
  // a first part that deactivated or destroyed its own object ends the routine here.
  Object& o = owner.object();
  bool owner_gone = owner.destroying_ || o.destroying_ || !o.active_in_hierarchy();
  if (h.done() || entry->state->stop_requested || owner_gone) {
    h.destroy();
    entry->state->done = true;
    return handle;
  }
  routines_.push_back(std::move(entry));
  return handle;
}

void Scheduler::stop_routine(const RoutineHandle& rh) {
  if (!rh.state()) return;
  for (auto& e : routines_)
    if (e->state == rh.state()) {
      e->state->stop_requested = true;
      e->state->done = true;
      if (!e->running && e->handle) {
        e->handle.destroy();
        e->handle = nullptr;
      }
    }
}

void Scheduler::stop_routines_of(const Component& owner) {
  for (auto& e : routines_)
    if (e->owner_raw == &owner && e->handle) {
      e->state->stop_requested = true;
      e->state->done = true;
      if (!e->running) {
        e->handle.destroy();
        e->handle = nullptr;
      }
    }
}

void Scheduler::run_routines(uint64_t frame) {
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = routines_[i].get();
    if (!e->handle || e->state->stop_requested) continue;
    Component* owner = e->owner.get();
    if (!owner || owner->destroying_) {
      e->state->done = true;
      e->handle.destroy();
      e->handle = nullptr;
      continue;
    }
    auto& p = e->handle.promise();
    if (p.suspended_frame >= frame) continue;  // suspended this frame: next frame at the earliest
    if (p.wait && !p.wait()) continue;
    p.wait = nullptr;
    e->running = true;
    e->handle.resume();
    e->running = false;
    if (e->handle.done() || e->state->stop_requested) {
      e->state->done = true;
      e->handle.destroy();
      e->handle = nullptr;
    }
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->handle; }),
                  routines_.end());
}

// ---- delayed calls ----

void Scheduler::schedule_invoke(Component& owner, std::string_view op, double due, float interval) {
  if (!owner.type().find_op(op)) {
    log::error("delayed call: " + owner.type().name + " has no operation '" + std::string(op) + "'");
    return;
  }
  if (owner.destroying_ || !owner.object().active_in_hierarchy()) return;
  invokes_.push_back({Ref<Component>(&owner), &owner, std::string(op), due,
                      interval, false});
}

void Scheduler::cancel_invokes(const Component& owner, std::string_view op) {
  for (auto& e : invokes_)
    if (e.owner_raw == &owner && (op.empty() || e.op == op)) e.cancelled = true;
}

bool Scheduler::has_invoke(const Component& owner, std::string_view op) const {
  for (const auto& e : invokes_)
    if (!e.cancelled && e.owner_raw == &owner && (op.empty() || e.op == op)) return true;
  return false;
}

void Scheduler::run_invokes(double now) {
  // Due calls run in the order they fall due; calls scheduled meanwhile wait for the next frame.
  std::vector<size_t> due;
  for (size_t i = 0; i < invokes_.size(); ++i)
    if (!invokes_[i].cancelled && invokes_[i].due <= now) due.push_back(i);
  std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) { return invokes_[a].due < invokes_[b].due; });
  for (size_t idx : due) {
    // Copy what we need: the call may schedule more and move the vector.
    if (invokes_[idx].cancelled) continue;
    Component* c = invokes_[idx].owner.get();
    std::string op = invokes_[idx].op;
    if (invokes_[idx].interval > 0) invokes_[idx].due += invokes_[idx].interval;
    else invokes_[idx].cancelled = true;
    if (!c || c->destroying_) {
      invokes_[idx].cancelled = true;
      continue;
    }
    if (const OpInfo* info = c->type().find_op(op)) {
      std::string why;
      info->call(*c, Value{}, why);
    }
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& e) { return e.cancelled; }),
                 invokes_.end());
}

}  // namespace eng
