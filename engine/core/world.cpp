/*
 * Runs a world frame by frame: it owns the objects, calls component callbacks in a set order and
 * frees what was destroyed. Objects are built, attached as roots or children, then activated;
 * activation queues start(), and updates wait until start() has been called. destroy() marks at
 * once, and flush_destruction() frees later. Since callbacks may create or destroy objects, loops
 * hold Ref handles or recheck flags.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <future>

#include "engine/core/internal/scheduler.h"
#include "engine/core/log.h"
#include "engine/core/scene_io.h"

namespace eng {

namespace {
World* g_current = nullptr;
}


World::World(std::filesystem::path asset_root)
    : assets_(std::move(asset_root)), scheduler_(std::make_unique<Scheduler>(*this)) {
  g_current = this;
}

World::~World() {
  // Tear down in reverse creation order of roots, with callbacks, so components can let go cleanly.
  in_frame_ = false;
  abandon_scene_loads();
  // Handles: a destroy callback may take other roots with it.
  std::vector<Ref<Object>> roots(roots_.begin(), roots_.end());
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (Object* o = it->get()) destroy_now(*o);
  flush_destruction();
  scheduler_->clear();
  // Objects left are staged leftovers; free them without callbacks.
  objects_.clear();
  systems_.clear();
  // Another world may have become current since; leave that one in place.
  if (g_current == this) g_current = nullptr;
}

World& World::current() {
  if (!g_current) {
    log::error("no world exists");
    std::abort();
  }
  return *g_current;
}
World* World::current_or_null() { return g_current; }
void World::make_current() { g_current = this; }

// ---- objects ----

Object& World::create_bare(std::string name, Object* parent) {
  auto o = std::unique_ptr<Object>(new Object(*this));
  Object* raw = o.get();
  raw->name_ = std::move(name);
  raw->serial_ = next_serial_++;
  // index_ must stay equal to the object's position in objects_; destroy_now() uses it to remove
  // the object without a search.
  raw->index_ = objects_.size();
  objects_.push_back(std::move(o));
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
  } else {
    raw->staged_ = true;  // roots built bare wait until the loader attaches them
  }
  return *raw;
}

Object& World::create(std::string name, Object* parent) {
  Object& o = create_bare(std::move(name), parent);
  if (!parent) {
    o.staged_ = false;
    roots_.push_back(&o);
  }
  return o;
}

void World::attach_root(Object& o, int index) {
  if (index < 0 || index > static_cast<int>(roots_.size())) roots_.push_back(&o);
  else roots_.insert(roots_.begin() + index, &o);
}

void World::detach_root(Object& o) { roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end()); }

void World::on_component_attached(Component& c) {
  c.world_slot_ = components_.size();
  components_.push_back(&c);
}

void World::forget_component(Component* c) {
  size_t slot = c->world_slot_;
  if (slot < components_.size() && components_[slot] == c) {
    // Leave a hole instead of erasing: the frame loops walk components_ by index, and a shift
    // would make them skip a component.
    components_[slot] = nullptr;
    ++component_holes_;
  }
  c->world_slot_ = static_cast<size_t>(-1);
}

// Closes the holes, keeping the update order, and renumbers the slots, so it must not run while a
// frame loop walks components_. flush_destruction() calls it for more than 64 holes that exceed a
// quarter of the slots: 65 holes compact a list of 259 but not of 260.
void World::compact_components() {
  if (component_holes_ == 0) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->world_slot_ = i;
  component_holes_ = 0;
}

void World::activate_loaded(Object& root) {
  // A tree that is switched off, or sits under an inactive parent, gets no callbacks now; awake()
  // waits for its first activation.
  if (root.active_in_hierarchy()) on_activation_changed(root, true);
}

Object& World::instantiate(const Template& t, Object* parent) {
  Object& o = scene_io::build_template(*this, t, parent);
  if (!parent) {
    o.staged_ = false;
    roots_.push_back(&o);
  }
  activate_loaded(o);
  return o;
}

Object& World::instantiate(const Template& t, const Vec3& position, const Quat& rotation, Object* parent) {
  Object& o = scene_io::build_template(*this, t, parent);
  if (!parent) {
    o.staged_ = false;
    roots_.push_back(&o);
  }
  // Placed before activation, so awake() and on_enable() already see this position and rotation.
  o.set_position(position);
  o.set_rotation(rotation);
  activate_loaded(o);
  return o;
}

// Brings the components under `top` in line with its new active state. Handles for the subtree are
// collected before the first callback, because callbacks may destroy or rearrange objects; those
// dead or marked by then are skipped.
void World::on_activation_changed(Object& top, bool now_active) {
  CallbackScope scope(*this);
  // Walk the subtree that follows `top`: children switched off themselves are not affected.
  std::vector<Ref<Object>> order;
  auto collect = [&](auto& self, Object& o) -> void {
    order.emplace_back(&o);
    for (Object* ch : o.children_)
      if (ch->active_) self(self, *ch);
  };
  collect(collect, top);
  for (auto& ref : order) {
    Object* o = ref.get();
    if (!o || o->destroying_) continue;
    // The count is taken up front, so components a callback adds are not visited here; the second
    // bound covers removals.
    size_t n = o->components_.size();
    for (size_t i = 0; i < n && i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroying_) continue;
      if (now_active) {
        if (!o->active_in_hierarchy()) break;  // a callback switched it off again
        // The flag is set before the call, so awake() runs once even if it causes another
        // activation. Disabled components are awoken too; enabled_ matters only for on_enable().
        if (!c->awoken_) {
          c->awoken_ = true;
          c->awake();
        }
        // Checked again because awake() may have disabled or destroyed the component, switched the
        // object off or already made it live.
        if (c->enabled_ && !c->live_ && !c->destroying_ && o->active_in_hierarchy()) {
          c->live_ = true;
          c->on_enable();
          queue_start(*c);
        }
      } else {
        scheduler_->stop_routines_of(*c);
        scheduler_->cancel_invokes(*c, {});
        if (c->live_) {
          c->live_ = false;
          c->on_disable();
        }
      }
    }
  }
}

// start_queued_ keeps a component that is toggled off and on before its start from being queued
// twice.
void World::queue_start(Component& c) {
  if (c.started_ || c.start_queued_) return;
  c.start_queued_ = true;
  start_queue_.emplace_back(&c);
}

void World::on_tag_changed(Object& o, const std::string& old_tag) {
  if (old_tag != kUntagged) {
    auto it = tags_.find(old_tag);
    if (it != tags_.end()) {
      auto& v = it->second;
      v.erase(std::remove(v.begin(), v.end(), &o), v.end());
    }
  }
  if (o.tag_ != kUntagged && !o.destroying_) tags_[o.tag_].push_back(&o);
}

void World::destroy(Object& o, float delay) {
  if (o.destroying_) return;
  if (delay > 0) {
    // Due in scaled game time: a delay of 2 asked for at time 10 is carried out by the first flush
    // at 12 or later. The object is not marked yet, so searches still find it.
    delayed_destroy_.push_back({Ref<Object>(&o), time_.time + delay});
    return;
  }
  // Searches stop seeing it (and its children) at once; it goes at the end of the frame.
  o.visit([this](Object& x) {
    if (x.destroying_) return;
    x.destroying_ = true;
    if (x.tag_ != kUntagged) {
      auto& v = tags_[x.tag_];
      v.erase(std::remove(v.begin(), v.end(), &x), v.end());
    }
  });
  pending_destroy_.emplace_back(&o);
  // Between frames only the destruction runs, not the rest of an end of frame (systems, loads).
  if (!in_frame_ && callback_depth_ == 0) flush_destruction();
}

// The mark stops update calls at once; on_disable(), on_destroy() and the freeing wait for
// flush_destruction().
void World::destroy(Component& c) {
  if (c.destroying_) return;
  c.destroying_ = true;
  pending_component_removal_.emplace_back(&c);
  if (!in_frame_ && callback_depth_ == 0) flush_destruction();
}

// Destroys without waiting for the end of the frame. The subtree is marked as in destroy(), and a
// queued request for this object is dropped because it is carried out here.
void World::destroy_immediate(Object& o) {
  if (!o.alive()) return;
  if (!o.destroying_) {
    o.visit([this](Object& x) {
      if (x.destroying_) return;
      x.destroying_ = true;
      if (x.tag_ != kUntagged) {
        auto& v = tags_[x.tag_];
        v.erase(std::remove(v.begin(), v.end(), &x), v.end());
      }
    });
  }
  pending_destroy_.erase(std::remove_if(pending_destroy_.begin(), pending_destroy_.end(),
                                        [&o](const Ref<Object>& r) { return r.get() == &o; }),
                         pending_destroy_.end());
  destroy_now(o);
}

// Each on_disable() in the subtree runs before the first on_destroy(); only then is the tree
// unlinked, marked dead and freed. Components that were never awoken get no on_destroy().
void World::destroy_now(Object& top) {
  CallbackScope scope(*this);
  // Callbacks first, for the whole subtree, while every object still exists.
  std::vector<Object*> subtree;
  top.visit([&](Object& o) { subtree.push_back(&o); });
  for (Object* o : subtree) {
    o->destroying_ = true;
    for (auto& c : o->components_) {
      scheduler_->stop_routines_of(*c);
      scheduler_->cancel_invokes(*c, {});
      if (c->live_) {
        c->live_ = false;
        c->on_disable();
      }
    }
  }
  for (Object* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->awoken_) {
        c->awoken_ = false;
        c->on_destroy();
      }
    }
  // Then take the tree out of the hierarchy and free it.
  if (top.parent_) {
    auto& sib = top.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &top), sib.end());
  } else {
    detach_root(top);
  }
  for (Object* o : subtree) {
    if (o->tag_ != kUntagged) {
      auto it = tags_.find(o->tag_);
      if (it != tags_.end()) it->second.erase(std::remove(it->second.begin(), it->second.end(), o), it->second.end());
    }
    for (auto& c : o->components_) {
      forget_component(c.get());
      c->mark_dead();
    }
    o->mark_dead();
  }
  // Free children before parents; swap-remove keeps the object list dense.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    Object* o = *it;
    size_t idx = o->index_;
    // Removing index 1 of 5 moves the object at index 4 into slot 1 and updates its index_;
    // popping the back then frees the removed one.
    if (idx < objects_.size() && objects_[idx].get() == o) {
      std::swap(objects_[idx], objects_.back());
      objects_[idx]->index_ = idx;
      objects_.pop_back();
    }
  }
}

// The root carries the flag because switch_scene() checks only roots, so keeping a child keeps the
// whole tree around it.
void World::keep_across_scenes(Object& o) { o.root().kept_across_scenes_ = true; }

// ---- searches ----

bool World::send_to_tagged(std::string_view tag, std::string_view op, const Value& arg, MessageOptions opt) {
  Object* o = find_with_tag(tag);
  if (!o) return false;
  o->send_message(op, arg, opt);
  return true;
}

// Untagged objects are not in tags_, so finding one means scanning all objects. Inactive objects
// do stay in tags_, hence the activity check.
Object* World::find_with_tag(std::string_view tag) const {
  if (tag == kUntagged) {
    for (const auto& o : objects_)
      if (o->tag_ == kUntagged && !o->destroying_ && o->active_in_hierarchy()) return o.get();
    return nullptr;
  }
  auto it = tags_.find(std::string(tag));
  if (it == tags_.end()) return nullptr;
  for (Object* o : it->second)
    if (!o->destroying_ && o->active_in_hierarchy()) return o;
  return nullptr;
}

std::vector<Object*> World::find_all_with_tag(std::string_view tag) const {
  std::vector<Object*> out;
  if (tag == kUntagged) {
    for (const auto& o : objects_)
      if (o->tag_ == kUntagged && !o->destroying_ && o->active_in_hierarchy()) out.push_back(o.get());
    return out;
  }
  auto it = tags_.find(std::string(tag));
  if (it == tags_.end()) return out;
  for (Object* o : it->second)
    if (!o->destroying_ && o->active_in_hierarchy()) out.push_back(o);
  return out;
}

// "/Root/child/grandchild" loses its leading slash and splits into root_name "Root" and rest
// "child/grandchild". Root names may repeat: when one root has no active match, the next with that
// name is tried.
Object* World::find(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view root_name = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (Object* r : roots_) {
    if (r->name_ != root_name || r->destroying_ || !r->active_) continue;
    Object* o = r->find(rest);
    if (o && o->active_in_hierarchy()) return o;
  }
  return nullptr;
}

Component* World::singleton_slot(std::type_index t) const {
  auto it = singletons_.find(t);
  return it == singletons_.end() ? nullptr : it->second.get();
}

void World::set_singleton_slot(std::type_index t, Component* c) { singletons_[t] = Ref<Component>(c); }

// ---- the frame ----

void World::run_frames(int frames, float dt) {
  for (int i = 0; i < frames && !quit_requested_; ++i) step(dt);
}

void World::step(float unscaled_dt) {
  make_current();
  // Destruction asked for inside callbacks between frames happens before the frame, so such an
  // object never gets a first frame.
  flush_destruction();
  if (fixed_frame_time_ > 0) unscaled_dt = fixed_frame_time_;
  if (unscaled_dt < 0) unscaled_dt = 0;
  in_frame_ = true;
  ++time_.frame_count;
  time_.unscaled_delta_time = unscaled_dt;
  time_.unscaled_time += unscaled_dt;
  float scaled = unscaled_dt * time_.time_scale;
  time_.delta_time = scaled;
  time_.scaled_frame_dt = scaled;
  time_.time += scaled;

  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->on_input(*this);  // 1
  // Starts come before physics and updates, so a component gets start() before its first
  // fixed_update() or update(). One made live later in the frame waits for the next frame.
  run_starts();                                  // 2
  run_physics();                                 // 3
  {                                              // 4
    // Components attached during the loop lie beyond n and are not visited; removed ones read as
    // null.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c && c->started_ && c->live_ && !c->destroying_) c->update();
    }
  }
  scheduler_->run_routines(time_.frame_count);  // 5
  scheduler_->run_invokes(time_.time);
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->on_advance(*this, time_.delta_time);  // 6
  {                                                                  // 7
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c && c->started_ && c->live_ && !c->destroying_) c->late_update();
    }
  }
  end_of_frame();                                // 8
  in_frame_ = false;
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->on_render(*this);  // 9
}

void World::run_starts() {
  // The queue is taken out first, so components that a start() makes live are queued for the next
  // frame and this list stays fixed.
  std::vector<Ref<Component>> queue;
  queue.swap(start_queue_);
  for (auto& ref : queue) {
    Component* c = ref.get();
    if (!c) continue;
    // Cleared before the checks, so a component skipped here for being off can be queued again
    // when it is enabled.
    c->start_queued_ = false;
    if (c->started_ || !c->live_ || c->destroying_) continue;
    c->started_ = true;
    c->start();
  }
}

void World::run_physics() {
  if (time_.time_scale <= 0) return;
  // Frame time is collected and spent in whole steps: with a 0.02 step, a 0.05 frame runs two
  // steps and leaves 0.01, and the next 0.05 frame runs three. The 1e-7 tolerance keeps rounding
  // from delaying a step that is due.
  physics_accumulator_ += time_.scaled_frame_dt;
  int steps = 0;
  while (physics_accumulator_ >= time_.fixed_delta_time - 1e-7) {
    if (steps == max_physics_steps_per_frame) {
      physics_accumulator_ = 0;  // too far behind: drop the rest rather than spiral
      break;
    }
    physics_accumulator_ -= time_.fixed_delta_time;
    ++steps;
    time_.in_physics_step = true;
    // Code inside the step reads the step length as its delta time; the frame's value is put back
    // afterwards for update().
    time_.delta_time = time_.fixed_delta_time;
    time_.fixed_time += time_.fixed_delta_time;
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c && c->started_ && c->live_ && !c->destroying_) c->fixed_update();
    }
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->on_physics_step(*this, time_.fixed_delta_time);
    time_.in_physics_step = false;
    time_.delta_time = time_.scaled_frame_dt;
  }
}

// ---- end of frame ----

void World::end_of_frame() {
  // Destroyed objects go before a scene switch, and loads are polled before the check below so a
  // scene that has become ready is switched in this same frame.
  flush_destruction();
  poll_async_loads();
  if (pending_scene_) {
    // Moved out before the switch: callbacks there may call load_scene(), and that new request
    // must survive until the next end of frame.
    auto doc = std::move(pending_scene_);
    pending_scene_.reset();
    switch_scene(doc->name, doc);
  }
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->on_end_of_frame(*this);
}

void World::flush_destruction() {
  // Callbacks below that destroy more only queue it (no nested flush); the loop picks it up.
  CallbackScope scope(*this);
  // destroy() only marks and queues here, since the scope keeps callback_depth_ above zero, so
  // this list does not change under the loop.
  for (auto& d : delayed_destroy_)
    if (Object* o = d.object.get(); o && d.due <= time_.time) {
      destroy(*o);
      d.object.reset();
    }
  delayed_destroy_.erase(std::remove_if(delayed_destroy_.begin(), delayed_destroy_.end(),
                                        [](auto& d) { return !d.object; }),
                         delayed_destroy_.end());

  // Destruction callbacks may ask for more destruction; keep going until the list is empty.
  while (!pending_destroy_.empty() || !pending_component_removal_.empty()) {
    // Swapping leaves empty lists for callbacks to add to while this round works through its own.
    // Components go before objects, and handles whose target has died meanwhile are skipped.
    std::vector<Ref<Component>> comps;
    comps.swap(pending_component_removal_);
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c) continue;
      Object& o = *c->object_;
      scheduler_->stop_routines_of(*c);
      scheduler_->cancel_invokes(*c, {});
      if (c->live_) {
        c->live_ = false;
        c->on_disable();
      }
      if (c->awoken_) {
        c->awoken_ = false;
        c->on_destroy();
      }
      // Must come before the erase below, which frees the component.
      forget_component(c);
      auto& list = o.components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& u) { return u.get() == c; }), list.end());
    }
    std::vector<Ref<Object>> objs;
    objs.swap(pending_destroy_);
    for (auto& r : objs)
      if (Object* o = r.get()) destroy_now(*o);
  }

  // Keep the component list dense once holes pile up.
  if (component_holes_ > 64 && component_holes_ * 4 > components_.size()) compact_components();
}

}  // namespace eng
