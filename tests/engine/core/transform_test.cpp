// Transforms: re-parenting that keeps the world pose, moving and turning in Self and World space,
// look_at, local Euler angles, and the order of children.
#include <gtest/gtest.h>

#include "tests/engine/core/probe.h"

namespace core_test {
namespace {

using eng::Object;
using eng::Quat;
using eng::Space;
using eng::Vec3;

// Each axis is checked on its own, so a failure shows which one is off while still printing both
// vectors in full.
void expect_near(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol) << eng::field_text(a) << " vs " << eng::field_text(b);
  EXPECT_NEAR(a.y, b.y, tol) << eng::field_text(a) << " vs " << eng::field_text(b);
  EXPECT_NEAR(a.z, b.z, tol) << eng::field_text(a) << " vs " << eng::field_text(b);
}

// Compares by angle because q and -q stand for the same rotation, though their components differ.
void expect_same_rotation(const Quat& a, const Quat& b) {
  EXPECT_LT(eng::angle_between(a, b), 0.01f) << eng::field_text(a) << " vs " << eng::field_text(b);
}

// ---- attach and detach keep the world pose ----

struct Pose {
  Vec3 position, euler, scale;
};

struct ReparentCase {
  const char* name;
  Pose parent;
  bool parent_under_turned_grandparent;
  Vec3 child_euler;  // the child's world rotation
};

// The unevenly scaled parent gets an unturned child on purpose. A turned child would need a
// sheared local matrix to keep its world pose, and position, rotation and scale cannot express
// shear.
const ReparentCase kReparents[] = {
    {"identity parent", {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, false, {10, 20, 30}},
    {"moved parent", {{3, -2, 5}, {0, 0, 0}, {1, 1, 1}}, false, {10, 20, 30}},
    {"parent yawed a quarter turn", {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}}, false, {10, 20, 30}},
    {"turned, doubled parent", {{-4, 1, 2}, {30, 45, 60}, {2, 2, 2}}, false, {10, 20, 30}},
    {"parent scaled unevenly", {{0, 1, 0}, {0, 0, 0}, {2, 1, 0.5f}}, false, {0, 0, 0}},
    {"halved parent under a turned, scaled grandparent", {{2, 0, -1}, {0, 0, 25}, {0.5f, 0.5f, 0.5f}}, true,
     {-40, 100, 5}},
};

class Reparent : public ::testing::TestWithParam<ReparentCase> {};

TEST_P(Reparent, AttachAndDetachKeepTheWorldPose) {
  const ReparentCase& c = GetParam();
  eng::World w(SNIPER_ASSET_DIR);
  Object& parent = w.create("parent");
  if (c.parent_under_turned_grandparent) {
    Object& grand = w.create("grand");
    grand.set_local_position({1, 1, 1});
    grand.set_local_euler_angles({0, -30, 10});
    grand.set_local_scale(Vec3(1.5f));
    // Attached without keeping the world pose and before the parent's own pose is set, so the
    // values set next are local to the turned, scaled grandparent.
    parent.set_parent(&grand, false);
  }
  parent.set_local_position(c.parent.position);
  parent.set_local_euler_angles(c.parent.euler);
  parent.set_local_scale(c.parent.scale);

  const Vec3 pos{1, 2, -3}, scale{1, 1.5f, 2};
  const Quat rot = eng::euler(c.child_euler);
  Object& child = w.create("child");
  child.set_position_and_rotation(pos, rot);
  // The child has no parent yet, so its local scale is also its world scale.
  child.set_local_scale(scale);
  // A copy taken before attaching, as the reference for the comparison of all 16 entries below.
  const eng::Mat4 world = child.local_to_world();

  child.set_parent(&parent);
  EXPECT_EQ(child.parent(), &parent);
  expect_near(child.position(), pos);
  expect_same_rotation(child.rotation(), rot);
  expect_near(child.lossy_scale(), scale);
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) EXPECT_NEAR(child.local_to_world()[col][row], world[col][row], 1e-4f);

  child.set_parent(nullptr);
  EXPECT_EQ(child.parent(), nullptr);
  // Without a parent the local pose is the world pose, so the local getters must give back the
  // original values after the trip through the parent's rotation and scale.
  expect_near(child.local_position(), pos);
  expect_same_rotation(child.local_rotation(), rot);
  expect_near(child.local_scale(), scale);
}

TEST_P(Reparent, AttachWithoutKeepingTheWorldPoseKeepsTheLocalOne) {
  const ReparentCase& c = GetParam();
  eng::World w(SNIPER_ASSET_DIR);
  Object& parent = w.create("parent");
  parent.set_local_position(c.parent.position);
  parent.set_local_euler_angles(c.parent.euler);
  parent.set_local_scale(c.parent.scale);
  Object& child = w.create("child");
  child.set_local_position({1, 2, -3});
  child.set_parent(&parent, false);
  expect_near(child.local_position(), {1, 2, -3});
  // Here the world position is what changes. Under the parent moved to (3, -2, 5), the local (1,
  // 2, -3) ends up at (4, 0, 2).
  expect_near(child.position(), parent.transform_point({1, 2, -3}));
}

INSTANTIATE_TEST_SUITE_P(Core, Reparent, ::testing::ValuesIn(kReparents),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

// ---- moving and turning in Self and World space ----

struct MoveCase {
  const char* name;
  // Degrees about +Y. It adds to the yaw in local_euler to give the object's world heading.
  float parent_yaw;
  Vec3 local_euler;
  enum { Translate, Rotate } op;
  Space space;
  Vec3 amount;
  Vec3 expected_position;  // world, starting from the origin
  Vec3 expected_forward;   // world
};

// Yaws add up: a parent at -90 with a child at 90 faces world +Z, so one unit forward in Self
// space ends at (0, 0, 1). With the child at 0 the heading is -90 and forward is -X. A positive
// pitch tips forward downwards, but a pitch about world X leaves an object facing +X as it was.
const MoveCase kMoves[] = {
    {"forward in self space follows the object's heading", 0, {0, 90, 0}, MoveCase::Translate, Space::Self,
     {0, 0, 1}, {1, 0, 0}, {1, 0, 0}},
    {"forward in world space ignores it", 0, {0, 90, 0}, MoveCase::Translate, Space::World, {0, 0, 1}, {0, 0, 1},
     {1, 0, 0}},
    {"self space is the world heading, parent included", -90, {0, 90, 0}, MoveCase::Translate, Space::Self,
     {0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
    {"world space under a turned parent", -90, {0, 0, 0}, MoveCase::Translate, Space::World, {2, 0, 0},
     {2, 0, 0}, {-1, 0, 0}},
    {"pitch in self space turns about the object's own right", 0, {0, 90, 0}, MoveCase::Rotate, Space::Self,
     {90, 0, 0}, {0, 0, 0}, {0, -1, 0}},
    {"pitch in world space turns about the world's right", 0, {0, 90, 0}, MoveCase::Rotate, Space::World,
     {90, 0, 0}, {0, 0, 0}, {1, 0, 0}},
    {"yaw in world space under a turned parent", -90, {0, 0, 0}, MoveCase::Rotate, Space::World, {0, 180, 0},
     {0, 0, 0}, {1, 0, 0}},
};

class Move : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Move, TranslateAndRotate) {
  const MoveCase& c = GetParam();
  eng::World w(SNIPER_ASSET_DIR);
  Object& parent = w.create("parent");
  parent.set_local_euler_angles({0, c.parent_yaw, 0});
  // The parent stays at the origin, so the object starts there too and its expected position is
  // simply the distance moved.
  Object& o = w.create("o", &parent);
  o.set_local_euler_angles(c.local_euler);
  if (c.op == MoveCase::Translate) o.translate(c.amount, c.space);
  else o.rotate(c.amount, c.space);
  expect_near(o.position(), c.expected_position);
  expect_near(o.forward(), c.expected_forward);
}

INSTANTIATE_TEST_SUITE_P(Core, Move, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST(Transform, RotateAboutAnAxisAndAroundAPoint) {
  eng::World w(SNIPER_ASSET_DIR);
  Object& o = w.create("o");
  o.rotate(eng::kUp, 90, Space::World);
  expect_near(o.forward(), {1, 0, 0});
  o.set_position({2, 0, 0});
  o.rotate_around({0, 0, 0}, eng::kUp, 90);  // a quarter turn about +Y carries +X to -Z
  expect_near(o.position(), {0, 0, -2});
  // Going round the point also turns the object: its forward is carried from +X to -Z by the same
  // quarter turn.
  expect_near(o.forward(), {0, 0, -1});
}

// ---- look_at ----

struct LookCase {
  Vec3 from, target;
};

// Covers level, slanted, near-vertical and vertical directions. For a target straight overhead,
// the direction is parallel to world up and leaves the roll undefined.
const LookCase kLooks[] = {
    {{0, 0, 0}, {0, 0, 10}}, {{0, 0, 0}, {10, 0, 0}},  {{1, 2, 3}, {-4, 2, 3}},
    {{0, 0, 0}, {3, 4, -5}}, {{5, 5, 5}, {5, 0, 5.1f}}, {{0, 0, 0}, {0, 10, 0}},
};

class LookAt : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookAt, ForwardPointsAtTheTargetAndStaysUpright) {
  eng::World w(SNIPER_ASSET_DIR);
  // A turned and moved parent makes look_at convert the world direction into a local rotation;
  // setting it unconverted would leave forward 70 degrees off.
  Object& parent = w.create("parent");
  parent.set_local_euler_angles({0, 70, 0});
  parent.set_local_position({-1, 0, 2});
  Object& o = w.create("o", &parent);
  o.set_position(GetParam().from);
  o.look_at(GetParam().target);
  Vec3 want = eng::normalized(GetParam().target - GetParam().from);
  expect_near(o.forward(), want);
  // The roll is left unchecked close to vertical. From (5, 5, 5) to (5, 0, 5.1) the direction has
  // y of about -0.9998, and the overhead target has 1, so both skip this part.
  if (std::fabs(want.y) < 0.999f) {
    EXPECT_NEAR(o.right().y, 0.f, 1e-4f);  // no roll
    EXPECT_GT(o.up().y, 0.f);
  }
}

INSTANTIATE_TEST_SUITE_P(Core, LookAt, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

// ---- local Euler angles ----

TEST(Transform, LocalEulerAnglesRoundTrip) {
  // No pitch is exactly 90 or 270, where yaw and roll turn about the same axis and cannot be told
  // apart when read back. The value 89 comes close to that limit, and 359.5 lies next to the wrap.
  const Vec3 angles[] = {{0, 0, 0},   {10, 20, 30},   {45, 270, 0},   {350, 10, 359},
                         {80, 180, 90}, {300, 45, 15}, {0, 359.5f, 0}, {89, 0, 0}};
  eng::World w(SNIPER_ASSET_DIR);
  Object& parent = w.create("parent");
  // The parent's turn must not leak into the child's local angles.
  parent.set_local_euler_angles({20, 30, 40});
  Object& o = w.create("o", &parent);
  for (const Vec3& e : angles) {
    o.set_local_euler_angles(e);
    Vec3 back = o.local_euler_angles();
    // The difference is taken around the circle, so 359.999 read back for 0 counts as 0.001 apart.
    // The loop below then holds the result to the range from 0 up to but not including 360.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(eng::delta_angle(back[i], e[i]), 0.f, 1e-2f) << eng::field_text(e);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.f);
      EXPECT_LT(back[i], 360.f);
    }
  }
}

// ---- hierarchy order ----

TEST(Hierarchy, ChildrenKeepTheirOrderAndRefuseCycles) {
  eng::World w(SNIPER_ASSET_DIR);
  Object& root = w.create("root");
  Object& a = w.create("a", &root);
  Object& b = w.create("b", &root);
  Object& c = w.create("c", &root);
  Object& a1 = w.create("a1", &a);
  auto order = [](Object& o) {
    std::vector<std::string> out;
    // visit goes depth first and calls a parent before its children, so the list shows both
    // nesting and sibling order.
    o.visit([&out](Object& x) { out.push_back(x.name()); });
    return out;
  };
  EXPECT_EQ(order(root), (std::vector<std::string>{"root", "a", "a1", "b", "c"}));
  // Moving c to the front shifts the others back by one, so a goes from index 0 to 1.
  c.set_sibling_index(0);
  EXPECT_EQ(root.child(0), &c);
  EXPECT_EQ(a.sibling_index(), 1);
  a.set_parent(&b);  // appended after b's own children
  EXPECT_EQ(order(root), (std::vector<std::string>{"root", "c", "b", "a", "a1"}));
  // a1 was never moved itself: it travels with a, and its root, ancestry and path follow the new
  // place.
  EXPECT_EQ(&a1.root(), &root);
  EXPECT_TRUE(a1.is_child_of(b));
  EXPECT_EQ(root.child_count(), 2);
  EXPECT_EQ(a1.path(), "root/b/a/a1");

  eng::log::Capture log;
  // a1 now lies below b, so this would close a loop. The call is refused with a log message, and b
  // keeps its parent.
  b.set_parent(&a1);
  EXPECT_EQ(b.parent(), &root);
  EXPECT_TRUE(log.contains("cannot make 'root/b' a child of its own descendant"));

  a.set_parent(nullptr);
  EXPECT_EQ(w.roots().back(), &a);
  // Roots are ordered like children: a detached object goes to the end of the world's list and its
  // index counts within that list.
  EXPECT_EQ(a.sibling_index(), static_cast<int>(w.roots().size()) - 1);
}

}  // namespace
}  // namespace core_test
