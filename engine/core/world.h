#pragma once
// The world: every live object, the frame loop, systems, scenes and the clock.
//
// One frame (World::step), always in this order:
//   1. input: systems poll the touches of this frame (System::on_input)
//   2. first-frame calls (start) of components that became enabled and active since the last
//      frame, in the order they became so (creation order; scene order for a loaded scene)
//   3. zero or more physics steps of 0.02 s of game time; each: fixed_update of every started
//      component, then System::on_physics_step (simulation, then contact and trigger callbacks)
//   4. update of every started, enabled component of an active object
//   5. routines whose wait is over, then due delayed calls
//   6. System::on_advance: animation and navigation advance by the scaled frame time
//   7. late_update
//   8. end of frame: pending destructions, then a released scene switch (System::on_end_of_frame)
//   9. System::on_render
// Creation (awake) and enable run inside the call that creates an object, so messages and field
// writes made right after creating one arrive before its first frame. Updates go on at time
// scale 0 with a frame time of 0; physics does not step and game-time waits stand still.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/asset_db.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace eng {

class World;
class Template;
class Scheduler;
struct SceneDocument;
namespace scene_io {
struct Access;
}

// Engine services with per-frame hooks (physics, navigation, animation, rendering, input...).
class System {
 public:
  virtual ~System() = default;
  virtual void on_input(World&) {}
  virtual void on_physics_step(World&, float step) {}
  virtual void on_advance(World&, float dt) {}
  virtual void on_end_of_frame(World&) {}
  virtual void on_render(World&) {}
  // After a scene has been loaded and its objects created and enabled.
  virtual void on_scene_loaded(World&, const std::string& scene) {}
};

// A scene load in progress. Progress runs from 0 to 0.9 while loading and stays at 0.9 until
// allow_activation is set; the switch then happens at the end of that frame.
class SceneLoad {
 public:
  float progress() const { return progress_; }
  bool done() const { return done_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& scene() const { return scene_; }
  bool allow_activation = true;

 private:
  friend class World;
  std::string scene_;
  float progress_ = 0;
  bool done_ = false;
  std::string error_;
  struct Pending;
  std::shared_ptr<Pending> pending_;
};

class World {
 public:
  explicit World(std::filesystem::path asset_root);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world components and eng::Time talk to. The last constructed world is current.
  static World& current();
  static World* current_or_null();
  void make_current();

  // ---- objects ----
  Object& create(std::string name = "Object", Object* parent = nullptr);
  // Builds a copy of a template; creation and enable run before this returns.
  Object& instantiate(const Template& t, Object* parent = nullptr);
  Object& instantiate(const Template& t, const Vec3& position, const Quat& rotation, Object* parent = nullptr);
  // Destroys at the end of this frame, or after `delay` seconds of game time. Between frames it
  // destroys at once, except from inside an engine callback (an awake, a message...): then before
  // the next frame starts.
  void destroy(Object& o, float delay = 0);
  void destroy(Component& c);
  // Destroys at once (outside callbacks of that object only).
  void destroy_immediate(Object& o);
  // Keeps a root object (and its children) when another scene loads.
  void keep_across_scenes(Object& o);

  // ---- searches: destroyed objects and inactive ones are not found ----
  Object* find_with_tag(std::string_view tag) const;
  std::vector<Object*> find_all_with_tag(std::string_view tag) const;
  // Sends a message to the object with that tag; false when there is none (nothing is logged then:
  // the level may simply not have that object).
  bool send_to_tagged(std::string_view tag, std::string_view op, const Value& arg = {},
                      MessageOptions opt = MessageOptions::RequireReceiver);
  // "root/child/grandchild" (active objects only)
  Object* find(std::string_view path) const;
  template <class T>
  T* find_object_of_type(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> find_objects_of_type(bool include_inactive = false) const;
  const std::vector<Object*>& roots() const { return roots_; }
  size_t object_count() const { return objects_.size(); }

  // ---- frame ----
  void step(float unscaled_dt);
  // Runs `frames` frames of `dt` seconds each (tests).
  void run_frames(int frames, float dt);
  bool in_frame() const { return in_frame_; }
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  // When set, every frame takes exactly this time whatever the caller passes (tests, bots).
  void set_fixed_frame_time(float dt) { fixed_frame_time_ = dt; }
  float fixed_frame_time() const { return fixed_frame_time_; }
  int max_physics_steps_per_frame = 8;

  // ---- systems ----
  // The installed system of type S, or a new one with its default (null) backend. Every
  // system's `S::of(world)` is this: a small test never has to wire what it does not look at.
  template <class S>
  S& system_or_default() {
    if (S* s = system<S>()) return *s;
    if constexpr (std::is_constructible_v<S, World&>) return add_system<S>(*this);
    else return add_system<S>();
  }
  // A system may be added from inside another system's hook (a first use through S::of): hooks
  // are called by index, so the list may grow while it is being walked.
  template <class S, class... A>
  S& add_system(A&&... args) {
    auto s = std::make_unique<S>(std::forward<A>(args)...);
    S* raw = s.get();
    systems_.push_back(std::move(s));
    system_index_[std::type_index(typeid(S))] = raw;
    return *raw;
  }
  template <class S>
  S* system() const {
    auto it = system_index_.find(std::type_index(typeid(S)));
    return it == system_index_.end() ? nullptr : static_cast<S*>(it->second);
  }

  // ---- scenes ----
  AssetDb& assets() { return assets_; }
  // Scene "NAME" is the document "scenes/NAME". Parsed and checked now (throws LoadError on a bad
  // file, leaving the running scene as it was); switches at the end of this frame, or at once when
  // called between frames (from inside a callback between frames: at the end of the next frame).
  void load_scene(std::string_view name);
  std::shared_ptr<SceneLoad> load_scene_async(std::string_view name);
  void reload_scene();
  const std::string& active_scene() const { return active_scene_; }
  // Adds a scene's objects to the current one (no unloading).
  void load_scene_additive(std::string_view name);
  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  // ---- singletons: see singleton.h ----
  Component* singleton_slot(std::type_index t) const;
  void set_singleton_slot(std::type_index t, Component* c);

  // Marks an engine callback running outside a frame (creation, enable, a message, destruction).
  // Destruction asked for from inside one waits (see destroy) instead of freeing an object whose
  // callback is still on the stack.
  class CallbackScope {
   public:
    explicit CallbackScope(World& w) : w_(w) { ++w_.callback_depth_; }
    ~CallbackScope() { --w_.callback_depth_; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

   private:
    World& w_;
  };

 private:
  // ---- internals: only objects, components and the scene loader call these ----
  friend class Object;
  friend class Component;
  friend struct scene_io::Access;
  Scheduler& scheduler() { return *scheduler_; }
  void on_tag_changed(Object& o, const std::string& old_tag);
  void on_activation_changed(Object& o, bool now_active);
  void queue_start(Component& c);
  void on_component_attached(Component& c);
  // Creates an object without running component lifecycles (loaders set fields first).
  Object& create_bare(std::string name, Object* parent);
  void activate_loaded(Object& root);  // runs creation/enable for a freshly built tree
  void detach_root(Object& o);
  void attach_root(Object& o, int index = -1);

  struct DelayedDestroy {
    Ref<Object> object;
    double due;
  };

  void run_starts();
  void run_physics();
  void end_of_frame();
  void flush_destruction();
  void destroy_now(Object& o);
  // The component list keeps creation order; removed entries become holes until compaction.
  void forget_component(Component* c);
  void compact_components();
  // Built by a loader and not yet part of the scene (a held asynchronous load).
  static bool staged_in_hierarchy(const Object& o) {
    for (const Object* p = &o; p; p = p->parent_)
      if (p->staged_) return true;
    return false;
  }
  void switch_scene(const std::string& name, std::shared_ptr<SceneDocument> doc);
  std::shared_ptr<SceneDocument> read_scene(const std::string& name);
  void poll_async_loads();
  void abandon_scene_loads();  // the world is going: staged objects of unfinished loads go too

  AssetDb assets_;
  TimeState time_;
  float fixed_frame_time_ = 0;
  double physics_accumulator_ = 0;
  bool in_frame_ = false;
  int callback_depth_ = 0;
  bool quit_requested_ = false;
  uint64_t next_serial_ = 1;

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Object*> roots_;
  std::unordered_map<std::string, std::vector<Object*>> tags_;
  std::vector<Component*> components_;  // creation order; null where removed
  size_t component_holes_ = 0;
  std::vector<Ref<Component>> start_queue_;
  // Handles, not pointers: an entry may be freed meanwhile with an ancestor or by a scene switch.
  std::vector<Ref<Object>> pending_destroy_;
  std::vector<Ref<Component>> pending_component_removal_;
  std::vector<DelayedDestroy> delayed_destroy_;
  std::unique_ptr<Scheduler> scheduler_;
  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<std::type_index, System*> system_index_;
  std::unordered_map<std::type_index, Ref<Component>> singletons_;

  std::string active_scene_;
  std::string pending_scene_name_;
  std::shared_ptr<SceneDocument> pending_scene_;
  std::vector<std::shared_ptr<SceneLoad>> async_loads_;
};

// "Join my system on enable, leave on disable": a component that a system keeps in a list calls
// these from on_enable and on_disable. Joining installs the system if needed; leaving never does
// (a world being torn down may already have let it go).
template <class S, class C>
void join_system(C& c) {
  S::of(c.world()).track(&c);
}
template <class S, class C>
void leave_system(C& c) {
  if (S* s = c.world().template system<S>()) s->untrack(&c);
}

// Objects being destroyed are already missing, and a held scene load's objects are not there yet
// (even with include_inactive), as for the other searches.
template <class T>
T* World::find_object_of_type(bool include_inactive) const {
  for (Component* c : components_)
    if (c && !c->destroying_ && !c->object().destroying_ &&
        (include_inactive ? !staged_in_hierarchy(c->object()) : c->object().active_in_hierarchy()))
      if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> World::find_objects_of_type(bool include_inactive) const {
  std::vector<T*> out;
  for (Component* c : components_)
    if (c && !c->destroying_ && !c->object().destroying_ &&
        (include_inactive ? !staged_in_hierarchy(c->object()) : c->object().active_in_hierarchy()))
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

}  // namespace eng
