#include "engine/physics/physics_system.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/internal/contacts.h"
#include "engine/physics/internal/physics_access.h"
#include "engine/physics/internal/trigger_sweep.h"

namespace eng {

using namespace physics_detail;

struct PhysicsSystem::Bullet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  // Moves by transform waiting to be swept into triggers at the next step.
  struct Sweep {
    Ref<Collider> mover;
    btTransform from, to;
  };
  std::vector<Sweep> sweeps;
  std::vector<Collider*> crossed;
  std::vector<std::pair<int, RigidBody*>> write_order;
};

namespace {
btTransform lone_transform(const Vec3& offset, const Pose& p) {
  return btTransform(to_bt(p.rotation), to_bt(p.position + p.rotation * offset));
}
int depth_of(const Object& o) {
  int d = 0;
  for (const Object* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}
}  // namespace

PhysicsSystem::PhysicsSystem(World& world)
    : world_(world), bt_(std::make_unique<Bullet>()), contacts_(std::make_unique<ContactTracker>()) {
  bt_->world.setGravity(to_bt(gravity_));
  // Static colliders are many and still; their bounds are refreshed when they move, not every step.
  bt_->world.setForceUpdateAllAabbs(false);
}

PhysicsSystem::~PhysicsSystem() {
  // Components leave before the systems when a world goes; anything still here is let go of
  // without touching it again.
  for (auto& j : joints_)
    if (j.in_world) bt_->world.removeConstraint(j.constraint);
  for (RigidBody* b : bodies_) {
    bt_->world.removeRigidBody(b->body_.get());
    b->in_world_ = false;
    b->system_ = nullptr;
  }
  for (Collider* c : lone_) {
    bt_->world.removeCollisionObject(c->lone_.get());
    c->system_ = nullptr;
  }
}

PhysicsSystem& PhysicsSystem::of(World& world) { return world.system_or_default<PhysicsSystem>(); }

void PhysicsSystem::set_gravity(const Vec3& g) {
  gravity_ = g;
  bt_->world.setGravity(to_bt(g));
  for (RigidBody* b : bodies_)
    if (b->use_gravity && !b->effective_kinematic()) b->body_->activate(true);
}

PhysicsSystem::Stats PhysicsSystem::stats() const {
  Stats s = stats_;
  s.bodies = bodies_.size();
  s.lone_colliders = lone_.size();
  s.touching_pairs = contacts_->pair_count();
  return s;
}

btDiscreteDynamicsWorld& PhysicsSystem::bullet_world() { return bt_->world; }

double PhysicsSystem::frame_stamp() const {
  // During a frame's phases objects show the pose the previous frame left them in.
  return world_.time().time - world_.time().scaled_frame_dt;
}

// ---- joining and leaving ----

void PhysicsSystem::queue(Collider& c) {
  c.system_ = this;
  c.pending_ = true;
  pending_colliders_.emplace_back(&c);
}

void PhysicsSystem::queue(RigidBody& b) {
  b.system_ = this;
  b.pending_ = true;
  pending_bodies_.emplace_back(&b);
}

void PhysicsSystem::withdraw(Collider& c) {
  if (c.pending_) {
    c.pending_ = false;  // its queue entry is skipped
  } else if (c.registered_) {
    unregister_collider(c);
  }
}

void PhysicsSystem::withdraw(RigidBody& b) {
  if (b.pending_) {
    b.pending_ = false;
  } else if (b.in_world_) {
    unregister_body(b);
  }
}

void PhysicsSystem::flush_pending() {
  // Colliders first: those under a waiting body wait for it, and the body then takes them all in
  // one rebuild instead of one per collider.
  while (!pending_colliders_.empty() || !pending_bodies_.empty()) {
    std::vector<Ref<Collider>> colliders;
    colliders.swap(pending_colliders_);
    for (auto& r : colliders)
      if (Collider* c = r.get(); c && c->pending_) {
        c->pending_ = false;
        register_collider(*c);
      }
    std::vector<Ref<RigidBody>> bodies;
    bodies.swap(pending_bodies_);
    for (auto& r : bodies)
      if (RigidBody* b = r.get(); b && b->pending_) {
        b->pending_ = false;
        register_body(*b);
      }
  }
  rehome_waiting();
}

// ---- colliders ----

RigidBody* PhysicsSystem::owner_for(const Collider& c) const {
  for (const Object* o = &c.object(); o; o = o->parent())
    if (RigidBody* b = o->get_component<RigidBody>(); b && b->is_active_and_enabled()) return b;
  return nullptr;
}

void PhysicsSystem::register_collider(Collider& c) {
  c.system_ = this;
  c.registered_ = true;
  c.id_ = next_collider_id_++;
  c.trigger_ = c.is_trigger;
  if (!c.build_shape()) return;  // the collider said why; it stays out until refreshed
  home(c);
}

void PhysicsSystem::unregister_collider(Collider& c) {
  contacts_->forget(c);
  unhome(c);
  c.shape_.reset();
  c.registered_ = false;
}

void PhysicsSystem::refresh_collider(Collider& c) {
  unhome(c);
  if (c.trigger_ != c.is_trigger) contacts_->forget(c);
  c.trigger_ = c.is_trigger;
  if (c.build_shape()) home(c);
}

void PhysicsSystem::home(Collider& c) {
  RigidBody* b = c.trigger_ ? nullptr : owner_for(c);
  if (!b) {
    make_lone(c);
  } else if (b->in_world_) {
    attach(c, *b);
  } else {
    // Its body is about to come (enabling after it in this same activation) and will claim it.
    c.home_ = Collider::Home::Waiting;
    waiting_.emplace_back(&c);
  }
}

void PhysicsSystem::unhome(Collider& c) {
  switch (c.home_) {
    case Collider::Home::Lone: drop_lone(c); break;
    case Collider::Home::Body: detach(c); break;
    case Collider::Home::Waiting:
      waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [&](const Ref<Collider>& r) { return r == &c; }),
                     waiting_.end());
      break;
    case Collider::Home::None: break;
  }
  c.home_ = Collider::Home::None;
}

void PhysicsSystem::make_lone(Collider& c) {
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(c.shape_.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  o->setFriction(c.friction);
  o->setRestitution(c.restitution);
  o->setRollingFriction(c.rolling_friction);
  o->setSpinningFriction(c.rolling_friction);
  o->setUserIndex(c.trigger_ ? kOwnerLoneTrigger : kOwnerLone);
  o->setUserPointer(&c);
  c.synced_layer_ = c.object().layer();
  set_layer_bits(*o, layer_bit(c.synced_layer_));
  Pose p = pose_of(c.object());
  o->setWorldTransform(lone_transform(c.offset_, p));
  o->setInterpolationWorldTransform(o->getWorldTransform());
  // Triggers stay awake so they notice sleeping scenery and bullets; scenery sleeps so its
  // bounds are not recomputed every step.
  o->forceActivationState(c.trigger_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  bt_->world.addCollisionObject(o.get(), c.trigger_ ? kGroupTrigger : kGroupStatic,
                                c.trigger_ ? kMaskTrigger : kMaskStatic);
  c.synced_position_ = p.position;
  c.synced_rotation_ = p.rotation;
  c.placed_ = false;
  c.lone_ = std::move(o);
  c.lone_slot_ = lone_.size();
  lone_.push_back(&c);
  c.home_ = Collider::Home::Lone;
  if (c.trigger_) ++trigger_count_;
}

void PhysicsSystem::drop_lone(Collider& c) {
  bt_->world.removeCollisionObject(c.lone_.get());
  size_t slot = c.lone_slot_;
  lone_[slot] = lone_.back();
  lone_[slot]->lone_slot_ = slot;
  lone_.pop_back();
  c.lone_.reset();
  if (c.trigger_) --trigger_count_;
}

void PhysicsSystem::attach(Collider& c, RigidBody& b) {
  c.body_ = &b;
  c.home_ = Collider::Home::Body;
  b.colliders_.push_back(&c);
  reinsert_body(b);
}

void PhysicsSystem::detach(Collider& c) {
  RigidBody& b = *c.body_;
  b.colliders_.erase(std::remove(b.colliders_.begin(), b.colliders_.end(), &c), b.colliders_.end());
  c.body_ = nullptr;
  c.child_index_ = -1;
  reinsert_body(b);
}

void PhysicsSystem::rehome_waiting() {
  if (waiting_.empty()) return;
  std::vector<Ref<Collider>> list;
  list.swap(waiting_);
  for (auto& r : list)
    if (Collider* c = r.get(); c && c->registered_ && c->home_ == Collider::Home::Waiting) {
      c->home_ = Collider::Home::None;
      home(*c);
    }
}

// ---- bodies ----

void PhysicsSystem::register_body(RigidBody& b) {
  b.system_ = this;
  // Claim the colliders of this object and of descendants without a body of their own.
  std::vector<Collider*> claim;
  auto walk = [&](auto& self, Object& o) -> void {
    if (&o != &b.object())
      if (RigidBody* other = o.get_component<RigidBody>(); other && other->is_active_and_enabled()) return;
    for (Collider* c : o.get_components<Collider>())
      if (c->registered_ && !c->trigger_ && c->shape_ && owner_for(*c) == &b) claim.push_back(c);
    for (Object* child : o.children())
      if (child->active_self()) self(self, *child);
  };
  walk(walk, b.object());
  for (Collider* c : claim) {
    unhome(*c);
    c->body_ = &b;
    c->home_ = Collider::Home::Body;
    b.colliders_.push_back(c);
  }
  b.rebuild();
  b.sampled_ = false;
  add_to_world(b);
  b.slot_ = bodies_.size();
  bodies_.push_back(&b);
  if (!b.effective_kinematic()) {
    b.body_->setLinearVelocity(to_bt(b.pending_velocity_));
    b.body_->setAngularVelocity(to_bt(b.pending_angular_));
  }
  b.pending_velocity_ = b.pending_angular_ = Vec3(0.f);
}

void PhysicsSystem::unregister_body(RigidBody& b) {
  if (!b.effective_kinematic()) {
    b.pending_velocity_ = to_vec(b.body_->getLinearVelocity());
    b.pending_angular_ = to_vec(b.body_->getAngularVelocity());
  }
  remove_from_world(b);
  size_t slot = b.slot_;
  bodies_[slot] = bodies_.back();
  bodies_[slot]->slot_ = slot;
  bodies_.pop_back();

  std::vector<Collider*> orphans;
  orphans.swap(b.colliders_);
  // The compound must not keep pointers to shapes that may be freed next.
  b.rebuild();
  // Only this component went (disabled or removed): its colliders carry on alone or join the next
  // body up. When the object itself goes, they are about to be switched off too.
  bool object_stays = b.object().active_in_hierarchy() && !b.object().destroying();
  for (Collider* c : orphans) {
    c->body_ = nullptr;
    c->child_index_ = -1;
    c->home_ = Collider::Home::None;
    if (object_stays) {
      home(*c);
    } else {
      c->home_ = Collider::Home::Waiting;
      waiting_.emplace_back(c);
    }
  }
}

void PhysicsSystem::reinsert_body(RigidBody& b) {
  bool was = b.in_world_;
  if (was) remove_from_world(b);
  b.rebuild();
  if (was) add_to_world(b);
}

void PhysicsSystem::add_to_world(RigidBody& b) {
  bool kinematic = b.effective_kinematic();
  bt_->world.addRigidBody(b.body_.get(), kinematic ? kGroupKinematic : kGroupDynamic,
                          kinematic ? kMaskKinematic : kMaskDynamic);
  // addRigidBody hands world gravity to every body; ours may have it switched off.
  if (!b.use_gravity) b.body_->setGravity(btVector3(0, 0, 0));
  b.in_world_ = true;
  for (auto& j : joints_)
    if (!j.in_world && (j.a == &b || j.b == &b) && j.a->in_world_ && j.b->in_world_) {
      bt_->world.addConstraint(j.constraint, true);
      j.in_world = true;
    }
}

void PhysicsSystem::remove_from_world(RigidBody& b) {
  for (auto& j : joints_)
    if (j.in_world && (j.a == &b || j.b == &b)) {
      bt_->world.removeConstraint(j.constraint);
      j.in_world = false;
    }
  bt_->world.removeRigidBody(b.body_.get());
  b.in_world_ = false;
}

void PhysicsSystem::add_joint(btTypedConstraint& joint, RigidBody& a, RigidBody& b) {
  joints_.push_back({&joint, &a, &b, false});
  if (a.in_world_ && b.in_world_) {
    bt_->world.addConstraint(&joint, true);
    joints_.back().in_world = true;
  }
}

void PhysicsSystem::remove_joint(btTypedConstraint& joint) {
  for (auto it = joints_.begin(); it != joints_.end(); ++it)
    if (it->constraint == &joint) {
      if (it->in_world) bt_->world.removeConstraint(&joint);
      joints_.erase(it);
      return;
    }
}

void PhysicsSystem::forget_joints_of(RigidBody& b) {
  for (auto it = joints_.begin(); it != joints_.end();) {
    if (it->a == &b || it->b == &b) {
      if (it->in_world) bt_->world.removeConstraint(it->constraint);
      it = joints_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- the step ----

void PhysicsSystem::sync_lone(Collider& c) {
  const Object& object = c.object();
  if (object.layer() != c.synced_layer_) {
    c.synced_layer_ = object.layer();
    set_layer_bits(*c.lone_, layer_bit(c.synced_layer_));
  }
  Pose p = pose_of(object);
  if (p.position == c.synced_position_ && p.rotation == c.synced_rotation_) return;
  btTransform to = lone_transform(c.offset_, p);
  if (c.placed_ && c.continuous && !c.trigger_ && trigger_count_ > 0 && c.shape_->isConvex())
    bt_->sweeps.push_back({Ref<Collider>(&c), c.lone_->getWorldTransform(), to});
  c.lone_->setWorldTransform(to);
  bt_->world.updateSingleAabb(c.lone_.get());
  c.synced_position_ = p.position;
  c.synced_rotation_ = p.rotation;
}

void PhysicsSystem::sync_dynamic(RigidBody& b) {
  Pose p = pose_of(b.object());
  if (p.position == b.synced_position_ && p.rotation == b.synced_rotation_) return;
  // Moved by hand since the last step: put the body there and let it carry on from there.
  b.set_world_pose(p.position, p.rotation, true);
  b.body_->activate(true);
}

void PhysicsSystem::sync_body(RigidBody& b) {
  if (!b.in_world_) return;
  b.refresh_layer_bits();
  if (b.effective_kinematic()) {
    Pose p = pose_of(b.object());
    if (!(p.position == b.synced_position_ && p.rotation == b.synced_rotation_))
      b.set_world_pose(p.position, p.rotation, false);
    // Two different poses under one frame stamp: moved in fixed_update (one step apart) or moved
    // in this frame's updates (one frame apart).
    const TimeState& t = world_.time();
    float fallback = t.in_physics_step || t.scaled_frame_dt <= 0 ? t.fixed_delta_time : t.scaled_frame_dt;
    b.sample_motion(p.position, p.rotation, frame_stamp(), fallback);
  } else {
    sync_dynamic(b);
  }
}

void PhysicsSystem::sync_transforms() {
  flush_pending();
  for (Collider* c : lone_) sync_lone(*c);
  for (RigidBody* b : bodies_) sync_body(*b);
}

void PhysicsSystem::write_back() {
  // Parents first: a child's world pose is set through its parent's.
  auto& order = bt_->write_order;
  order.clear();
  for (RigidBody* b : bodies_)
    if (!b->effective_kinematic() && (b->body_->isActive() || b->object().parent()))
      order.emplace_back(depth_of(b->object()), b);
  std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [depth, b] : order) {
    Pose body = to_pose(b->body_->getWorldTransform());
    Pose object = body * inverse(Pose{b->principal_position_, b->principal_rotation_});
    b->object().set_position_and_rotation(object.position, object.rotation);
  }
  for (auto& [depth, b] : order) {
    Pose now = pose_of(b->object());
    b->synced_position_ = now.position;
    b->synced_rotation_ = now.rotation;
  }
}

void PhysicsSystem::on_physics_step(World&, float step) {
  auto started = std::chrono::steady_clock::now();

  // 1. sync
  flush_pending();
  for (Collider* c : lone_) {
    sync_lone(*c);
    c->placed_ = true;
  }
  for (RigidBody* b : bodies_) {
    b->reconcile();
    sync_body(*b);
    if (!b->effective_kinematic()) {
      b->pre_step_velocity_ = to_vec(b->body_->getLinearVelocity());
      b->pre_step_angular_ = to_vec(b->body_->getAngularVelocity());
    }
  }

  // 2. simulate: one step of exactly this length (no sub-stepping: the core keeps the clock)
  bt_->world.stepSimulation(step, 0);

  // 3. write back
  write_back();

  // 4. contacts
  contacts_->gather(bt_->dispatcher);
  for (auto& s : bt_->sweeps) {
    Collider* mover = s.mover.get();
    if (!mover || !mover->registered_ || mover->home_ != Collider::Home::Lone) continue;
    bt_->crossed.clear();
    sweep_into_triggers(bt_->world, *mover->lone_, *static_cast<const btConvexShape*>(mover->shape_.get()), s.from,
                        s.to, bt_->crossed);
    ++stats_.trigger_sweeps;
    for (Collider* trigger : bt_->crossed) contacts_->add_overlap(*mover, *trigger, to_vec(s.to.getOrigin()));
  }
  bt_->sweeps.clear();

  // 5. callbacks
  contacts_->finish();

  ++stats_.steps;
  stats_.step_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

}  // namespace eng
