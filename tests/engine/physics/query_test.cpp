// Ray casts, their masks and limits, and the other queries, against every collider shape.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <optional>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using eng::Vec3;

// Two boxes ahead of the origin along +Z (the far one on layer 3), a trigger in front of both and
// a kinematic soldier off to the side: a body capsule on layer 8 with a head sphere on layer 9.
class RayScene : public PhysicsTest {
 protected:
  void SetUp() override {
    box("near", {0, 0, 5});
    box("far", {0, 0, 10}, Vec3(1.f), 3);
    sphere("zone", {0, 0, 2}, 0.5f, true);
    eng::Object& soldier = w.create("soldier");
    soldier.set_position({5, 0.9f, 10});
    soldier.set_layer(8);
    body(soldier, true);
    auto* capsule = soldier.add_component<eng::CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    eng::Object& head = w.create("head", &soldier);
    head.set_local_position({0, 0.75f, 0});
    head.set_layer(9);
    head.add_component<eng::SphereCollider>()->radius = 0.2f;
  }
};

struct RayCase {
  const char* what;
  Vec3 origin;
  Vec3 direction;
  float max_distance;
  uint32_t mask;
  eng::QueryTriggers triggers;
  const char* expected;
  float distance;
};

TEST_F(RayScene, RaysHitTheNearestColliderTheyAreAllowedToSee) {
  const uint32_t all = eng::kAllLayers;
  const auto ignore = eng::QueryTriggers::Ignore;
  const RayCase cases[] = {
      {"nearest of two", {0, 0, 0}, {0, 0, 1000}, 100, all, ignore, "near", 4.5f},
      {"stops short of it", {0, 0, 0}, {0, 0, 1}, 4.4f, all, ignore, "none", 0},
      {"just reaches it", {0, 0, 0}, {0, 0, 1}, 4.6f, all, ignore, "near", 4.5f},
      {"near one masked out", {0, 0, 0}, {0, 0, 1}, 100, ~eng::layer_bit(0), ignore, "far", 9.5f},
      {"every layer masked out", {0, 0, 0}, {0, 0, 1}, 100, eng::layer_bit(5), ignore, "none", 0},
      {"triggers asked for", {0, 0, 0}, {0, 0, 1}, 100, all, eng::QueryTriggers::Hit, "zone", 1.5f},
      {"soldier's body", {0, 0.9f, 10}, {1, 0, 0}, 100, all, ignore, "soldier", 4.65f},
      {"body masked, head still hit", {0, 1.65f, 10}, {1, 0, 0}, 100, ~eng::layer_bit(8), ignore, "head", 4.8f},
      {"body masked at body height", {0, 0.9f, 10}, {1, 0, 0}, 100, ~eng::layer_bit(8), ignore, "none", 0},
      {"head masked, body still hit", {0, 1.65f, 10}, {1, 0, 0}, 100, ~eng::layer_bit(9), ignore, "soldier", 4.713f},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto hit = physics().raycast(c.origin, c.direction, c.max_distance, c.mask, c.triggers);
    ASSERT_EQ(hit ? hit->collider_object->name() : std::string("none"), c.expected);
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, c.distance, 0.02f);
    EXPECT_NEAR(glm::length(hit->point - (c.origin + glm::normalize(c.direction) * hit->distance)), 0.f, 1e-4f);
    EXPECT_TRUE(hit->object);
    EXPECT_EQ(hit->object.get(), hit->collider_object);
  }
}

TEST_F(RayScene, HitReportsTheFaceNormalAndTheBody) {
  auto hit = physics().raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->normal.z, -1.f, 1e-4f);
  EXPECT_EQ(hit->body, nullptr);
  auto head = physics().raycast({0, 1.65f, 10}, {1, 0, 0}, 100, ~eng::layer_bit(8));
  ASSERT_TRUE(head);
  ASSERT_NE(head->body, nullptr);
  EXPECT_EQ(head->body->object().name(), "soldier");
  EXPECT_NEAR(head->normal.x, -1.f, 1e-3f);
}

TEST_F(RayScene, RaycastAllListsEveryColliderNearestFirst) {
  auto hits = physics().raycast_all({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider_object->name(), "near");
  EXPECT_EQ(hits[1].collider_object->name(), "far");
  EXPECT_LT(hits[0].distance, hits[1].distance);
  EXPECT_EQ(physics().raycast_all({0, 0, 0}, {0, 0, 1}, 100, eng::kAllLayers, eng::QueryTriggers::Hit).size(), 3u);
}

TEST_F(RayScene, OverlapSphereFindsCollidersTouchingIt) {
  auto names = [&](Vec3 c, float r, uint32_t mask) {
    std::vector<std::string> out;
    for (eng::Object* o : physics().overlap_sphere(c, r, mask)) out.push_back(o->name());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names({0, 0, 7.5f}, 2.1f, eng::kAllLayers), (std::vector<std::string>{"far", "near"}));
  EXPECT_EQ(names({0, 0, 7.5f}, 1.9f, eng::kAllLayers), std::vector<std::string>{});
  EXPECT_EQ(names({0, 0, 7.5f}, 2.1f, eng::layer_bit(3)), std::vector<std::string>{"far"});
  EXPECT_EQ(names({5, 1.7f, 10}, 0.3f, eng::kAllLayers), (std::vector<std::string>{"head", "soldier"}));
  // Triggers are left out unless asked for.
  EXPECT_EQ(names({0, 0, 2}, 0.2f, eng::kAllLayers), std::vector<std::string>{});
}

// A ray straight down from y = 10 onto each kind of shape, whose top is at `top`.
TEST_F(PhysicsTest, EveryShapeCanBeHit) {
  struct ShapeCase {
    const char* what;
    std::function<void(eng::Object&)> build;
    float top;
  };
  const ShapeCase cases[] = {
      {"box", [](eng::Object& o) { o.add_component<eng::BoxCollider>()->size = {2, 3, 2}; }, 1.5f},
      {"scaled box", [](eng::Object& o) { o.set_local_scale({1, 2, 1}); o.add_component<eng::BoxCollider>(); }, 1.f},
      {"sphere", [](eng::Object& o) { o.add_component<eng::SphereCollider>()->radius = 0.7f; }, 0.7f},
      {"offset sphere",
       [](eng::Object& o) {
         auto* s = o.add_component<eng::SphereCollider>();
         s->center = {0, 1, 0};
       },
       1.5f},
      {"capsule",
       [](eng::Object& o) {
         auto* c = o.add_component<eng::CapsuleCollider>();
         c->radius = 0.3f;
         c->height = 2.f;
       },
       1.f},
      {"lying capsule",
       [](eng::Object& o) {
         auto* c = o.add_component<eng::CapsuleCollider>();
         c->radius = 0.3f;
         c->height = 2.f;
         c->direction = 2;
       },
       0.3f},
      {"triangle mesh",
       [](eng::Object& o) {
         o.add_component<eng::MeshCollider>()->set_mesh({{-1, 0.25f, -1}, {1, 0.25f, -1}, {1, 0.25f, 1}, {-1, 0.25f, 1}},
                                                        {0, 2, 1, 0, 3, 2});
       },
       0.25f},
      {"convex hull",
       [](eng::Object& o) {
         auto* m = o.add_component<eng::MeshCollider>();
         m->convex = true;
         m->vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}, {0, 0.8f, 0}};
       },
       0.8f},
      {"height field",
       [](eng::Object& o) {
         // 3 x 3 samples, 2 apart, corner at (-2, 0, -2): the middle sample stands 0.5 high.
         o.set_position({-2, 0, -2});
         auto* h = o.add_component<eng::HeightFieldCollider>();
         h->samples_x = 3;
         h->samples_z = 3;
         h->spacing = {2, 2};
         h->heights = {0, 0, 0, 0, 0.5f, 0, 0, 0, 0};
       },
       0.5f},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Object& o = w.create(c.what);
    c.build(o);
    auto hit = physics().raycast({0, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider_object, &o);
    EXPECT_NEAR(hit->point.y, c.top, 0.01f);
    EXPECT_GT(hit->normal.y, 0.5f);
    w.destroy(o);
  }
}

// Boxes are tested by the engine's own slab test, other shapes by Bullet's narrowphase. Both must
// find what Bullet's own rayTest finds, box hits exactly on the box. Bullet's iterative cast works
// to a few centimetres: it stops short on turned boxes, misses faces a ray starts right next to,
// catches rays that only graze an edge, and now and then reports a point that is not on the box
// at all. Those are the only differences allowed, and each is checked for what it claims to be.
TEST_F(PhysicsTest, RaysAgreeWithBulletsOwnRayTest) {
  constexpr float kSlack = 0.05f;
  for (int i = 0; i < 150; ++i) {
    eng::Object& o = box("box", eng::Random::inside_unit_sphere() * 30.f,
                         {eng::Random::range(0.2f, 6.f), eng::Random::range(0.2f, 6.f), eng::Random::range(0.2f, 6.f)});
    o.set_rotation(eng::Random::rotation());
    if (i % 10 == 0) sphere("ball", eng::Random::inside_unit_sphere() * 30.f, eng::Random::range(0.3f, 2.f));
  }
  physics().sync_transforms();
  btCollisionWorld& bullet = physics().bullet_world();
  // How far a point is from the faces of a box collider, per axis of the box (null: not a box).
  auto face_offsets = [](eng::Collider* c, const Vec3& p) -> std::optional<Vec3> {
    auto* bc = dynamic_cast<eng::BoxCollider*>(c);
    if (!bc) return std::nullopt;
    return glm::abs(c->object().inverse_transform_point(p)) - bc->size * 0.5f;
  };
  auto on_edge = [&](eng::Collider* c, const Vec3& p) {
    auto off = face_offsets(c, p);
    return off && (std::fabs(off->x) < kSlack) + (std::fabs(off->y) < kSlack) + (std::fabs(off->z) < kSlack) >= 2;
  };
  auto off_the_box = [&](eng::Collider* c, const Vec3& p) {
    auto off = face_offsets(c, p);
    return off && std::max({off->x, off->y, off->z}) > kSlack;
  };
  int compared = 0, exact_box_hits = 0, bullet_astray = 0;
  for (int i = 0; i < 3000; ++i) {
    SCOPED_TRACE(i);
    // From anywhere around the pile, aimed into it.
    Vec3 from = eng::Random::inside_unit_sphere() * 45.f;
    Vec3 dir = glm::normalize(eng::Random::inside_unit_sphere() * 25.f - from + Vec3(0.01f));
    auto hit = physics().raycast(from, dir, 80.f);
    btVector3 a(from.x, from.y, from.z), b = a + btVector3(dir.x, dir.y, dir.z) * 80.f;
    btCollisionWorld::ClosestRayResultCallback expected(a, b);
    bullet.rayTest(a, b, expected);
    if (!hit && !expected.hasHit()) continue;
    ++compared;
    float bullet_distance = expected.m_closestHitFraction * 80.f;
    Vec3 bullet_point = from + dir * bullet_distance;
    auto* bullet_collider =
        expected.hasHit() ? static_cast<eng::Collider*>(expected.m_collisionObject->getUserPointer()) : nullptr;
    // Every box hit of ours lies on the box.
    auto ours = hit ? face_offsets(hit->collider, hit->point) : std::nullopt;
    if (ours) {
      EXPECT_NEAR(std::max({ours->x, ours->y, ours->z}), 0.f, 1e-3f);
      ++exact_box_hits;
    }
    bool same = hit && expected.hasHit() && std::fabs(hit->distance - bullet_distance) < kSlack;
    if (!same) {
      bool starts_at_face = hit && hit->distance < kSlack && (!expected.hasHit() || bullet_distance > hit->distance);
      bool bullet_nearer = expected.hasHit() && (!hit || hit->distance > bullet_distance);
      bool stops_short = bullet_nearer && hit && hit->collider == bullet_collider && hit->distance - bullet_distance < 0.2f;
      bool astray = bullet_nearer && (stops_short || on_edge(bullet_collider, bullet_point) ||
                                      off_the_box(bullet_collider, bullet_point));
      EXPECT_TRUE(starts_at_face || astray);
      ++bullet_astray;
      continue;
    }
    if (hit->collider != bullet_collider) continue;  // two surfaces within the slack of each other
    Vec3 n(expected.m_hitNormalWorld.x(), expected.m_hitNormalWorld.y(), expected.m_hitNormalWorld.z());
    if (!on_edge(hit->collider, hit->point)) {
      EXPECT_GT(glm::dot(hit->normal, glm::normalize(n)), 0.9f);
    }
  }
  // The comparison covered plenty of hits, and the differences stay rare.
  EXPECT_GT(compared, 1500);
  EXPECT_GT(exact_box_hits, 1200);
  EXPECT_LT(bullet_astray, compared / 20);
}

TEST_F(PhysicsTest, BadMeshDataIsRefusedWithAReason) {
  struct BadCase {
    const char* what;
    std::function<void(eng::Object&)> build;
    const char* message;
  };
  const BadCase cases[] = {
      {"index out of range",
       [](eng::Object& o) { o.add_component<eng::MeshCollider>()->set_mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}); },
       "index 7 is outside the 3 vertices"},
      {"half a triangle",
       [](eng::Object& o) { o.add_component<eng::MeshCollider>()->set_mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}); },
       "three indices per triangle"},
      {"height count",
       [](eng::Object& o) {
         auto* h = o.add_component<eng::HeightFieldCollider>();
         h->samples_x = h->samples_z = 3;
         h->heights = {0, 0, 0};
       },
       "has 3 heights for 3 x 3 samples"},
      {"too few samples",
       [](eng::Object& o) {
         auto* h = o.add_component<eng::HeightFieldCollider>();
         h->samples_x = 1;
         h->samples_z = 5;
         h->heights = {0, 0, 0, 0, 0};
       },
       "at least 2 x 2 samples"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    eng::log::Capture log;
    eng::Object& o = w.create("bad");
    c.build(o);
    EXPECT_FALSE(physics().raycast({0, 10, 0}, {0, -1, 0}, 20));
    EXPECT_TRUE(log.contains(c.message)) << log.text();
    EXPECT_TRUE(log.contains("'bad'")) << log.text();
    w.destroy(o);
  }
}

}  // namespace
}  // namespace physics_test
