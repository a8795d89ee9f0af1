// Build time on its own: plain input in, tiles out, then probed through the run-time queries.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <tuple>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_shape.h"

namespace {

// Table cases print as their names in test output.
template <class Case>
  requires requires(const Case& c) { c.name; }
// The `requires` clause limits this template to types with a `name` member, so it doesn't compete
// with the standard operators for other types. Without it gtest would print a case as a dump of
// its bytes.
std::ostream& operator<<(std::ostream& o, const Case& c) {
  return o << c.name;
}

using eng::Mat4;
using eng::NavBuildInput;
using eng::NavShape;
using eng::NavShapeKind;
using eng::Vec3;

// The yaw is applied first, about the shape's own origin, and the translation after it, so turning
// a shape never moves its centre.
Mat4 at(const Vec3& p, float yaw_degrees = 0) {
  return glm::translate(Mat4(1.f), p) * glm::mat4_cast(eng::euler(0, yaw_degrees, 0));
}

NavShape shape(NavShapeKind kind, Vec3 size, bool walkable = true) {
  NavShape s;
  s.kind = kind;
  s.size = size;
  s.walkable = walkable;
  return s;
}

// Covers x and z from -10 to 10 at y = 0; the probes in the table below count on those edges.
void floor20(NavBuildInput& in) { eng::append_shape(shape(NavShapeKind::plane, {20, 0, 20}), Mat4(1.f), in); }

// A closed cube as a bare triangle list: the bake must not find floor in its hollow inside.
NavShape cube_mesh(float half, float height) {
  // Built as not walkable, so even its top must not turn into floor.
  NavShape s = shape(NavShapeKind::mesh, {1, 1, 1}, false);
  Vec3 c[8];
  // The bits of `i` choose the corner: bit 0 is x, bit 1 is y, bit 2 is z. For example i = 6 gives
  // (-half, height, half). The base sits at y = 0, not centred like the boxes.
  for (int i = 0; i < 8; ++i) c[i] = {(i & 1) ? half : -half, (i & 2) ? height : 0.f, (i & 4) ? half : -half};
  // A row walks round one face, starting with the top. All six turn the same way relative to the
  // cube's inside, so keep the order of the indices when editing.
  const int quads[6][4] = {{2, 3, 7, 6}, {0, 4, 5, 1}, {0, 2, 6, 4}, {1, 5, 7, 3}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  // Splits a quad along the diagonal q[0]-q[2]: t = 0 gives corners 0, 1, 2 and t = 2 gives 0, 2,
  // 3. Six quads make 36 corners.
  for (const auto& q : quads)
    for (int t : {0, 2}) s.triangles.insert(s.triangles.end(), {c[q[0]], c[q[t == 0 ? 1 : 2]], c[q[t == 0 ? 2 : 3]]});
  return s;
}

// A ramp 10 long rising at `degrees`, as one quad, leaving from x = 0 toward +x.
NavShape ramp(float degrees) {
  NavShape s = shape(NavShapeKind::mesh, {1, 1, 1});
  // The length of 10 is measured along x, not along the slope, so 20 degrees rises about 3.64 and
  // 60 degrees about 17.32.
  float h = 10.f * std::tan(degrees * eng::kDeg2Rad);
  Vec3 a{0, 0, -2}, b{10, h, -2}, c{10, h, 2}, d{0, 0, 2};
  s.triangles = {a, b, c, a, c, d};
  return s;
}

// The height of the point matters as much as its place on the map: the same x and z can be floor
// at one y and solid at another.
struct Probe {
  Vec3 point;
  bool walkable;
};
struct ShapeCase {
  const char* name;
  std::function<void(NavBuildInput&)> build;
  std::vector<Probe> probes;
};

// Walkable at a point: the surface passes right there, at that height.
bool walkable_at(const eng::NavMesh& m, const Vec3& p) {
  // The search box is wider than the tolerance that follows, so a hit here may still be a surface
  // beside the point. The next line rejects it: with an edge 0.2 away, `nearest` can find it, but
  // 0.2 is over 0.05. The looser 0.25 in height leaves room for the bake's rounding of heights.
  auto n = m.nearest(p, {0.3f, 0.5f, 0.3f});
  return n && std::hypot(n->position.x - p.x, n->position.z - p.z) < 0.05f && std::fabs(n->position.y - p.y) < 0.25f;
}

class BakedShapes : public ::testing::TestWithParam<std::tuple<ShapeCase, eng::NavPartition>> {};

// Runs one shape under one partition method. The probes must hold for all three methods, since the
// choice may change how the surface is cut up but not where it is.
TEST_P(BakedShapes, SurfaceIsWhereAnAgentCanStand) {
  const ShapeCase& c = std::get<0>(GetParam());
  NavBuildInput in;
  c.build(in);
  eng::NavBakeSettings s;
  s.partition = std::get<1>(GetParam());
  eng::NavBakeResult r = eng::bake_nav_mesh(in, s);
  // An ASSERT, because the steps after it need usable data; the probes use EXPECT so one run
  // reports all the wrong points.
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_GT(r.data.polygon_count(), 0);
  std::string error;
  auto mesh = eng::NavMesh::create(r.data, &error);
  ASSERT_TRUE(mesh) << error;
  for (const Probe& p : c.probes)
    EXPECT_EQ(walkable_at(*mesh, p.point), p.walkable) << "at " << p.point.x << ", " << p.point.y << ", " << p.point.z;
}

// The result becomes part of a test name, where gtest accepts letters, digits and underscores. A
// new enumerator therefore needs its own case here, as "?" would be rejected.
const char* partition_name(eng::NavPartition p) {
  switch (p) {
    case eng::NavPartition::watershed: return "watershed";
    case eng::NavPartition::monotone: return "monotone";
    case eng::NavPartition::layers: return "layers";
  }
  return "?";
}

// Combine crosses the eight shapes with three partition methods, giving 24 tests. In the plane
// case x = 9.9 is on the plane but 0.1 from its edge, too close for the agent's radius, while z =
// 12 is off it altogether.
INSTANTIATE_TEST_SUITE_P(
    Table, BakedShapes,
    ::testing::Combine(::testing::Values(
        ShapeCase{"plane",
                  floor20,
                  {{{0, 0, 0}, true}, {{9, 0, -9}, true}, {{9.9f, 0, 0}, false}, {{0, 0, 12}, false}}},
        ShapeCase{"obstacle_box_keeps_the_agent_radius_away",
                  [](NavBuildInput& in) {
                    floor20(in);
                    // Sizes are full extents, so this box spans -2 to 2 in x and z and 0 to 2 in
                    // y. The probe at 2.2 is outside the box but within the agent's radius of its
                    // face; the one at 3 is clear.
                    in.add_box(at({0, 1, 0}), {4, 2, 4}, false);
                  },
                  {{{0, 0, 0}, false}, {{0, 2, 0}, false}, {{2.2f, 0, 0}, false}, {{3, 0, 0}, true}}},
        ShapeCase{"hollow_closed_mesh_has_no_floor_inside",
                  [](NavBuildInput& in) {
                    floor20(in);
                    // Lowered by 0.5 so the shell spans y from -0.5 to 2.5 and the floor at y = 0
                    // runs through the hollow. Marking just the shell's triangles as solid would
                    // leave that enclosed floor standing.
                    eng::append_shape(cube_mesh(3, 3), at({0, -0.5f, 0}), in);
                  },
                  {{{0, 0, 0}, false}, {{1.5f, 0, 1.5f}, false}, {{5, 0, 0}, true}}},
        ShapeCase{"walkable_crate_top_is_floor_inside_is_not",
                  [](NavBuildInput& in) {
                    floor20(in);
                    // The same box as the obstacle case but walkable: its top at y = 2 becomes
                    // floor, while the ground it covers must still be lost.
                    in.add_box(at({0, 1, 0}), {4, 2, 4}, true);
                  },
                  {{{0, 2, 0}, true}, {{0, 0, 0}, false}, {{5, 0, 0}, true}}},
        ShapeCase{"rotated_wall_blocks_along_its_length",
                  [](NavBuildInput& in) {
                    floor20(in);
                    // At 45 degrees the long z side points toward (+x, +z). The probe (2.5, 2.5)
                    // is about 3.54 along it, inside the half length of 5, and (2.5, -2.5) is as
                    // far to the side. A yaw of the wrong sign would swap the two results.
                    in.add_box(at({0, 1.5f, 0}, 45), {1, 3, 10}, false);
                  },
                  {{{2.5f, 0, 2.5f}, false}, {{-2.5f, 0, -2.5f}, false}, {{2.5f, 0, -2.5f}, true}}},
        ShapeCase{"heightfield_floor_follows_the_hill",
                  [](NavBuildInput& in) {
                    NavShape hill = shape(NavShapeKind::heightfield, {20, 2, 20});
                    hill.columns = 3;
                    // Nine samples in rows of three put the single peak in the centre. Heights are
                    // scaled by size.y, so 1 becomes 2, and the samples are 10 apart: x = 5 is
                    // halfway down the slope, at height 1.
                    hill.heights = {0, 0, 0, 0, 1, 0, 0, 0, 0};
                    eng::append_shape(hill, Mat4(1.f), in);
                  },
                  {{{0, 2, 0}, true}, {{5, 1, 0}, true}, {{0, 0, 0}, false}}},
        ShapeCase{"gentle_ramp_is_floor_steep_ramp_is_not",
                  [](NavBuildInput& in) {
                    // Both ramps start at x = -10, so a probe at x = -5 is 5 along the run, at
                    // height 5 * tan(angle): about 1.82 here and 8.66 on the steep one.
                    eng::append_shape(ramp(20), at({-10, 0, -5}), in);
                    eng::append_shape(ramp(60), at({-10, 0, 5}), in);
                  },
                  {{{-5, 5 * std::tan(20 * eng::kDeg2Rad), -5}, true},
                   {{-5, 5 * std::tan(60 * eng::kDeg2Rad), 5}, false}}},
        ShapeCase{"obstacle_plane_is_never_floor",
                  [](NavBuildInput& in) {
                    floor20(in);
                    // Lies at the same height as the floor, covering 3 to 7 in x and z, so the
                    // obstacle has to win where the two coincide.
                    eng::append_shape(shape(NavShapeKind::plane, {4, 0, 4}, false), at({5, 0, 5}), in);
                  },
                  {{{5, 0, 5}, false}, {{-5, 0, -5}, true}}}),
                       ::testing::Values(eng::NavPartition::watershed, eng::NavPartition::monotone,
                                         eng::NavPartition::layers)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + partition_name(std::get<1>(info.param));
    });

// A level wider than one tile: a wall with one gap; the way from one end to the other crosses
// tile seams and must go through the gap.
TEST(NavBake, TilesJoinAcrossSeams) {
  NavBuildInput in;
  eng::append_shape(shape(NavShapeKind::plane, {120, 0, 120}), Mat4(1.f), in);
  in.add_box(at({0, 1.5f, -32}), {1, 3, 56}, false);  // z from -60 to -4
  in.add_box(at({0, 1.5f, 32}), {1, 3, 56}, false);   // z from 4 to 60: the gap is |z| < 4
  eng::NavBakeSettings s;
  s.tile_size = 64;
  eng::NavBakeResult r = eng::bake_nav_mesh(in, s);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.tiles_x, 7);
  // 7 by 7: none of the tiles is left out, as the walls are too thin to empty one.
  EXPECT_EQ(r.data.tiles.size(), 49u);
  auto mesh = eng::NavMesh::create(r.data);
  ASSERT_TRUE(mesh);
  // The halves touch nowhere but in the gap, so one island means the tiles are linked there and
  // over the seams.
  EXPECT_EQ(mesh->island_count(), 1);
  // Both ends are at z = -50, where the straight line runs into the wall.
  eng::NavPath path = mesh->find_path({-50, 0, -50}, {50, 0, -50});
  ASSERT_TRUE(path.complete);
  bool through_gap = false;
  for (size_t i = 1; i < path.corners.size(); ++i) {
    const Vec3 &a = path.corners[i - 1], &b = path.corners[i];
    // True when the segment crosses x = 0, with a corner at exactly 0 counted on the right-hand
    // side. The differing signs also mean b.x - a.x is never zero in the division below.
    if ((a.x < 0) != (b.x < 0)) {
      float z = a.z + (b.z - a.z) * (0 - a.x) / (b.x - a.x);
      through_gap = std::fabs(z) < 4.f;
    }
  }
  EXPECT_TRUE(through_gap);
  // The shortest way bends at the wall's end near (0, -4): 50 across and 46 along on both sides,
  // about 135.9 in total. The margin of 3 covers the agent's clearance.
  EXPECT_NEAR(path.length(), std::hypot(50.f, 46.f) * 2, 3.f);
}

TEST(NavBake, SameInputGivesSameBytesWhateverTheThreads) {
  NavBuildInput in;
  eng::append_shape(shape(NavShapeKind::plane, {90, 0, 90}), Mat4(1.f), in);
  // Differing positions and angles give the tiles different content, so tiles put together in the
  // order the threads finish would show up in the bytes.
  for (int i = 0; i < 12; ++i) in.add_box(at({-40.f + 7.f * i, 1, 3.f * (i % 5) - 6}, 17.f * i), {2, 2, 3}, false);
  eng::NavBakeSettings one, many;
  one.threads = 1;
  many.threads = 8;
  one.tile_size = many.tile_size = 64;
  eng::NavBakeResult a = eng::bake_nav_mesh(in, one), b = eng::bake_nav_mesh(in, many);
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(a.data.to_bytes(), b.data.to_bytes());
  // The thread count must stay out of the hash, or the same level would seem changed from one
  // machine to the next.
  EXPECT_EQ(in.hash(one), in.hash(many));
}

// Two inputs built separately but alike must agree, so the hash depends on content. A shift of
// 0.01 or another agent radius must change it.
TEST(NavBake, HashFollowsGeometryAndSettings) {
  NavBuildInput a, b, c;
  floor20(a);
  floor20(b);
  floor20(c);
  a.add_box(at({1, 1, 0}), {1, 2, 1}, false);
  b.add_box(at({1, 1, 0}), {1, 2, 1}, false);
  c.add_box(at({1.01f, 1, 0}), {1, 2, 1}, false);
  eng::NavBakeSettings s, wider;
  wider.agent_radius = 0.6f;
  EXPECT_EQ(a.hash(s), b.hash(s));
  EXPECT_NE(a.hash(s), c.hash(s));
  EXPECT_NE(a.hash(s), a.hash(wider));
}

struct FailCase {
  const char* name;
  // Gets an empty input and default settings, so a case has to add its own floor if the failure it
  // wants comes later than "nothing to bake".
  std::function<void(NavBuildInput&, eng::NavBakeSettings&)> setup;
  const char* says;
};
class BakeRefuses : public ::testing::TestWithParam<FailCase> {};

TEST_P(BakeRefuses, WithAMessage) {
  NavBuildInput in;
  eng::NavBakeSettings s;
  GetParam().setup(in, s);
  eng::NavBakeResult r = eng::bake_nav_mesh(in, s);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find(GetParam().says), std::string::npos) << r.error;
  // A refused bake must not hand over partial tiles along with its error.
  EXPECT_TRUE(r.data.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BakeRefuses,
    ::testing::Values(
        FailCase{"nothing", [](auto&, auto&) {}, "nothing to bake"},
        FailCase{"zero_cell_size", [](auto& in, auto& s) { floor20(in); s.cell_size = 0; }, "bad bake settings"},
        FailCase{"vertical_slope_limit", [](auto& in, auto& s) { floor20(in); s.agent_max_slope = 90; }, "slope"},
        FailCase{"only_obstacles", [](auto& in, auto&) { in.add_box(at({0, 1, 0}), {4, 2, 4}, false); },
                 "no walkable surface"},
        FailCase{"floor_too_small_for_the_agent",
                 [](auto& in, auto&) { eng::append_shape(shape(NavShapeKind::plane, {0.5f, 0, 0.5f}), Mat4(1.f), in); },
                 "no walkable surface"},
        FailCase{"corner_not_finite",
                 [](auto& in, auto&) { in.add_triangle({0, 0, 0}, {std::nanf(""), 0, 1}, {1, 0, 0}, true); },
                 "not finite"},
        FailCase{"corner_out_of_range",
                 [](auto& in, auto&) {
                   floor20(in);
                   // Needs the floor added first, since `back()` on an empty list is undefined;
                   // 999 is far past the plane's corners.
                   in.indices.back() = 999;
                 },
                 "out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
