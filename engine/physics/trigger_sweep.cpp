/*
 * Sweeps a convex shape from one pose to another and collects the lone triggers it crosses. Bullet
 * asks the callback which objects to test, then hands it the hits, which are added to the caller's
 * list.
 */
#include "engine/physics/internal/trigger_sweep.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <algorithm>

#include "engine/physics/internal/physics_access.h"

namespace eng {

using physics_detail::Access;

namespace {

struct TriggerSweep final : btCollisionWorld::ConvexResultCallback {
  TriggerSweep(const btCollisionObject& self, std::vector<Collider*>& out) : self_(self), out_(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // Replaces Bullet's usual group and mask test: only the owner tag counts, and the mover itself
    // is left out.
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != &self_ && o->getUserIndex() == physics_detail::kOwnerLoneTrigger;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    Collider* c = Access::collider_of(r.m_hitCollisionObject, -1);
    // The list is not cleared first, so colliders already in it are not added twice.
    if (c && std::find(out_.begin(), out_.end(), c) == out_.end()) out_.push_back(c);
    // Leave the closest fraction alone so triggers further along are reported too.
    return m_closestHitFraction;
  }

  const btCollisionObject& self_;
  std::vector<Collider*>& out_;
};

}  // namespace

void sweep_into_triggers(const btCollisionWorld& world, const btCollisionObject& mover, const btConvexShape& shape,
                         const btTransform& from, const btTransform& to, std::vector<Collider*>& crossed) {
  TriggerSweep cb(mover, crossed);
  world.convexSweepTest(&shape, from, to, cb);
}

}  // namespace eng
