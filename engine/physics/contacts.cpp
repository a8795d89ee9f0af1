/*
 * Turns the contacts of one physics step into enter and exit callbacks on components. Manifold
 * contacts and swept trigger overlaps both go through add(), which files each pair in current_
 * under its ordered collider ids. finish() then merges that list with previous_, the pairs of the
 * last step, and hands the differences to deliver(). It must run after the step's pairs are in,
 * because it empties current_ for the next one.
 */
#include "engine/physics/internal/contacts.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics/internal/physics_access.h"

namespace eng {

using physics_detail::Access;
using physics_detail::to_vec;

namespace {
// Closer than this counts as touching; Bullet keeps points up to a few centimetres apart.
constexpr float kTouchSlop = 0.001f;

// Orders pairs by first id, then second: (1, 9) comes before (2, 3). The sort and the merge in
// finish() must agree on this order.
bool key_less(uint64_t a0, uint64_t b0, uint64_t a1, uint64_t b1) { return a0 < a1 || (a0 == a1 && b0 < b1); }
}  // namespace

// Holds handles where Touch holds raw pointers, because a callback may destroy a collider that a
// later event still names.
struct ContactTracker::Event {
  bool enter = false;
  bool trigger = false;
  Ref<Collider> a, b;
  Vec3 point{0.f};
  Vec3 normal{0.f, 1.f, 0.f};    // from b towards a
  Vec3 velocity_of_b{0.f};       // b's point velocity minus a's
};

void ContactTracker::gather(btCollisionDispatcher& d) {
  int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    if (points == 0) continue;
    // Distance is negative when shapes penetrate, so the smallest is the deepest. Of 0.004, -0.002
    // and 0.01 the second point wins, and the pair counts as touching.
    int best = 0;
    for (int p = 1; p < points; ++p)
      if (m->getContactPoint(p).getDistance() < m->getContactPoint(best).getDistance()) best = p;
    const btManifoldPoint& pt = m->getContactPoint(best);
    Collider* c0 = Access::collider_of(m->getBody0(), pt.m_index0);
    Collider* c1 = Access::collider_of(m->getBody1(), pt.m_index1);
    // Objects without a known owner give null, as does a body with no colliders.
    if (!c0 || !c1 || c0 == c1) continue;
    Vec3 point = (to_vec(pt.getPositionWorldOnA()) + to_vec(pt.getPositionWorldOnB())) * 0.5f;
    // Bullet's normal points from body 1 towards body 0.
    add(*c0, *c1, point, to_vec(pt.m_normalWorldOnB), pt.getDistance() <= kTouchSlop);
  }
}

// The upward normal is only a filler: trigger callbacks receive the other object and no contact
// data. If the next step does not report the pair again, it exits then.
void ContactTracker::add_overlap(Collider& a, Collider& b, const Vec3& point) {
  add(a, b, point, Vec3(0.f, 1.f, 0.f), true);
}

void ContactTracker::add(Collider& a, Collider& b, const Vec3& point, const Vec3& normal_towards_a, bool touching) {
  // A trigger riding on a body does not report that body.
  RigidBody* ra = a.reporting_body();
  // Two colliders without a body both give null here and must still be able to pair, hence the
  // test of ra first.
  if (ra && ra == b.reporting_body()) return;
  Touch t;
  t.point = point;
  t.touching = touching;
  t.trigger = Access::trigger(a) || Access::trigger(b);
  // Ids 7 and 3 are stored as (3, 7) whichever came first, so a pair has one key in every step.
  // Swapping the sides also flips the normal, which keeps it pointing from b towards a.
  if (Access::id(a) < Access::id(b)) {
    t.id_a = Access::id(a), t.id_b = Access::id(b), t.a = &a, t.b = &b, t.normal = normal_towards_a;
  } else {
    t.id_a = Access::id(b), t.id_b = Access::id(a), t.a = &b, t.b = &a, t.normal = -normal_towards_a;
  }
  current_.push_back(t);
}

// Touch keeps raw pointers, so a departing collider must be erased from both lists. remove_if
// preserves the order of the rest, which leaves previous_ sorted for the next merge.
void ContactTracker::forget(const Collider& c) {
  uint64_t id = Access::id(c);
  auto gone = [id](const Touch& t) { return t.id_a == id || t.id_b == id; };
  previous_.erase(std::remove_if(previous_.begin(), previous_.end(), gone), previous_.end());
  current_.erase(std::remove_if(current_.begin(), current_.end(), gone), current_.end());
}

void ContactTracker::finish() {
  std::sort(current_.begin(), current_.end(),
            [](const Touch& x, const Touch& y) { return key_less(x.id_a, x.id_b, y.id_a, y.id_b); });
  // One pair may come from several manifolds (compound children, a sweep and a manifold).
  size_t w = 0;
  // Compacts in place: w never passes r, so no unread entry is overwritten. Among duplicates a
  // touching entry replaces one that merely has contact points; otherwise a real touch could be
  // missed.
  for (size_t r = 0; r < current_.size(); ++r) {
    if (w > 0 && current_[w - 1].id_a == current_[r].id_a && current_[w - 1].id_b == current_[r].id_b) {
      if (current_[r].touching && !current_[w - 1].touching) current_[w - 1] = current_[r];
      continue;
    }
    current_[w++] = current_[r];
  }
  current_.resize(w);

  std::vector<Event> exits, enters;
  std::vector<Touch> kept;
  kept.reserve(current_.size());
  auto make_event = [](const Touch& t, bool enter) {
    Event e;
    e.enter = enter;
    e.trigger = t.trigger;
    e.a = t.a;
    e.b = t.b;
    e.point = t.point;
    e.normal = t.normal;
    // An enter uses the velocities from before the step, since the solver has already altered the
    // current ones; an exit uses the step's result.
    if (!t.trigger)
      e.velocity_of_b = Access::point_velocity(*t.b, t.point, enter) - Access::point_velocity(*t.a, t.point, enter);
    return e;
  };
  // Walks both sorted lists together. With current (1,2), (3,4) and previous (1,2), (2,5), the
  // pair (1,2) continues, (2,5) exits and (3,4) enters if it touches.
  size_t i = 0, j = 0;
  while (i < current_.size() || j < previous_.size()) {
    bool take_current = j == previous_.size() ||
                        (i < current_.size() &&
                         key_less(current_[i].id_a, current_[i].id_b, previous_[j].id_a, previous_[j].id_b));
    bool take_previous = i == current_.size() ||
                         (j < previous_.size() &&
                          key_less(previous_[j].id_a, previous_[j].id_b, current_[i].id_a, current_[i].id_b));
    if (take_current) {
      // A new pair that is near but not touching is dropped rather than kept, so it can still
      // enter in a later step.
      if (current_[i].touching) {
        kept.push_back(current_[i]);
        enters.push_back(make_event(current_[i], true));
      }
      ++i;
    } else if (take_previous) {
      exits.push_back(make_event(previous_[j], false));
      ++j;
    } else {
      // A known pair survives without touching, as long as it was reported. Taking the current
      // entry refreshes the point and normal that a later exit will use.
      kept.push_back(current_[i]);
      ++i, ++j;
    }
  }
  // Both lists are settled before any callback runs, so a forget() triggered from a callback edits
  // the new previous_ and not a list being walked.
  previous_.swap(kept);
  current_.clear();

  // Exits first: something leaving one trigger for another hears it in that order.
  for (const auto* list : {&exits, &enters})
    for (const Event& e : *list) {
      Collider* a = e.a.get();
      Collider* b = e.b.get();
      if (!a || !b || !Access::registered(*a) || !Access::registered(*b)) continue;
      deliver(e, true);
      // The first delivery may have destroyed or switched off either collider, so both are looked
      // up again before the second side hears of it.
      a = e.a.get();
      b = e.b.get();
      if (!a || !b || !Access::registered(*a) || !Access::registered(*b)) continue;
      deliver(e, false);
    }
}

void ContactTracker::deliver(const Event& e, bool side_a) {
  Collider& self = side_a ? *e.a : *e.b;
  Collider& other = side_a ? *e.b : *e.a;
  Ref<Object> other_object(&other.object());
  // The collider's own object hears first, then the object of its body if that is a different one.
  std::vector<Ref<Object>> receivers{Ref<Object>(&self.object())};
  if (RigidBody* body = self.reporting_body(); body && &body->object() != &self.object())
    receivers.emplace_back(&body->object());
  Collision collision;
  collision.other = other_object;
  collision.point = e.point;
  // Each side sees the normal pointing from the other object towards itself, and the other's
  // velocity relative to its own.
  collision.normal = side_a ? e.normal : -e.normal;
  collision.relative_velocity = side_a ? e.velocity_of_b : -e.velocity_of_b;

  for (const Ref<Object>& receiver : receivers) {
    Object* r = receiver.get();
    if (!r) continue;
    // Callbacks may add or remove components, so the loop runs over a snapshot of handles.
    std::vector<Ref<Component>> components;
    for (Component* c : r->get_components<Component>()) components.emplace_back(c);
    for (const Ref<Component>& ref : components) {
      Component* c = ref.get();
      Object* o = other_object.get();
      // Checked before each component: once the other object is gone or the receiver is inactive,
      // the rest of this side's delivery is abandoned.
      if (!o || !receiver || !receiver->active_in_hierarchy()) return;
      if (!c) continue;
      if (e.trigger) {
        if (e.enter) c->on_trigger_enter(*o);
        else c->on_trigger_exit(*o);
      } else {
        if (e.enter) c->on_collision_enter(collision);
        else c->on_collision_exit(collision);
      }
    }
  }
}

}  // namespace eng
