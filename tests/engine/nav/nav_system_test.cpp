// The system side: which markers a bake gathers, when it bakes, what it reuses.
#include <ostream>

#include "tests/engine/nav/nav_test_world.h"

namespace navtest {
namespace {

// Table cases print as their names in test output.
template <class Case>
  requires requires(const Case& c) { c.name; }
// Constrained to types with a name member, so MarkerCase and BadMarker share this one operator and
// other types keep their usual printing.
std::ostream& operator<<(std::ostream& o, const Case& c) {
  return o << c.name;
}

// The search may return a mesh point up to the box's edge away, so a blocked spot beside open
// floor could still find something. Requiring the point within 0.05 in x and z rules that out;
// height is left to the search box.
bool walkable_at(const eng::NavMesh& m, const Vec3& p) {
  auto n = m.nearest(p, {0.3f, 0.5f, 0.3f});
  return n && std::hypot(n->position.x - p.x, n->position.z - p.z) < 0.05f;
}

TEST_F(NavWorld, LoadingTheYardSceneBakesItAndItsAgentWalks) {
  w.load_scene("nav_yard");
  const eng::NavMesh* mesh = nav.mesh();
  ASSERT_TRUE(mesh) << nav.last_error();
  EXPECT_GT(mesh->polygon_count(), 0);
  EXPECT_TRUE(walkable_at(*mesh, {-6, 0, 5}));
  EXPECT_FALSE(walkable_at(*mesh, {0, 0, 5})) << "the long wall";
  EXPECT_FALSE(walkable_at(*mesh, {8, 0, 2})) << "the barrier placed in the scene";
  auto mound = mesh->nearest({-20 + 8.f / 3, 1.5f, 20 - 8.f / 3}, {0.3f, 1.f, 0.3f});
  ASSERT_TRUE(mound);
  EXPECT_GT(mound->position.y, 1.f) << "the heightfield rises";

  eng::Object* walker = w.find("walker");
  ASSERT_TRUE(walker);
  auto* agent = walker->get_component<eng::NavMeshAgent>();
  ASSERT_TRUE(agent);
  EXPECT_FLOAT_EQ(agent->speed, 4.f);
  ASSERT_TRUE(agent->set_destination({8, 0, -4}));  // across the wall and past the barrier
  // run_until gives -1 on a timeout, so a positive count means the agent came to rest. The limit
  // of 3000 frames at 0.02 s is 60 simulated seconds.
  EXPECT_GT(run_until([&] { return at_rest(*agent); }, 3000), 0);
  EXPECT_LT(eng::distance(walker->position(), Vec3(8, 0, -4)), 0.5f + 0.15f);
}

TEST_F(NavWorld, ASceneWithoutMarkersLeavesNoSurfaceAndReloadingReusesTheBake) {
  w.load_scene("nav_yard");
  ASSERT_TRUE(nav.mesh());
  EXPECT_FALSE(nav.last_bake_reused());
  // The scene without markers comes from the fixture folder, so the asset root is switched for
  // that load and must be put back before nav_yard is loaded again.
  w.assets().set_root(NAV_TEST_FIXTURES);
  w.load_scene("no_nav");
  EXPECT_FALSE(nav.mesh());
  EXPECT_NE(nav.last_error().find("no usable NavSurface"), std::string::npos);
  w.assets().set_root(SNIPER_ASSET_DIR);
  w.load_scene("nav_yard");
  ASSERT_TRUE(nav.mesh());
  // The failed bake in between cleared the mesh but not the stored result, so identical input is
  // still recognised.
  EXPECT_TRUE(nav.last_bake_reused());
}

enum class Switch { disabled_marker, inactive_object, inactive_parent, enabled };
struct MarkerCase {
  const char* name;
  Switch how;
  bool blocks;
};
class WhichMarkersCount : public NavWorld, public ::testing::WithParamInterface<MarkerCase> {};

// The block covers x and z from -2 to 2 and stands on the floor, so the origin is walkable exactly
// when the marker was ignored. Each switch is thrown before the bake, because the bake is what
// gathers markers.
TEST_P(WhichMarkersCount, OnlyEnabledMarkersOnActiveObjects) {
  ground();
  eng::Object& parent = w.create("props");
  eng::Object& block = surface("block", "box", {0, 1, 0}, {4, 2, 4}, false);
  // Parenting lets the inactive_parent case switch the block off through its ancestor while its
  // own active flag stays untouched.
  block.set_parent(&parent);
  switch (GetParam().how) {
    case Switch::disabled_marker: block.get_component<eng::NavSurface>()->set_enabled(false); break;
    case Switch::inactive_object: block.set_active(false); break;
    case Switch::inactive_parent: parent.set_active(false); break;
    case Switch::enabled: break;
  }
  bake();
  // For "enabled" the origin is not walkable, so the negation gives true and matches blocks; the
  // other three cases give false on both sides.
  EXPECT_EQ(!walkable_at(*nav.mesh(), {0, 0, 0}), GetParam().blocks);
}

INSTANTIATE_TEST_SUITE_P(Table, WhichMarkersCount,
                         ::testing::Values(MarkerCase{"disabled_marker", Switch::disabled_marker, false},
                                           MarkerCase{"inactive_object", Switch::inactive_object, false},
                                           MarkerCase{"inactive_parent", Switch::inactive_parent, false},
                                           MarkerCase{"enabled", Switch::enabled, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadMarker {
  const char* name;
  // Runs on a marker that is valid until then, so the single change it makes is the sole reason
  // for rejection.
  std::function<void(eng::NavSurface&)> spoil;
  const char* says;
};
class BadMarkers : public NavWorld, public ::testing::WithParamInterface<BadMarker> {};

// The bake itself must still succeed, since bake() asserts it: one bad marker is logged with its
// object's name and skipped, and the ground is baked without it.
TEST_P(BadMarkers, AreReportedAndLeftOut) {
  ground();
  eng::Object& odd = surface("odd", "box", {0, 1, 0}, {4, 2, 4}, false);
  GetParam().spoil(*odd.get_component<eng::NavSurface>());
  // Has to exist before the bake, or the messages would be written with nothing capturing them.
  eng::log::Capture log;
  bake();
  EXPECT_TRUE(log.contains("NavSurface on 'odd': ")) << log.text();
  EXPECT_TRUE(log.contains(GetParam().says)) << log.text();
  EXPECT_TRUE(walkable_at(*nav.mesh(), {0, 0, 0})) << "the bad marker added nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadMarkers,
    ::testing::Values(BadMarker{"unknown_kind", [](auto& s) { s.kind = "cylinder"; }, "unknown kind 'cylinder'"},
                      BadMarker{"negative_size", [](auto& s) { s.size = {4, -2, 4}; }, "positive size"},
                      BadMarker{"heightfield_short",
                                [](auto& s) {
                                  s.kind = "heightfield";
                                  s.columns = 3;
                                  // Two heights cannot fill a row of three columns.
                                  s.heights = {0, 1};
                                },
                                "whole rows of 3"},
                      BadMarker{"geometry_missing", [](auto& s) { s.kind = "geometry"; }, "needs a 'geometry'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavWorld, SameInputReusesTheLastBakeAndAgentsWalkOnUndisturbed) {
  ground();
  wall(0, 0, 16);
  bake();
  EXPECT_FALSE(nav.last_bake_reused());
  // Kept to compare addresses later: reuse must leave the very same mesh object in place, not an
  // equal copy.
  const eng::NavMesh* first = nav.mesh();
  eng::NavMeshAgent& a = agent({-6, 0, 0});
  ASSERT_TRUE(a.set_destination({6, 0, 0}));
  w.run_frames(30, kDt);
  ASSERT_TRUE(a.has_path());
  // No frame runs between this reading and the comparison after the bake, so the position can be
  // compared exactly.
  Vec3 before = a.object().position();
  bake();
  EXPECT_TRUE(nav.last_bake_reused());
  EXPECT_EQ(nav.mesh(), first);
  EXPECT_TRUE(a.has_path());
  EXPECT_EQ(a.object().position(), before);
  EXPECT_GT(run_until([&] { return at_rest(a); }, 2000), 0);
}

TEST_F(NavWorld, RebakingAfterAddingAWallSendsWalkersAroundIt) {
  ground();
  bake();
  eng::NavMeshAgent& a = agent({-6, 0, 0});
  ASSERT_TRUE(a.set_destination({6, 0, 0}));
  // Only 0.2 s pass, enough to have the agent under way before the wall appears in front of it.
  w.run_frames(10, kDt);
  Footprint blocker = wall(0, 0, 16);  // built at run time, across the straight way
  bake();
  EXPECT_FALSE(nav.last_bake_reused());
  // Either state is fine right after the bake: the agent may hold a path already or still be
  // waiting for a new one.
  EXPECT_TRUE(a.has_path() || a.path_pending());
  bool crossed = false;
  // Called after every frame and never reset, so a single frame inside the wall is remembered even
  // if the agent ends up at its goal.
  auto watch = [&] { crossed = crossed || blocker.contains(a.object().position()); };
  EXPECT_GT(run_until([&] { return at_rest(a); }, 2000, watch), 0);
  EXPECT_FALSE(crossed);
  EXPECT_LT(eng::distance(a.object().position(), Vec3(6, 0, 0)), 0.15f);
}

TEST_F(NavWorld, ALoadedSurfaceServesLikeABakedOne) {
  ground();
  wall(0, 0, 16);
  bake();
  std::vector<uint8_t> file = nav.data()->to_bytes();
  eng::World other(SNIPER_ASSET_DIR);
  other.set_fixed_frame_time(kDt);
  eng::NavSystem& there = eng::NavSystem::of(other);
  ASSERT_TRUE(there.load(eng::NavMeshData::from_bytes(file.data(), file.size(), "saved")));
  eng::NavPath p = there.mesh()->find_path({-6, 0, 0}, {6, 0, 0});
  EXPECT_TRUE(p.complete);
  // The straight line is 12 long. Going round a wall end at z = 8 takes about 9.7 + 1 + 9.7 =
  // 20.4, so anything above 18 proves that the wall survived saving and loading.
  EXPECT_GT(p.length(), 18.f);
  // A second world was created during the test, so the fixture's own is made current again before
  // teardown.
  w.make_current();
}

}  // namespace
}  // namespace navtest
