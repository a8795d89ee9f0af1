// Procedural meshes: sizes, normals and winding of every shape.
#include "engine/render/internal/asset_json.h"
#include "render_fixture.h"

namespace render_test {
namespace {

// Turns short JSON descriptions into meshes and checks the geometry that comes out. Each
// description is parsed into a PrimitiveDesc, which then goes to the mesh builder, the shared mesh
// lookup or the terrain height query. A table pairs descriptions with counts worked out by hand,
// and one loop applies the same rules to every shape. The later tests cover what is particular to
// a shape, how terrain follows its input, when a mesh is shared, and which descriptions the parser
// refuses.
struct ShapeCase {
  const char* json;
  size_t vertices;
  size_t triangles;
};

// Counts follow from the construction: grids have (n+1)^2 vertices and 2n^2 triangles; lathes
// (cylinder sides, spheres, capsules) repeat the seam column and drop the triangles that would
// collapse at a pole.
const ShapeCase kShapes[] = {
    {R"("box")", 24, 12},
    {R"({"shape": "box", "size": [2, 1, 4]})", 24, 12},
    {R"({"shape": "plane", "resolution": 4})", 25, 32},
    {R"({"shape": "water", "resolution": 8})", 81, 128},
    {R"({"shape": "terrain", "resolution": 10, "noise": {"seed": 3}})", 121, 200},
    {R"({"shape": "terrain", "heights": [[0, 1, 0], [1, 2, 1]]})", 6, 4},
    {R"({"shape": "cylinder", "segments": 12})", 4 * 12 + 6, 4 * 12},
    {R"({"shape": "sphere", "segments": 16, "rings": 8})", 9 * 17, 16 * (2 * 8 - 2)},
    {R"({"shape": "capsule", "segments": 10, "rings": 6, "radius": 0.4, "height": 2})", 2 * 4 * 11, 2 * 6 * 10},
};

// Adds no checks of its own: a bad description leaves here as the LoadError thrown by the parser,
// which the last test relies on. A bare JSON string such as "box" is accepted as a shape with
// default fields.
PrimitiveDesc parse(const char* text) {
  AssetJsonContext c("test", nullptr);
  return parse_primitive(Json::parse(text), c);
}

TEST(Primitives, CountsNormalsAndWindingForEveryShape) {
  for (const ShapeCase& sc : kShapes) {
    // Adds the description to every failure inside this round, since the assertions below do not
    // say which shape they were checking.
    SCOPED_TRACE(sc.json);
    auto mesh = build_primitive(parse(sc.json));
    // The sphere with 16 segments and 8 rings has 9 rows of 17 vertices, 153 in all, and 16 * 14 =
    // 224 triangles. The box needs 24 vertices instead of 8 because each corner carries a
    // different normal on each of its three faces.
    EXPECT_EQ(mesh->vertices.size(), sc.vertices);
    EXPECT_EQ(mesh->triangle_count(), sc.triangles);
    // Must pass before the loops below use these indices to read vertices; a failed ASSERT leaves
    // the test at once.
    for (uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
    for (const Vertex& v : mesh->vertices) ASSERT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
    // Each front face winds so that its geometric normal agrees with its vertex normals.
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
      const Vertex& a = mesh->vertices[mesh->indices[t]];
      const Vertex& b = mesh->vertices[mesh->indices[t + 1]];
      const Vertex& c = mesh->vertices[mesh->indices[t + 2]];
      // The cross product points out of the side from which the corners run counter-clockwise. For
      // a = (0,0,0), b = (0,0,1) and c = (1,0,0) it is (0,1,0), an upward face.
      Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      // A triangle without area has a zero cross product and would also fail the next check, but
      // with a misleading message about facing inward.
      ASSERT_GT(glm::length(face), 0.f) << "degenerate triangle " << t / 3;
      // Uses the sum of the three normals because on curved shapes they differ from corner to
      // corner.
      ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.f) << "triangle " << t / 3 << " faces inward";
    }
    // The bounding sphere holds every vertex.
    for (const Vertex& v : mesh->vertices)
      ASSERT_LE(glm::length(v.position - mesh->bounds_center()), mesh->bounds_radius() + 1e-4f);
  }
}

TEST(Primitives, ShapeSpecificNormalsAndExtents) {
  auto box = build_primitive(parse(R"({"shape": "box", "size": [2, 1, 4]})"));
  EXPECT_EQ(box->bounds_min(), Vec3(-1, -0.5f, -2));
  EXPECT_EQ(box->bounds_max(), Vec3(1, 0.5f, 2));
  for (const Vertex& v : box->vertices) {
    // Box normals are the axes, and each corner sits on the face its normal names.
    EXPECT_FLOAT_EQ(std::fabs(v.normal.x) + std::fabs(v.normal.y) + std::fabs(v.normal.z), 1.f);
    // On the right face the normal is (1,0,0) and both sides equal 1. On the left face x and the
    // normal are both -1, so the product is again 1, the half width.
    EXPECT_FLOAT_EQ(glm::dot(v.position, v.normal), glm::dot(glm::abs(v.normal), Vec3(1, 0.5f, 2)));
  }
  auto sphere = build_primitive(parse(R"({"shape": "sphere", "radius": 2})"));
  for (const Vertex& v : sphere->vertices) {
    EXPECT_NEAR(glm::length(v.position), 2.f, 1e-4f);
    EXPECT_NEAR(glm::dot(v.normal, glm::normalize(v.position)), 1.f, 1e-4f);
  }
  auto cyl = build_primitive(parse(R"({"shape": "cylinder", "radius": 1, "height": 3})"));
  EXPECT_NEAR(cyl->bounds_max().y, 1.5f, 1e-6f);
  for (const Vertex& v : cyl->vertices) {
    // Separates the side vertices from those of the caps, whose normals point along Y.
    if (std::fabs(v.normal.y) < 0.5f) {
      EXPECT_NEAR(v.normal.y, 0.f, 1e-6f);  // side normals are horizontal
    }
  }
  auto capsule = build_primitive(parse(R"({"shape": "capsule", "radius": 0.5, "height": 3})"));
  // The height includes the round ends: a height of 3 with radius 0.5 reaches 1.5 up and down,
  // leaving a straight part of 2.
  EXPECT_NEAR(capsule->bounds_max().y, 1.5f, 1e-5f);
  EXPECT_NEAR(capsule->bounds_min().y, -1.5f, 1e-5f);
  auto plane = build_primitive(parse(R"({"shape": "plane", "size": [6, 0, 4]})"));
  for (const Vertex& v : plane->vertices) EXPECT_EQ(v.normal, Vec3(0, 1, 0));
  EXPECT_EQ(plane->bounds_max(), Vec3(3, 0, 2));
  auto water = build_primitive(parse(R"({"shape": "water", "waves": {"amplitude": 0.5, "wavelength": 6}})"));
  EXPECT_FLOAT_EQ(water->waves.amplitude, 0.5f);
  // The default water reaches 5 units from the centre along X and Z, so its corner is about 7.07
  // away and the radius must be at least 7.57 with the amplitude added.
  EXPECT_GE(water->bounds_radius(), glm::length(Vec3(5, 0, 5)) + 0.5f);  // room for the crests
}

TEST(Primitives, TerrainFollowsItsHeightsAndItsSeed) {
  // Three columns over a width of 4 stand at x = -2, 0 and 2, and two rows over a depth of 2 at z
  // = -1 and 1. A vertex index is row * 3 + column, so vertex 4 is the middle of the second row.
  PrimitiveDesc grid = parse(R"({"shape": "terrain", "size": [4, 0, 2], "heights": [[0, 1, 2], [3, 4, 5]]})");
  auto mesh = build_primitive(grid);
  // Vertices sit on the grid values: rows along +Z, columns along +X.
  EXPECT_EQ(mesh->vertices[0].position, Vec3(-2, 0, -1));
  EXPECT_EQ(mesh->vertices[2].position, Vec3(2, 2, -1));
  EXPECT_EQ(mesh->vertices[4].position, Vec3(0, 4, 1));
  // The point (1, 0) lies halfway between columns 1 and 2 and halfway between the two rows, so all
  // four samples weigh the same and the height is 3.
  EXPECT_FLOAT_EQ(terrain_height(grid, 1, 0), (1 + 2 + 4 + 5) / 4.f);  // between four samples
  EXPECT_FLOAT_EQ(terrain_height(grid, 99, 99), 5.f);                  // clamped at the edge

  const char* hills = R"({"shape": "terrain", "size": [200, 0, 200], "resolution": 32,
                          "noise": {"seed": 9, "amplitude": 12, "frequency": 0.02}})";
  auto a = build_primitive(parse(hills)), b = build_primitive(parse(hills));
  // The loop below walks both meshes with one index, so the sizes must match first.
  ASSERT_EQ(a->vertices.size(), b->vertices.size());
  float lowest = 1e9f, highest = -1e9f;
  for (size_t i = 0; i < a->vertices.size(); ++i) {
    ASSERT_EQ(a->vertices[i].position, b->vertices[i].position);
    lowest = std::min(lowest, a->vertices[i].position.y);
    highest = std::max(highest, a->vertices[i].position.y);
  }
  EXPECT_GT(highest - lowest, 4.f);  // real hills, not a flat sheet
  // Four times the amplitude of 12, a loose upper limit that catches runaway heights without
  // fixing the exact noise.
  EXPECT_LT(highest - lowest, 48.f);
  PrimitiveDesc other = parse(hills);
  other.noise.seed = 10;
  // Both grids have the same resolution, so index 40 is the same spot on the ground and only the
  // seed can change its height.
  EXPECT_NE(build_primitive(other)->vertices[40].position.y, a->vertices[40].position.y);
}

TEST(Primitives, SharedWhileAliveAndRebuiltWhenDifferent) {
  PrimitiveDesc d = parse(R"({"shape": "sphere", "segments": 10, "rings": 6})");
  // Holding this pointer keeps the mesh alive for both checks. It also means a new mesh cannot
  // land on the same address and look like the old one.
  auto first = primitive_mesh(d);
  EXPECT_EQ(primitive_mesh(d).get(), first.get());
  d.radius = 2;
  EXPECT_NE(primitive_mesh(d).get(), first.get());
}

TEST(Primitives, BadDescriptionsAreRefusedWithTheReason) {
  const std::pair<const char*, const char*> bad[] = {
      {R"(42)", "expected a JSON object"},
      {R"({"size": [1, 1, 1]})", "needs a \"shape\""},
      {R"("pyramid")", "unknown shape 'pyramid'"},
      {R"({"shape": "box", "size": [1, 0, 1]})", "above 0"},
      {R"({"shape": "sphere", "segments": 2})", "segments must be 3 to 256"},
      {R"({"shape": "plane", "resolution": 5000})", "resolution must be 1 to 1024"},
      {R"({"shape": "terrain", "heights": [[0, 1], [2]]})", "same length"},
      {R"({"shape": "terrain", "heights": [[0, 1]]})", "at least 2 rows"},
      {R"({"shape": "terrain", "heights": [[0, "x"], [1, 2]]})", "expected a number"},
      {R"({"shape": "terrain", "heights": [[0, 1], [1, 2]], "noise": {}})", "either heights or noise"},
      {R"({"shape": "box", "noise": {}})", "only terrain has noise"},
      {R"({"shape": "water", "waves": {"amplitude": -1}})", "must not be negative"},
      {R"({"shape": "water", "waves": {"height": 1}})", "unknown key 'height'"},
  };
  // Only the parser runs here and no mesh is built, so every one of these mistakes has to be
  // caught while the description is read.
  for (const auto& [text, message] : bad) {
    try {
      parse(text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const LoadError& e) {
      // Compares a fragment and not the whole text, so wording around the reason may change
      // without breaking the test.
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << text << " -> " << e.what();
    }
  }
}

}  // namespace
}  // namespace render_test
