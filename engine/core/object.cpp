/*
 * Keeps the scene tree consistent: it moves and re-parents objects, switches them on and off,
 * attaches components and delivers messages to them. Only local position, rotation and scale are
 * stored, so world values are rebuilt by walking the parent chain on each call and children follow
 * a moved parent without being touched. An object sits either in its parent's child list or in the
 * world's root list, and the hierarchy methods update link and list together. Effective activity
 * also comes from the chain, so code that may change it compares the state before and after and
 * tells the World only about a real difference.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

Object::~Object() = default;

void Object::set_tag(std::string_view tag) {
  if (tag == tag_) return;
  // The old tag is moved out before the overwrite because the world is told about both: the object
  // already carries the new one when the callback runs.
  std::string old = std::move(tag_);
  tag_ = std::string(tag);
  world_->on_tag_changed(*this, old);
}

// One inactive or staged object anywhere up the chain switches off the whole branch below it.
bool Object::active_in_hierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_ || o->staged_) return false;
  return true;
}

// ---- transform ----

Mat4 Object::local_matrix() const {
  // The product applies right to left: scale, then rotation, then translation. With scale 2, no
  // rotation and position x = 5, a local x of 1 lands at 1 * 2 + 5 = 7.
  Mat4 m = glm::translate(Mat4(1.f), local_position_) * glm::mat4_cast(local_rotation_);
  return glm::scale(m, local_scale_);
}

Mat4 Object::local_to_world() const {
  Mat4 m = local_matrix();
  // Each ancestor multiplies on the left, so the nearest parent is applied first and the root
  // last.
  for (const Object* p = parent_; p; p = p->parent_) m = p->local_matrix() * m;
  return m;
}

Mat4 Object::world_to_local() const { return glm::inverse(local_to_world()); }

Vec3 Object::position() const {
  if (!parent_) return local_position_;
  // Only the parent's matrix is needed: an object's own rotation and scale do not move its origin.
  return Vec3(parent_->local_to_world() * Vec4(local_position_, 1.f));
}

void Object::set_position(const Vec3& p) {
  // The parent matrix is inverted here, which needs a non-zero scale on every axis of each
  // ancestor.
  local_position_ = parent_ ? Vec3(parent_->world_to_local() * Vec4(p, 1.f)) : p;
}

Quat Object::rotation() const {
  Quat q = local_rotation_;
  // Rotations are combined without the matrices, so scale in the chain has no influence on the
  // result.
  for (const Object* p = parent_; p; p = p->parent_) q = p->local_rotation_ * q;
  return q;
}

void Object::set_rotation(const Quat& q) {
  // World rotation is parent * local, so the local part is inverse(parent) * q. Normalizing keeps
  // rounding errors from building up over repeated turns.
  local_rotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Object::set_position_and_rotation(const Vec3& p, const Quat& q) {
  set_position(p);
  set_rotation(q);
}

Vec3 Object::local_euler_angles() const { return eng::euler_angles(local_rotation_); }
void Object::set_local_euler_angles(const Vec3& d) { local_rotation_ = euler(d); }
Vec3 Object::euler_angles() const { return eng::euler_angles(rotation()); }
void Object::set_euler_angles(const Vec3& d) { set_rotation(euler(d)); }

Vec3 Object::lossy_scale() const {
  // A per-axis product that ignores the rotations between levels, so it is only approximate where
  // a rotated child sits below a non-uniformly scaled parent.
  Vec3 s = local_scale_;
  for (const Object* p = parent_; p; p = p->parent_) s *= p->local_scale_;
  return s;
}

Vec3 Object::forward() const { return rotation() * kForward; }
Vec3 Object::right() const { return rotation() * kRight; }
Vec3 Object::up() const { return rotation() * kUp; }

Vec3 Object::transform_point(const Vec3& p) const { return Vec3(local_to_world() * Vec4(p, 1.f)); }
Vec3 Object::inverse_transform_point(const Vec3& p) const { return Vec3(world_to_local() * Vec4(p, 1.f)); }
// Directions use the rotation alone, so their length is kept; the point versions above also apply
// scale and position.
Vec3 Object::transform_direction(const Vec3& d) const { return rotation() * d; }
Vec3 Object::inverse_transform_direction(const Vec3& d) const {
  return eng::inverse_transform_direction(rotation(), d);
}

void Object::translate(const Vec3& delta, Space space) {
  set_position(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Object::rotate(const Vec3& e, Space space) {
  Quat q = euler(e);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) local_rotation_ = glm::normalize(local_rotation_ * q);
  else set_rotation(q * rotation());
}

void Object::rotate(const Vec3& axis, float degrees, Space space) {
  Quat q = angle_axis(degrees, axis);
  if (space == Space::Self) local_rotation_ = glm::normalize(local_rotation_ * q);
  else set_rotation(q * rotation());
}

void Object::rotate_around(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = angle_axis(degrees, axis);
  // The offset from the pivot is turned, then added back. An object at x = 3 turned 180 degrees
  // about +Y around a pivot at x = 1 has offset 2, which becomes -2, and ends at x = -1.
  set_position(point + q * (position() - point));
  set_rotation(q * rotation());
}

void Object::look_at(const Vec3& target, const Vec3& up) {
  Vec3 d = target - position();
  // A target at the object's own position gives no direction to face, so the rotation stays as it
  // is.
  if (glm::length(d) < 1e-6f) return;
  set_rotation(look_rotation(d, up));
}

void Object::look_at(const Object& target, const Vec3& up) { look_at(target.position(), up); }

// ---- hierarchy ----

void Object::set_parent(Object* parent, bool keep_world) {
  if (parent == parent_) return;
  // The walk starts at the new parent itself, so passing this object is refused as well. A cycle
  // would make every loop over parent_ endless.
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) {
      log::error("cannot make '" + path() + "' a child of its own descendant");
      return;
    }
  // Activity and world pose all derive from the parent chain, so they must be read before the
  // links change.
  bool was_active = active_in_hierarchy();
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossy_scale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else {
    world_->detach_root(*this);
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  else world_->attach_root(*this);
  if (keep_world) {
    // These setters convert through the new parent, so they must run after parent_ has been
    // switched.
    set_position(wp);
    set_rotation(wr);
    Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3(1.f);
    // World scale 6 under a parent scale of 2 gives local scale 3. An axis where the parent's
    // scale is zero cannot be divided and takes the world scale unchanged.
    local_scale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  bool now_active = active_in_hierarchy();
  if (was_active != now_active) world_->on_activation_changed(*this, now_active);
}

Object* Object::child(int i) const {
  return i >= 0 && i < static_cast<int>(children_.size()) ? children_[i] : nullptr;
}

int Object::sibling_index() const {
  const auto& list = parent_ ? parent_->children_ : world_->roots();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Object::set_sibling_index(int i) {
  if (!parent_) {
    world_->detach_root(*this);
    world_->attach_root(*this, i);
    return;
  }
  auto& sib = parent_->children_;
  // Taken out first, so the index counts positions among the remaining siblings. With three left,
  // -5 is clamped to 0 and 99 to 3, which is the end.
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  i = std::clamp(i, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + i, this);
}

Object& Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

// An object counts as a child of itself, since the walk starts here.
bool Object::is_child_of(const Object& ancestor) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

Object* Object::find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty and "." parts are skipped, so "gun//./muzzle" equals "gun/muzzle", and an empty path
    // returns this object.
    if (part.empty() || part == ".") continue;
    const Object* next = nullptr;
    for (Object* ch : cur->children_)
      if (ch->name_ == part && !ch->destroying_) {
        // The first match is final: if two children share a name, the second is not tried when the
        // rest of the path fails.
        next = ch;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Object*>(cur);
}

Object* Object::find_descendant(std::string_view name) const {
  for (Object* ch : children_) {
    if (ch->name_ == name && !ch->destroying_) return ch;
    // A match deep below an earlier child wins over a later direct child.
    if (Object* o = ch->find_descendant(name)) return o;
  }
  return nullptr;
}

std::string Object::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

// ---- components ----

Component* Object::attach(std::unique_ptr<Component> c, bool run_lifecycle) {
  Component* raw = c.get();
  // The owner is set before the world hears of the component and before awake, so both can already
  // reach the object.
  raw->object_ = this;
  components_.push_back(std::move(c));
  world_->on_component_attached(*raw);
  if (run_lifecycle && active_in_hierarchy()) {
    World::CallbackScope scope(*world_);  // an awake that destroys this object must not free it here
    raw->awoken_ = true;
    raw->awake();
    // Everything is checked again because awake may have disabled or destroyed the component, made
    // it live already, or deactivated the object.
    if (raw->enabled_ && !raw->destroying_ && !raw->live_ && active_in_hierarchy()) {
      raw->live_ = true;
      raw->on_enable();
      world_->queue_start(*raw);
    }
  }
  return raw;
}

Component* Object::add_component(const TypeInfo& type) {
  if (!type.create) {
    log::error("component type '" + type.name + "' cannot be created by name");
    return nullptr;
  }
  return attach(type.create(), true);
}

void Object::remove_component(Component& c) { world_->destroy(c); }

Component* Object::find_component(std::string_view type_name) const {
  for (const auto& c : components_)
    if (!c->destroying_ && c->type().name == type_name) return c.get();
  return nullptr;
}

Component* Object::find_component_in_parent(std::string_view type_name) const {
  for (const Object* o = this; o; o = o->parent_)
    if (Component* c = o->find_component(type_name)) return c;
  return nullptr;
}

Component* Object::find_component_in_children(std::string_view type_name) const {
  if (Component* c = find_component(type_name)) return c;
  for (Object* ch : children_)
    if (Component* c = ch->find_component_in_children(type_name)) return c;
  return nullptr;
}

bool Object::call(std::string_view type_name, std::string_view op, const Value& arg) {
  Component* c = find_component(type_name);
  return c && c->call(op, arg);
}

// ---- messages ----

bool Object::deliver(std::string_view op, const Value& arg) {
  bool answered = false;
  World::CallbackScope scope(*world_);  // a receiver that destroys this object must not free it here
  // Receivers may add components; look only at those present when the message arrived.
  size_t n = components_.size();
  // The second bound covers a list that became shorter during a call.
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroying_) continue;
    const OpInfo* info = c->type().find_op(op);
    if (!info) continue;
    // Set before the call: a component that has the operation but rejects the argument still
    // counts as a receiver, so the conversion error is logged without a second "no receiver" one.
    answered = true;
    std::string why;
    if (!info->call(*c, arg, why))
      log::error("message '" + std::string(op) + "' to " + c->type().name + " on '" + path() + "': " + why);
  }
  return answered;
}

bool Object::send_message(std::string_view op, const Value& arg, MessageOptions opt) {
  bool answered = active_in_hierarchy() && !destroying_ && deliver(op, arg);
  if (!answered && opt == MessageOptions::RequireReceiver)
    log::error("message '" + std::string(op) + "' to '" + path() + "' has no receiver");
  return answered;
}

bool Object::send_message_upwards(std::string_view op, const Value& arg, MessageOptions opt) {
  bool answered = false;
  if (active_in_hierarchy()) {
    Ref<Object> self(this);
    // |= does not short-circuit, so the message keeps climbing after someone has answered.
    for (Object* o = this; o; o = o->parent_) answered |= o->deliver(op, arg);
  }
  if (!answered && opt == MessageOptions::RequireReceiver)
    log::error("message '" + std::string(op) + "' sent up from '" + path() + "' has no receiver");
  return answered;
}

bool Object::broadcast_message(std::string_view op, const Value& arg, MessageOptions opt) {
  bool answered = false;
  if (active_in_hierarchy()) {
    std::vector<Ref<Object>> all;
    // The receivers are collected before the first delivery, since a receiver may rearrange the
    // tree. Each handle and its activity are then tested again just before its turn.
    visit([&](Object& o) { all.emplace_back(&o); });
    for (auto& r : all)
      if (r && r->active_in_hierarchy()) answered |= r->deliver(op, arg);
  }
  if (!answered && opt == MessageOptions::RequireReceiver)
    log::error("message '" + std::string(op) + "' broadcast from '" + path() + "' has no receiver");
  return answered;
}

}  // namespace eng

namespace eng {

void Object::set_active(bool active) {
  if (active_ == active) return;
  bool was = active_in_hierarchy();
  active_ = active;
  bool now = active_in_hierarchy();
  // Below an inactive parent only the flag changes; the callbacks wait until the whole chain
  // becomes active.
  if (was != now) world_->on_activation_changed(*this, now);
}

}  // namespace eng
