// Level geometry documents: the yard asset loads and bakes; malformed documents are refused.
#include <gtest/gtest.h>

#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/core/asset_db.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace {

// Table cases print as their names in test output.
template <class Case>
  requires requires(const Case& c) { c.name; }
std::ostream& operator<<(std::ostream& o, const Case& c) {
  return o << c.name;
}

using eng::Vec3;

TEST(NavGeometry, TheYardLoadsAndBakesIntoOneWalkableYard) {
  eng::AssetDb db(SNIPER_ASSET_DIR);
  auto yard = db.load<eng::NavGeometry>("nav/test_yard");
  ASSERT_TRUE(yard);
  // A lower bound, so shapes can be added to the yard without touching this test.
  EXPECT_GE(yard->shapes().size(), 5u);
  eng::NavBuildInput in;
  // Adds the shapes to whatever the input already holds, placed here without any offset.
  yard->append_to(eng::Mat4(1.f), in);
  eng::NavBakeResult r = eng::bake_nav_mesh(in, {});
  ASSERT_TRUE(r.ok()) << r.error;
  auto mesh = eng::NavMesh::create(r.data);
  ASSERT_TRUE(mesh);
  // The low dock is a step up from the ground, so the yard is one piece plus nothing else.
  EXPECT_EQ(mesh->island_count(), 1);
  eng::NavPath across = mesh->find_path({-6, 0, 0}, {6, 0, 0});  // the long wall is between
  ASSERT_TRUE(across.complete);
  // The straight line is 12 long, so more than twice that shows the path goes round the wall
  // rather than through it.
  EXPECT_GT(across.length(), 24.f);
  // The search box is low enough to leave out the ground at y = 0, which would otherwise be a
  // possible answer below the dock.
  auto dock = mesh->nearest({-18, 0.4f, -18}, {0.2f, 0.3f, 0.2f});
  ASSERT_TRUE(dock);
  // Accepts 0.25 to 0.55, so a surface at ground level fails even if the search returned it.
  EXPECT_NEAR(dock->position.y, 0.4f, 0.15f);
  // The box is generous on purpose: no surface may turn up anywhere near this point, neither floor
  // within the walls nor an enclosed patch.
  EXPECT_FALSE(mesh->nearest({16, 0, 16}, {1, 2, 1})) << "inside the building";
}

struct BadDoc {
  const char* name;
  const char* json;
  // A part of the expected message, not the whole, so the wording around it can change.
  const char* says;
};
class BadGeometry : public ::testing::TestWithParam<BadDoc> {};

TEST_P(BadGeometry, IsRefusedNamingTheShapeAndTheProblem) {
  // Stays outside the try block: the text in the table is valid JSON, and a syntax error would be
  // a mistake in the table, not the refusal under test.
  eng::Json doc = eng::Json::parse(GetParam().json);
  try {
    eng::NavGeometry::parse(doc, "nav/bad.json");
    FAIL() << "accepted";
  } catch (const eng::LoadError& e) {
    std::string what = e.what();
    // The document's name has to come first, so the author of a level knows which file to open.
    EXPECT_EQ(what.rfind("nav/bad.json", 0), 0u) << what;
    EXPECT_NE(what.find(GetParam().says), std::string::npos) << what;
  }
}

// Shapes are counted from 0, so a fault in the second one is reported as "shape 1", after a good
// first shape has been accepted. Three heights in rows of 2 make one and a half rows, and two
// points are one short of a triangle. A new case should hold one fault, or the message may depend
// on the order of the checks.
INSTANTIATE_TEST_SUITE_P(
    Table, BadGeometry,
    ::testing::Values(
        BadDoc{"not_an_object", R"([1, 2])", "must be an object"},
        BadDoc{"no_shapes", R"({})", "needs 'shapes'"},
        BadDoc{"stray_key", R"({"shapes": [], "shaeps": []})", "unknown key 'shaeps'"},
        BadDoc{"shape_not_object", R"({"shapes": [3]})", "shape 0: must be an object"},
        BadDoc{"no_kind", R"({"shapes": [{"size": [1, 1, 1]}]})", "needs a 'kind'"},
        BadDoc{"unknown_kind", R"({"shapes": [{"kind": "sphere"}]})", "unknown kind 'sphere'"},
        BadDoc{"short_size", R"({"shapes": [{"kind": "box", "size": [1, 2]}]})", "'size' must be an array of 3"},
        BadDoc{"text_size", R"({"shapes": [{"kind": "box", "size": [1, "2", 3]}]})", "'size' must be a number"},
        BadDoc{"flat_box", R"({"shapes": [{"kind": "box", "size": [1, 0, 3]}]})", "positive size"},
        BadDoc{"walkable_text", R"({"shapes": [{"kind": "box", "walkable": "yes"}]})", "true or false"},
        BadDoc{"second_shape_bad",
               R"({"shapes": [{"kind": "plane", "size": [4, 0, 4]}, {"kind": "box", "colour": 1}]})",
               "shape 1: unknown key 'colour'"},
        BadDoc{"heightfield_without_columns", R"({"shapes": [{"kind": "heightfield", "heights": [0, 0, 0, 0]}]})",
               "'columns' of at least 2"},
        BadDoc{"heightfield_broken_row",
               R"({"shapes": [{"kind": "heightfield", "columns": 2, "heights": [0, 0, 0]}]})", "whole rows of 2"},
        BadDoc{"columns_fraction", R"({"shapes": [{"kind": "heightfield", "columns": 2.5}]})", "whole number"},
        BadDoc{"mesh_odd_corners", R"({"shapes": [{"kind": "mesh", "triangles": [[0, 0, 0], [1, 0, 0]]}]})",
               "three corners per triangle"},
        BadDoc{"mesh_corner_not_a_point", R"({"shapes": [{"kind": "mesh", "triangles": [[0, 0]]}]})",
               "'triangles' must be an array of 3"}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing asset has to throw a LoadError; returning an empty pointer would reach FAIL. The name
// may stand anywhere in the message, because the full path around it depends on the asset
// directory.
TEST(NavGeometry, UnreadableFilesSayWhichFile) {
  eng::AssetDb db(SNIPER_ASSET_DIR);
  try {
    db.load<eng::NavGeometry>("nav/no_such_yard");
    FAIL() << "loaded";
  } catch (const eng::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("no_such_yard"), std::string::npos) << e.what();
  }
}

}  // namespace
