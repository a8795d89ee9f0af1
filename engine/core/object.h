#pragma once
// A scene object: transform, name, tag, layer, active flag, components and children.
// Objects are created and destroyed through the World; handles to them are eng::Ref<Object>.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/value.h"

namespace eng {

class World;

enum class Space { Self, World };

enum class MessageOptions { RequireReceiver, DontRequireReceiver };

inline constexpr const char* kUntagged = "Untagged";

class Object final : public Lifetime {
 public:
  ~Object() override;

  World& world() const { return *world_; }

  // ---- identity ----
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string_view tag);
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }
  // Destroy has been asked for (now or later); searches no longer see it.
  bool destroying() const { return destroying_; }

  // ---- activation ----
  bool active_self() const { return active_; }
  bool active_in_hierarchy() const;
  void set_active(bool active);

  // ---- transform ----
  const Vec3& local_position() const { return local_position_; }
  void set_local_position(const Vec3& p) { local_position_ = p; }
  const Quat& local_rotation() const { return local_rotation_; }
  void set_local_rotation(const Quat& q) { local_rotation_ = glm::normalize(q); }
  const Vec3& local_scale() const { return local_scale_; }
  void set_local_scale(const Vec3& s) { local_scale_ = s; }
  Vec3 local_euler_angles() const;
  void set_local_euler_angles(const Vec3& degrees);

  Vec3 position() const;
  void set_position(const Vec3& p);
  Quat rotation() const;
  void set_rotation(const Quat& q);
  Vec3 euler_angles() const;
  void set_euler_angles(const Vec3& degrees);
  Vec3 lossy_scale() const;
  void set_position_and_rotation(const Vec3& p, const Quat& q);

  Mat4 local_matrix() const;
  Mat4 local_to_world() const;
  Mat4 world_to_local() const;

  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;
  Vec3 transform_point(const Vec3& local) const;
  Vec3 inverse_transform_point(const Vec3& world) const;
  Vec3 transform_direction(const Vec3& local) const;
  Vec3 inverse_transform_direction(const Vec3& world) const;

  void translate(const Vec3& delta, Space space = Space::Self);
  void rotate(const Vec3& euler_degrees, Space space = Space::Self);
  void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void rotate_around(const Vec3& point, const Vec3& axis, float degrees);
  void look_at(const Vec3& target, const Vec3& up = kUp);
  void look_at(const Object& target, const Vec3& up = kUp);

  // ---- hierarchy ----
  Object* parent() const { return parent_; }
  // Re-parents; keeps the world pose unless keep_world is false. Null makes it a root.
  void set_parent(Object* parent, bool keep_world = true);
  const std::vector<Object*>& children() const { return children_; }
  int child_count() const { return static_cast<int>(children_.size()); }
  Object* child(int i) const;
  int sibling_index() const;
  void set_sibling_index(int i);
  Object& root();
  bool is_child_of(const Object& ancestor) const;
  // Walks names below this object: "gun/muzzle". Inactive objects are found too.
  Object* find(std::string_view path) const;
  // First object of that name anywhere below (depth first, hierarchy order).
  Object* find_descendant(std::string_view name) const;
  // Depth-first, hierarchy order, self first.
  template <class F>
  void visit(F&& f) {
    f(*this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->visit(f);
  }

  // ---- components ----
  template <class T>
  T* get_component() const;
  template <class T>
  T* get_component_in_parent() const;  // self, then nearest ancestor
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const;  // self first, hierarchy order
  template <class T>
  std::vector<T*> get_components() const;
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const;
  template <class T, class... Args>
  T* add_component(Args&&... args);
  Component* add_component(const TypeInfo& type);
  // Removal takes effect at the end of the frame.
  void remove_component(Component& c);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // ---- components by registered type name: how one game area reaches another whose headers it
  // must not include (the enemies' code from the player's, a vehicle from the HUD) ----
  Component* find_component(std::string_view type_name) const;
  // Self, then the nearest ancestor that has one.
  Component* find_component_in_parent(std::string_view type_name) const;
  // Self first, then the descendants in hierarchy order; inactive ones too.
  Component* find_component_in_children(std::string_view type_name) const;
  // Calls `op` on the first component of that type name on this object. False when there is no
  // such component or operation, or the argument does not fit (logged).
  bool call(std::string_view type_name, std::string_view op, const Value& arg = {});

  // ---- messages ----
  // Calls `op` on every component of this object that has it (enabled or not). Inactive objects
  // receive nothing. Returns whether some component answered.
  bool send_message(std::string_view op, const Value& arg = {},
                    MessageOptions opt = MessageOptions::RequireReceiver);
  bool send_message(std::string_view op, MessageOptions opt) { return send_message(op, Value{}, opt); }
  // This object, then each ancestor in turn.
  bool send_message_upwards(std::string_view op, const Value& arg = {},
                            MessageOptions opt = MessageOptions::RequireReceiver);
  // This object and all its descendants.
  bool broadcast_message(std::string_view op, const Value& arg = {},
                         MessageOptions opt = MessageOptions::RequireReceiver);

  // For scene loaders only: attach without lifecycle, set the flag without callbacks.
  Component* attach_for_loader(std::unique_ptr<Component> c) { return attach(std::move(c), false); }
  void loader_set_active(bool a) { active_ = a; }

  // Readable path from the root ("Player/camera/gun"), for messages.
  std::string path() const;

 private:
  friend class World;
  friend class Scheduler;
  explicit Object(World& w) : world_(&w) {}
  Component* attach(std::unique_ptr<Component> c, bool run_lifecycle);
  bool deliver(std::string_view op, const Value& arg);

  World* world_;
  std::string name_ = "Object";
  std::string tag_ = kUntagged;
  int layer_ = 0;
  bool active_ = true;
  bool destroying_ = false;
  bool kept_across_scenes_ = false;
  bool staged_ = false;  // built by a loader, not yet part of the scene
  uint64_t serial_ = 0;  // creation order
  size_t index_ = 0;     // slot in the world's object list

  Vec3 local_position_{0.f};
  Quat local_rotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 local_scale_{1.f};

  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Small steps on optional objects (a handle that may be empty or destroyed).
inline void set_active(const Ref<Object>& o, bool active) {
  if (o) o->set_active(active);
}
inline Vec3 position_or(const Ref<Object>& o, const Vec3& fallback) { return o ? o->position() : fallback; }
// True when the object's root carries the tag (a hit on a soldier's bone counts for the soldier).
inline bool root_tagged(Object& o, std::string_view tag) { return o.root().compare_tag(tag); }

// ---------------------------------------------------------------------------------------------

template <class T>
T* Object::get_component() const {
  for (const auto& c : components_)
    if (!c->destroying_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* Object::get_component_in_parent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (T* t = o->get_component<T>()) return t;
  return nullptr;
}

template <class T>
T* Object::get_component_in_children(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy()) return nullptr;
  if (T* t = get_component<T>()) return t;
  for (Object* ch : children_) {
    if (!include_inactive && !ch->active_) continue;
    if (T* t = ch->get_component_in_children<T>(include_inactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::get_components() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroying_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
std::vector<T*> Object::get_components_in_children(bool include_inactive) const {
  std::vector<T*> out;
  if (!include_inactive && !active_in_hierarchy()) return out;
  auto walk = [&](auto& self, const Object& o) -> void {
    for (T* t : o.get_components<T>()) out.push_back(t);
    for (Object* ch : o.children_)
      if (include_inactive || ch->active_) self(self, *ch);
  };
  walk(walk, *this);
  return out;
}

template <class T, class... Args>
T* Object::add_component(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  attach(std::move(c), true);
  return raw;
}

template <class C>
  requires std::is_base_of_v<Component, C>
void read_field(const Json& j, Ref<C>& v, LoadContext& c) {
  if (json_access::is_null(j)) {
    v.reset();
    return;
  }
  std::string path = json_access::as_string(j, c);
  std::string where = c.location();
  c.defer([&v, &c, path, where] {
    Object* o = c.resolve(path);
    if (!o) throw LoadError(where + ": no object at path '" + path + "'");
    C* comp = o->get_component<C>();
    if (!comp) throw LoadError(where + ": object '" + path + "' has no " + C::static_type().name);
    v = comp;
  });
}
template <class C>
  requires std::is_base_of_v<Component, C>
std::string field_text(const Ref<C>& v) {
  return v ? v->object().path() : "null";
}

}  // namespace eng
