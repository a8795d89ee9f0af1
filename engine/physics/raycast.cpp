// Ray casts and overlap queries of PhysicsSystem.
#include "engine/physics/raycast.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics/physics_access.h"
#include "engine/physics/physics_system.h"

namespace eng {

using namespace physics_detail;

namespace {

bool layer_wanted(uint32_t mask, const Collider& c) { return (mask & layer_bit(c.object().layer())) != 0; }

// Whether a collision object may hold a collider the query wants (a body: any of its colliders),
// from what the collision object itself carries: kind and layer bits.
bool object_wanted(const btCollisionObject* o, uint32_t mask, QueryTriggers triggers) {
  int kind = o->getUserIndex();
  if (kind == kOwnerNone || (kind == kOwnerLoneTrigger && triggers == QueryTriggers::Ignore)) return false;
  return (layer_bits(*o) & mask) != 0;
}

// A long nearest-hit ray is cast as its first stretch, then the rest: Bullet walks its tree along
// the whole segment whatever it has already hit, and most rays of a game hit within the first.
constexpr float kFirstStretch = 100.f;
constexpr float kStretchOverlap = 1e-3f;

// The collider a ray result hit: compound children report their index as the triangle index.
Collider* hit_collider(const btCollisionWorld::LocalRayResult& r) {
  int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
  return Access::collider_of(r.m_collisionObject, child);
}

btVector3 world_normal(const btCollisionWorld::LocalRayResult& r, bool in_world) {
  return in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
}

struct FilteredRay : btCollisionWorld::RayResultCallback {
  FilteredRay(uint32_t mask, QueryTriggers triggers) : mask_(mask), triggers_(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return object_wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, triggers_);
  }
  uint32_t mask_;
  QueryTriggers triggers_;
};

struct NearestRay final : FilteredRay {
  using FilteredRay::FilteredRay;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    Collider* c = hit_collider(r);
    if (!c || !layer_wanted(mask_, *c) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    normal = world_normal(r, normal_in_world);
    return r.m_hitFraction;
  }
  Collider* collider = nullptr;
  btVector3 normal{0, 1, 0};
};

struct EveryRay final : FilteredRay {
  using FilteredRay::FilteredRay;
  struct Hit {
    Collider* collider;
    float fraction;
    btVector3 normal;
  };
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    Collider* c = hit_collider(r);
    if (!c || !layer_wanted(mask_, *c)) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    auto it = std::find_if(hits.begin(), hits.end(), [c](const Hit& h) { return h.collider == c; });
    if (it == hits.end()) hits.push_back({c, r.m_hitFraction, world_normal(r, normal_in_world)});
    else if (r.m_hitFraction < it->fraction) *it = {c, r.m_hitFraction, world_normal(r, normal_in_world)};
    return m_closestHitFraction;  // keep going: every hit is wanted
  }
  std::vector<Hit> hits;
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
  float length = std::min(max_distance, kUnlimitedRay);
  if (!(length > 0) || dir == Vec3(0.f)) return std::nullopt;
  for (float from = 0.f, to = std::min(length, kFirstStretch);; from = to - kStretchOverlap, to = length) {
    NearestRay cb(layer_mask, triggers);
    bullet_world().rayTest(to_bt(origin + dir * from), to_bt(origin + dir * to), cb);
    if (cb.collider) return make_hit(*cb.collider, origin, dir, from + cb.m_closestHitFraction * (to - from), cb.normal);
    if (to >= length) return std::nullopt;
  }
}

std::vector<RayHit> PhysicsSystem::raycast_all(const Vec3& origin, const Vec3& direction, float max_distance,
                                               uint32_t layer_mask, QueryTriggers triggers) {
  flush_pending();
  std::vector<RayHit> out;
  Vec3 dir = normalized(direction);
  float length = std::min(max_distance, kUnlimitedRay);
  if (!(length > 0) || dir == Vec3(0.f)) return out;
  EveryRay cb(layer_mask, triggers);
  bullet_world().rayTest(to_bt(origin), to_bt(origin + dir * length), cb);
  std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  for (const auto& h : cb.hits) out.push_back(make_hit(*h.collider, origin, dir, h.fraction * length, h.normal));
  return out;
}

std::vector<Object*> PhysicsSystem::overlap_sphere(const Vec3& centre, float radius, uint32_t layer_mask,
                                                   QueryTriggers triggers) {
  flush_pending();
  std::vector<Object*> out;
  if (!(radius > 0)) return out;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(centre)));

  struct Overlaps final : btCollisionWorld::ContactResultCallback {
    Overlaps(const btCollisionObject& probe, uint32_t mask, QueryTriggers t, std::vector<Object*>& out)
        : probe_(probe), mask_(mask), triggers_(t), out_(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return object_wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, triggers_);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      if (cp.getDistance() > 0) return 0;  // near, not overlapping
      bool first_is_probe = w0->getCollisionObject() == &probe_;
      const btCollisionObject* other = first_is_probe ? w1->getCollisionObject() : w0->getCollisionObject();
      Collider* c = Access::collider_of(other, first_is_probe ? index1 : index0);
      if (!c || !layer_wanted(mask_, *c)) return 0;
      if (Access::trigger(*c) && triggers_ == QueryTriggers::Ignore) return 0;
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
