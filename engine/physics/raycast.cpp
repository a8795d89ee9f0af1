// Ray casts and overlap queries of PhysicsSystem.
#include "engine/physics/raycast.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics/internal/physics_access.h"
#include "engine/physics/physics_system.h"

namespace eng {

using namespace physics_detail;

namespace {

bool layer_wanted(uint32_t mask, const Collider& c) { return (mask & layer_bit(c.object().layer())) != 0; }

// Whether a collision object may hold a collider the query wants (a body: any of its colliders),
// from what the collision object itself carries: kind and layer bits.
bool object_wanted(const btCollisionObject* o, uint32_t mask, QueryTriggers triggers) {
  // The trigger test covers lone triggers only; a body may mix colliders, so it passes here on its
  // layer bits and its colliders are examined one by one later.
  int kind = o->getUserIndex();
  if (kind == kOwnerNone || (kind == kOwnerLoneTrigger && triggers == QueryTriggers::Ignore)) return false;
  return (layer_bits(*o) & mask) != 0;
}

enum class BoxRay { Hit, Miss, StartsInside };

// Where a ray segment (from + t * (to - from), t in 0..1) enters a box collider, with the face
// normal there.
BoxRay box_entry(const btCollisionObject& o, const btVector3& from, const btVector3& to, float& t_out,
                 btVector3& normal) {
  // The cast relies on the caller having checked for BOX_SHAPE_PROXYTYPE.
  const auto& box = static_cast<const btBoxShape&>(*o.getCollisionShape());
  const btTransform& t = o.getWorldTransform();
  btVector3 half = box.getHalfExtentsWithMargin();
  btVector3 a = t.invXform(from);
  // A direction is rotated but not moved; the transpose is the inverse of a rotation. Lengths are
  // kept, so t means the same fraction of the segment in box space as in the world.
  btVector3 d = t.getBasis().transpose() * (to - from);
  float enter = -1e30f, leave = 1e30f;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing would blow up. A start outside them can't get in,
    // and a start between them leaves the range of t unchanged.
    if (std::fabs(d[i]) < 1e-12f) {
      if (a[i] < -half[i] || a[i] > half[i]) return BoxRay::Miss;
      continue;
    }
    float inv = 1.f / d[i];
    // Where the ray crosses the two faces of this axis. With a = -5, d = 10 and half = 1 that is
    // t0 = 0.4 and t1 = 0.6. The latest entry and the earliest exit over the axes bound the part
    // inside the box.
    float t0 = (-half[i] - a[i]) * inv, t1 = (half[i] - a[i]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) enter = t0, axis = i;
    leave = std::min(leave, t1);
  }
  // In turn: the slabs are never all crossed at once, the box lies behind the start, or it begins
  // beyond the end.
  if (enter > leave || leave < 0.f || enter > 1.f) return BoxRay::Miss;
  // axis stays -1 when no component of d is large enough to use, so there is no entry face to
  // report.
  if (enter < 0.f || axis < 0) return BoxRay::StartsInside;
  btVector3 local(0, 0, 0);
  // A ray moving towards +x enters through the -x face, so the normal opposes the direction.
  local[axis] = d[axis] > 0 ? -1.f : 1.f;
  normal = t.getBasis() * local;
  t_out = enter;
  return BoxRay::Hit;
}

// Walks Bullet's broadphase along a ray (as btCollisionWorld::rayTest does) and tests what it meets:
// boxes with the exact slab test above, which is several times cheaper than the general convex cast
// Bullet uses for them; every other shape with Bullet's own narrowphase. Layers and triggers are
// filtered first from what the collision object carries.
class RayWalk final : public btBroadphaseRayCallback {
 public:
  struct Hit {
    Collider* collider;
    float fraction;
    btVector3 normal;
  };

  RayWalk(const btVector3& from, const btVector3& to, uint32_t mask, QueryTriggers triggers, bool every)
      : from_(from), to_(to), mask_(mask), triggers_(triggers), every_(every) {
    // Needs from and to to differ; the queries return early on a zero direction or length.
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // The broadphase measures along the unit direction, so its limit is the length in world units,
    // while hits are kept as fractions from 0 to 1.
    m_lambda_max = dir.dot(to - from);
    from_t_.setIdentity();
    from_t_.setOrigin(from);
    to_t_.setIdentity();
    to_t_.setOrigin(to);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    // Reached when only the nearest hit is wanted and one lies at the very start: nothing can be
    // nearer.
    if (closest_ <= 0) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!object_wanted(o, mask_, triggers_)) return true;
    if (o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      float t;
      btVector3 n;
      switch (box_entry(*o, from_, to_, t, n)) {
        case BoxRay::Hit:
          // Index -1 stands for no compound child. The layer is tested again because
          // object_wanted() saw only the bits of the whole object.
          if (Collider* c = Access::collider_of(o, -1); c && layer_wanted(mask_, *c)) offer(c, t, n);
          return true;
        case BoxRay::Miss:
          return true;
        case BoxRay::StartsInside:
          break;  // whatever Bullet makes of it
      }
    }
    Narrow narrow(*this);
    btCollisionWorld::rayTestSingle(from_t_, to_t_, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                    o->getWorldTransform(), narrow);
    return true;
  }

  std::vector<Hit> hits;  // nearest first once sorted; one entry when only the nearest is wanted

 private:
  // Takes Bullet's narrowphase results for one collision object.
  struct Narrow final : btCollisionWorld::RayResultCallback {
    // Starting from the nearest hit so far lets Bullet drop farther ones early.
    explicit Narrow(RayWalk& walk) : walk_(walk) { m_closestHitFraction = walk.closest_; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
      // Compound children report their index as the triangle index.
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = Access::collider_of(r.m_collisionObject, child);
      // Returning the fraction unchanged keeps an unwanted collider from hiding a wanted one
      // behind it in the same body.
      if (!c || !layer_wanted(walk_.mask_, *c)) return m_closestHitFraction;
      btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      walk_.offer(c, r.m_hitFraction, n);
      // When every collider is wanted, closest_ stays 1, so children farther along the ray are
      // still reported.
      m_closestHitFraction = walk_.closest_;
      return m_closestHitFraction;
    }
    RayWalk& walk_;
  };

  void offer(Collider* c, float t, const btVector3& n) {
    if (t > closest_) return;
    if (!every_) {
      closest_ = t;
      hits.assign(1, {c, t, n});
      return;
    }
    // One collider can be hit at several places, such as the triangles of a mesh; 0.6 followed by
    // 0.4 leaves a single entry at 0.4.
    for (Hit& h : hits)
      if (h.collider == c) {
        if (t < h.fraction) h = {c, t, n};
        return;
      }
    hits.push_back({c, t, n});
  }

  btVector3 from_, to_;
  btTransform from_t_, to_t_;
  uint32_t mask_;
  QueryTriggers triggers_;
  bool every_;
  float closest_ = 1.f;
};

RayHit make_hit(Collider& c, const Vec3& origin, const Vec3& dir, float distance, const btVector3& normal) {
  RayHit h;
  h.distance = distance;
  h.point = origin + dir * distance;
  h.normal = normalized(to_vec(normal));
  h.collider = &c;
  h.collider_object = &c.object();
  h.object = Ref<Object>(&c.object());
  h.body = c.attached_body();
  return h;
}

}  // namespace

std::optional<RayHit> PhysicsSystem::raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                             uint32_t layer_mask, QueryTriggers triggers) {
  flush_pending();
  Vec3 dir = normalized(direction);
  // Keeps the end point finite even for an infinite max_distance.
  float length = std::min(max_distance, kUnlimitedRay);
  // Negated so that a NaN length is refused along with zero and negative ones.
  if (!(length > 0) || dir == Vec3(0.f)) return std::nullopt;
  btVector3 from = to_bt(origin), to = to_bt(origin + dir * length);
  RayWalk walk(from, to, layer_mask, triggers, false);
  bullet_world().getBroadphase()->rayTest(from, to, walk);
  if (walk.hits.empty()) return std::nullopt;
  const auto& h = walk.hits.front();
  // The fraction is of the shortened length: 0.4 on a 20 unit ray is a distance of 8.
  return make_hit(*h.collider, origin, dir, h.fraction * length, h.normal);
}

std::vector<RayHit> PhysicsSystem::raycast_all(const Vec3& origin, const Vec3& direction, float max_distance,
                                               uint32_t layer_mask, QueryTriggers triggers) {
  flush_pending();
  std::vector<RayHit> out;
  Vec3 dir = normalized(direction);
  float length = std::min(max_distance, kUnlimitedRay);
  if (!(length > 0) || dir == Vec3(0.f)) return out;
  btVector3 from = to_bt(origin), to = to_bt(origin + dir * length);
  RayWalk walk(from, to, layer_mask, triggers, true);
  bullet_world().getBroadphase()->rayTest(from, to, walk);
  // The broadphase meets objects in its own order, not by distance.
  std::sort(walk.hits.begin(), walk.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  for (const auto& h : walk.hits) out.push_back(make_hit(*h.collider, origin, dir, h.fraction * length, h.normal));
  return out;
}

std::vector<Object*> PhysicsSystem::overlap_sphere(const Vec3& centre, float radius, uint32_t layer_mask,
                                                   QueryTriggers triggers) {
  flush_pending();
  std::vector<Object*> out;
  if (!(radius > 0)) return out;
  btSphereShape sphere(radius);
  // The probe is never added to the world; it and the sphere need to live only until contactTest()
  // returns.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(centre)));

  struct Overlaps final : btCollisionWorld::ContactResultCallback {
    Overlaps(const btCollisionObject& probe, uint32_t mask, QueryTriggers t, std::vector<Object*>& out)
        : probe_(probe), mask_(mask), triggers_(t), out_(out) {}
    // Replaces Bullet's own group and mask test with the query's layer and trigger filter.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return object_wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, triggers_);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      if (cp.getDistance() > 0) return 0;  // near, not overlapping
      // Bullet may pass the pair in either order, and the child index has to come from the same
      // side as the object.
      bool first_is_probe = w0->getCollisionObject() == &probe_;
      const btCollisionObject* other = first_is_probe ? w1->getCollisionObject() : w0->getCollisionObject();
      Collider* c = Access::collider_of(other, first_is_probe ? index1 : index0);
      if (!c || !layer_wanted(mask_, *c)) return 0;
      // Needed per collider, since a body passes object_wanted() whatever its colliders are.
      if (Access::trigger(*c) && triggers_ == QueryTriggers::Ignore) return 0;
      // Several contact points, or several colliders on one object, would otherwise list it more
      // than once.
      if (std::find(out_.begin(), out_.end(), &c->object()) == out_.end()) out_.push_back(&c->object());
      return 0;
    }
    const btCollisionObject& probe_;
    uint32_t mask_;
    QueryTriggers triggers_;
    std::vector<Object*>& out_;
  };
  Overlaps cb(probe, layer_mask, triggers, out);
  bullet_world().contactTest(&probe, cb);
  return out;
}

}  // namespace eng
