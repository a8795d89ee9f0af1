#include "engine/core/world.h"

#include <algorithm>
#include <future>

#include "engine/core/log.h"
#include "engine/core/scene_io.h"

namespace eng {

namespace {
World* g_current = nullptr;
}

struct World::RoutineEntry {
  Ref<Component> owner;
  const Component* owner_raw = nullptr;
  Routine::Handle handle;
  std::shared_ptr<RoutineState> state;
  bool running = false;
};

struct World::InvokeEntry {
  Ref<Component> owner;
  const Component* owner_raw = nullptr;
  std::string op;
  double due = 0;
  float interval = -1;
  bool cancelled = false;
};

struct SceneLoad::Pending {
  std::future<std::shared_ptr<const Json>> parsed;
  std::shared_ptr<SceneDocument> doc;
};

World::World(std::filesystem::path asset_root) : assets_(std::move(asset_root)) { g_current = this; }

World::~World() {
  // Tear down in reverse creation order of roots, with callbacks, so components can let go cleanly.
  in_frame_ = false;
  for (auto& s : async_loads_) {
    if (!s->pending_) continue;
    // The worker reads through our asset database: let it finish before that goes away.
    if (s->pending_->parsed.valid()) s->pending_->parsed.wait();
    if (s->pending_->doc) scene_io::discard_staged(*this, s->pending_->doc->staged_roots);
  }
  if (pending_scene_) scene_io::discard_staged(*this, pending_scene_->staged_roots);
  // Handles: a destroy callback may take other roots with it.
  std::vector<Ref<Object>> roots(roots_.begin(), roots_.end());
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (Object* o = it->get()) destroy_now(*o);
  flush_destruction();
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  // Objects left are staged leftovers; free them without callbacks.
  objects_.clear();
  systems_.clear();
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
    components_[slot] = nullptr;
    ++component_holes_;
  }
  c->world_slot_ = static_cast<size_t>(-1);
}

void World::compact_components() {
  if (component_holes_ == 0) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->world_slot_ = i;
  component_holes_ = 0;
}

void World::activate_loaded(Object& root) {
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
  o.set_position(position);
  o.set_rotation(rotation);
  activate_loaded(o);
  return o;
}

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
    size_t n = o->components_.size();
    for (size_t i = 0; i < n && i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroying_) continue;
      if (now_active) {
        if (!o->active_in_hierarchy()) break;  // a callback switched it off again
        if (!c->awoken_) {
          c->awoken_ = true;
          c->awake();
        }
        if (c->enabled_ && !c->live_ && !c->destroying_ && o->active_in_hierarchy()) {
          c->live_ = true;
          c->on_enable();
          queue_start(*c);
        }
      } else {
        stop_routines_of(*c);
        cancel_invokes(*c, {});
        if (c->live_) {
          c->live_ = false;
          c->on_disable();
        }
      }
    }
  }
}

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

void World::destroy(Component& c) {
  if (c.destroying_) return;
  c.destroying_ = true;
  pending_component_removal_.emplace_back(&c);
  if (!in_frame_ && callback_depth_ == 0) flush_destruction();
}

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

void World::destroy_now(Object& top) {
  CallbackScope scope(*this);
  // Callbacks first, for the whole subtree, while every object still exists.
  std::vector<Object*> subtree;
  top.visit([&](Object& o) { subtree.push_back(&o); });
  for (Object* o : subtree) {
    o->destroying_ = true;
    for (auto& c : o->components_) {
      stop_routines_of(*c);
      cancel_invokes(*c, {});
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
    if (idx < objects_.size() && objects_[idx].get() == o) {
      std::swap(objects_[idx], objects_.back());
      objects_[idx]->index_ = idx;
      objects_.pop_back();
    }
  }
}

void World::keep_across_scenes(Object& o) { o.root().kept_across_scenes_ = true; }

// ---- searches ----

bool World::send_to_tagged(std::string_view tag, std::string_view op, const Value& arg, MessageOptions opt) {
  Object* o = find_with_tag(tag);
  if (!o) return false;
  o->send_message(op, arg, opt);
  return true;
}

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
  run_starts();                                  // 2
  run_physics();                                 // 3
  {                                              // 4
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c && c->started_ && c->live_ && !c->destroying_) c->update();
    }
  }
  run_routines();                                // 5
  run_invokes();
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
  std::vector<Ref<Component>> queue;
  queue.swap(start_queue_);
  for (auto& ref : queue) {
    Component* c = ref.get();
    if (!c) continue;
    c->start_queued_ = false;
    if (c->started_ || !c->live_ || c->destroying_) continue;
    c->started_ = true;
    c->start();
  }
}

void World::run_physics() {
  if (time_.time_scale <= 0) return;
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

// ---- routines ----

RoutineHandle World::start_routine(Component& owner, Routine r) {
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
    CallbackScope scope(*this);  // the owner outlives this call even if the first part destroys it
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

void World::stop_routine(const RoutineHandle& rh) {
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

void World::stop_routines_of(const Component& owner) {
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

void World::run_routines() {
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
    if (p.suspended_frame >= time_.frame_count) continue;  // suspended this frame: next frame at the earliest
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

void World::schedule_invoke(Component& owner, std::string_view op, float delay, float interval) {
  if (!owner.type().find_op(op)) {
    log::error("delayed call: " + owner.type().name + " has no operation '" + std::string(op) + "'");
    return;
  }
  if (owner.destroying_ || !owner.object().active_in_hierarchy()) return;
  invokes_.push_back({Ref<Component>(&owner), &owner, std::string(op), time_.time + std::max(0.f, delay),
                      interval, false});
}

void World::cancel_invokes(const Component& owner, std::string_view op) {
  for (auto& e : invokes_)
    if (e.owner_raw == &owner && (op.empty() || e.op == op)) e.cancelled = true;
}

bool World::has_invoke(const Component& owner, std::string_view op) const {
  for (const auto& e : invokes_)
    if (!e.cancelled && e.owner_raw == &owner && (op.empty() || e.op == op)) return true;
  return false;
}

void World::run_invokes() {
  // Due calls run in the order they fall due; calls scheduled meanwhile wait for the next frame.
  std::vector<size_t> due;
  for (size_t i = 0; i < invokes_.size(); ++i)
    if (!invokes_[i].cancelled && invokes_[i].due <= time_.time) due.push_back(i);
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

// ---- end of frame ----

void World::end_of_frame() {
  flush_destruction();
  poll_async_loads();
  if (pending_scene_) {
    auto doc = std::move(pending_scene_);
    pending_scene_.reset();
    switch_scene(doc->name, doc);
  }
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->on_end_of_frame(*this);
}

void World::flush_destruction() {
  // Callbacks below that destroy more only queue it (no nested flush); the loop picks it up.
  CallbackScope scope(*this);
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
    std::vector<Ref<Component>> comps;
    comps.swap(pending_component_removal_);
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c) continue;
      Object& o = *c->object_;
      stop_routines_of(*c);
      cancel_invokes(*c, {});
      if (c->live_) {
        c->live_ = false;
        c->on_disable();
      }
      if (c->awoken_) {
        c->awoken_ = false;
        c->on_destroy();
      }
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

// ---- scenes ----

std::shared_ptr<SceneDocument> World::read_scene(const std::string& name) {
  auto doc = std::make_shared<SceneDocument>();
  doc->name = name;
  doc->file = assets_.path_of("scenes/" + name).string();
  doc->doc = assets_.json("scenes/" + name);
  scene_io::build_scene(*this, *doc);
  return doc;
}

void World::load_scene(std::string_view name) {
  auto doc = read_scene(std::string(name));
  if (pending_scene_) scene_io::discard_staged(*this, pending_scene_->staged_roots);
  // From inside a callback between frames, switching now would free the caller's own object.
  if (in_frame_ || callback_depth_ > 0) {
    pending_scene_ = doc;
  } else {
    switch_scene(doc->name, doc);
  }
}

void World::load_scene_additive(std::string_view name) {
  auto doc = read_scene(std::string(name));
  for (Object* r : doc->staged_roots) {
    r->staged_ = false;
    roots_.push_back(r);
  }
  for (Object* r : doc->staged_roots) activate_loaded(*r);
}

void World::reload_scene() {
  if (active_scene_.empty()) {
    log::error("reload: no scene is loaded");
    return;
  }
  load_scene(active_scene_);
}

void World::switch_scene(const std::string& name, std::shared_ptr<SceneDocument> doc) {
  CallbackScope scope(*this);
  std::vector<Object*> old;
  for (Object* r : roots_)
    if (!r->kept_across_scenes_) old.push_back(r);
  std::vector<Ref<Object>> refs(old.begin(), old.end());
  for (auto& r : refs)
    if (Object* o = r.get()) {
      o->visit([](Object& x) { x.destroying_ = true; });
      destroy_now(*o);
    }
  // Kept objects keep their delayed destruction; the rest went with the old scene.
  delayed_destroy_.erase(std::remove_if(delayed_destroy_.begin(), delayed_destroy_.end(),
                                        [](const DelayedDestroy& d) { return !d.object; }),
                         delayed_destroy_.end());
  pending_destroy_.erase(std::remove_if(pending_destroy_.begin(), pending_destroy_.end(),
                                        [](const Ref<Object>& r) { return !r; }),
                         pending_destroy_.end());
  compact_components();
  active_scene_ = name;
  for (Object* r : doc->staged_roots) {
    r->staged_ = false;
    roots_.push_back(r);
  }
  std::vector<Ref<Object>> fresh(doc->staged_roots.begin(), doc->staged_roots.end());
  doc->staged_roots.clear();
  for (auto& r : fresh)
    if (Object* o = r.get()) activate_loaded(*o);
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->on_scene_loaded(*this, name);
  log::info("scene '" + name + "' loaded (" + std::to_string(objects_.size()) + " objects)");
}

std::shared_ptr<SceneLoad> World::load_scene_async(std::string_view name) {
  auto op = std::make_shared<SceneLoad>();
  op->scene_ = std::string(name);
  op->pending_ = std::make_shared<SceneLoad::Pending>();
  std::string id = "scenes/" + op->scene_;
  // Reading and parsing happen on a worker; building the objects happens on the main thread.
  op->pending_->parsed = std::async(std::launch::async, [this, id] { return assets_.json(id); });
  op->progress_ = 0.1f;
  async_loads_.push_back(op);
  return op;
}

void World::poll_async_loads() {
  for (auto& op : async_loads_) {
    auto& p = *op->pending_;
    if (op->done_) continue;
    if (!p.doc) {
      if (p.parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        op->progress_ = std::min(0.5f, op->progress_ + 0.05f);
        continue;
      }
      try {
        auto doc = std::make_shared<SceneDocument>();
        doc->name = op->scene_;
        doc->file = assets_.path_of("scenes/" + op->scene_).string();
        doc->doc = p.parsed.get();
        scene_io::build_scene(*this, *doc);
        p.doc = doc;
        op->progress_ = 0.9f;
      } catch (const std::exception& e) {
        op->error_ = e.what();
        op->done_ = true;
        log::error(std::string("scene load failed: ") + e.what());
        continue;
      }
    }
    if (op->allow_activation && !pending_scene_) {
      pending_scene_ = p.doc;
      p.doc.reset();
      op->progress_ = 1.f;
      op->done_ = true;
    }
  }
  async_loads_.erase(std::remove_if(async_loads_.begin(), async_loads_.end(), [](auto& o) { return o->done_; }),
                     async_loads_.end());
}

}  // namespace eng
