/*
 * Builds the level from one random stream: the ground slab first, then the patrol squares, then
 * the boxes, which are drawn at random and dropped if they stand in the way. Each candidate box is
 * checked as a circle on the XZ plane against the player at the origin and against the squares
 * with their lanes, so the squares must be complete before the first box is drawn.
 */
#include "bench/reference/level.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/colliders.h"

namespace reference {

using eng::Vec2;
using eng::Vec3;

namespace {

// The floor under the squared length covers a segment whose ends coincide: t becomes 0 and the
// result is the distance to a.
float segment_distance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.f, 1.f);
  return glm::length(p - (a + ab * t));
}

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Distance from p to the filled triangle abc (0 inside).
float triangle_distance(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Each sign tells on which side of an edge p lies. Only mixed signs mean outside, so the test
  // works for either winding, and a point on an edge counts as inside.
  float d1 = cross2(b - a, p - a), d2 = cross2(c - b, p - b), d3 = cross2(a - c, p - c);
  bool has_neg = d1 < 0 || d2 < 0 || d3 < 0, has_pos = d1 > 0 || d2 > 0 || d3 > 0;
  if (!(has_neg && has_pos)) return 0.f;
  return std::min({segment_distance(p, a, b), segment_distance(p, b, c), segment_distance(p, c, a)});
}

Vec2 flat(const Vec3& v) { return {v.x, v.z}; }

// Distance from p to the square and the lanes from it to the player (the hull of square and player).
float route_distance(Vec2 p, const PatrolSquare& s) {
  // The square is split along its 0-2 diagonal; the four triangles from the player to its sides
  // add the lanes.
  Vec2 player(0.f);
  float d = std::min(triangle_distance(p, flat(s.corners[0]), flat(s.corners[1]), flat(s.corners[2])),
                     triangle_distance(p, flat(s.corners[0]), flat(s.corners[2]), flat(s.corners[3])));
  for (int i = 0; i < 4; ++i)
    d = std::min(d, triangle_distance(p, player, flat(s.corners[i]), flat(s.corners[(i + 1) % 4])));
  return d;
}

}  // namespace

Level build_level(eng::World& w, uint64_t seed) {
  eng::Random::seed(seed);
  Level level;

  // The ground: a slab wide enough that a 1,500-unit ray from the eye always ends over it.
  level.ground = &w.create("ground");
  level.ground->set_position({0.f, -1.f, 0.f});
  level.ground->set_tag("sand");
  level.ground->add_component<eng::BoxCollider>()->size = {4000.f, 2.f, 4000.f};

  for (int i = 0; i < kSoldiers; ++i) {
    float angle = eng::Random::range(0.f, 360.f) * eng::kDeg2Rad;
    float distance = eng::Random::range(100.f, 200.f);
    PatrolSquare s;
    s.centre = Vec3(std::cos(angle) * distance, 0.f, std::sin(angle) * distance);
    float h = kSquareSide * 0.5f;
    s.corners = {s.centre + Vec3(-h, 0, -h), s.centre + Vec3(h, 0, -h), s.centre + Vec3(h, 0, h),
                 s.centre + Vec3(-h, 0, h)};
    level.squares.push_back(s);
  }

  eng::Object& scenery = w.create("scenery");
  while (static_cast<int>(level.boxes.size()) < kBoxes) {
    Vec3 half(eng::Random::range(1.f, 5.f), eng::Random::range(1.f, 4.f), eng::Random::range(1.f, 5.f));
    Vec2 p(eng::Random::range(-kArea * 0.5f, kArea * 0.5f), eng::Random::range(-kArea * 0.5f, kArea * 0.5f));
    float yaw = eng::Random::range(0.f, 360.f);
    // The box's footprint, turned any way, stays within this circle.
    float reach = std::sqrt(half.x * half.x + half.z * half.z) + kClearance;
    // With half extents 3 and 4 the reach is 5 + 2 = 7, so a centre 6.9 units from the player is
    // dropped. A dropped candidate has still used up its random draws.
    if (glm::length(p) < reach) continue;
    bool blocks = false;
    for (const PatrolSquare& s : level.squares)
      if (route_distance(p, s) < reach) {
        blocks = true;
        break;
      }
    if (blocks) continue;
    eng::Object& box = w.create("box", &scenery);
    // The ground's top is at y = 0, so a centre at half.y rests the box on it.
    box.set_position({p.x, half.y, p.y});
    box.set_euler_angles({0.f, yaw, 0.f});
    box.set_tag("wall");
    box.add_component<eng::BoxCollider>()->size = half * 2.f;
    level.boxes.push_back(&box);
  }
  return level;
}

}  // namespace reference
