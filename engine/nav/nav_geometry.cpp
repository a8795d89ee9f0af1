/*
 * Turns a level-geometry JSON document into placed shapes and later appends them to the input of a
 * navigation bake. Parsing is strict: the document's own keys are checked first, then each shape
 * is read by parse_shape. The first problem throws a LoadError that names the document and, inside
 * a shape, its index, so no half-read geometry is returned. append_to then combines each shape's
 * placement with the caller's matrix.
 */
#include "engine/nav/nav_geometry.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

namespace eng {

namespace {

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw LoadError(where + ": " + what); }

float number(const Json& j, const std::string& where, const char* key) {
  if (!j.is_number()) fail(where, std::string("'") + key + "' must be a number");
  // The checks run on the double, before narrowing: 1e300 is finite here but does not fit a float.
  double d = j.get<double>();
  if (!std::isfinite(d)) fail(where, std::string("'") + key + "' must be finite");
  // Far beyond any level, and small enough that placing and rotating shapes stays finite.
  if (std::fabs(d) > 1e6) fail(where, std::string("'") + key + "' is out of range (at most a million)");
  return static_cast<float>(d);
}

Vec3 vec3(const Json& j, const std::string& where, const char* key) {
  if (!j.is_array() || j.size() != 3) fail(where, std::string("'") + key + "' must be an array of 3 numbers");
  return {number(j[0], where, key), number(j[1], where, key), number(j[2], where, key)};
}

NavPlacedShape parse_shape(const Json& j, const std::string& where) {
  if (!j.is_object()) fail(where, "must be an object");
  NavPlacedShape out;
  // Looked up ahead of the loop, so a missing or unknown kind is reported first, wherever the key
  // stands in the object.
  auto kind = j.find("kind");
  if (kind == j.end() || !kind->is_string()) fail(where, "needs a 'kind' (box, plane, heightfield or mesh)");
  auto k = nav_shape_kind(kind->get<std::string>());
  if (!k) fail(where, "unknown kind '" + kind->get<std::string>() + "' (box, plane, heightfield or mesh)");
  out.shape.kind = *k;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    if (key == "kind" || key == "comment") continue;
    if (key == "size") {
      out.shape.size = vec3(v, where, "size");
    } else if (key == "position") {
      out.position = vec3(v, where, "position");
    } else if (key == "rotation") {
      out.rotation = euler(vec3(v, where, "rotation"));
    } else if (key == "walkable") {
      if (!v.is_boolean()) fail(where, "'walkable' must be true or false");
      out.shape.walkable = v.get<bool>();
    } else if (key == "columns") {
      // A value written as 3.0 is stored as a float and is refused here.
      if (!v.is_number_integer()) fail(where, "'columns' must be a whole number");
      // Read wide so the range check sees the true value: 4294967299 cut to 32 bits would pass as
      // 3.
      auto c = v.get<long long>();
      if (c < 2 || c > 1 << 16) fail(where, "'columns' must be between 2 and 65536");
      out.shape.columns = static_cast<int>(c);
    } else if (key == "heights") {
      if (!v.is_array()) fail(where, "'heights' must be an array of numbers");
      for (const Json& h : v) out.shape.heights.push_back(number(h, where, "heights"));
    } else if (key == "triangles") {
      if (!v.is_array()) fail(where, "'triangles' must be an array of [x, y, z] corners");
      // The list stays flat, one entry per corner.
      for (const Json& p : v) out.shape.triangles.push_back(vec3(p, where, "triangles"));
    } else {
      fail(where, "unknown key '" + key + "'");
    }
  }
  // Keys can come in any order, so a problem that involves several of them can only be judged once
  // the loop has read them all.
  if (std::string problem = nav_shape_problem(out.shape); !problem.empty()) fail(where, problem);
  return out;
}

}  // namespace

NavGeometry NavGeometry::parse(const Json& doc, const std::string& what) {
  if (!doc.is_object()) fail(what, "a level geometry document must be an object with 'shapes'");
  auto shapes = doc.find("shapes");
  if (shapes == doc.end() || !shapes->is_array()) fail(what, "needs 'shapes', an array");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "shapes" && it.key() != "comment") fail(what, "unknown key '" + it.key() + "'");
  NavGeometry g;
  for (size_t i = 0; i < shapes->size(); ++i)
    g.shapes_.push_back(parse_shape((*shapes)[i], what + ": shape " + std::to_string(i)));
  return g;
}

std::shared_ptr<const NavGeometry> NavGeometry::load_asset(AssetDb& db, const std::string& id) {
  auto doc = db.json(id);
  // Errors name the asset's path, not its id.
  return std::make_shared<const NavGeometry>(parse(*doc, db.path_of(id).string()));
}

void NavGeometry::append_to(const Mat4& to_world, NavBuildInput& input) const {
  for (const NavPlacedShape& s : shapes_) {
    // Read right to left: the shape turns about its own origin, then moves to its position, and
    // to_world comes last. With the first two swapped, a rotated box at (5, 0, 0) would swing
    // around the object's origin.
    Mat4 local = glm::translate(Mat4(1.f), s.position) * glm::mat4_cast(s.rotation);
    append_shape(s.shape, to_world * local, input);
  }
}

}  // namespace eng
