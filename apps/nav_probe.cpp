/*
 * Loads one level's navigation file, puts a fixed set of questions to it and returns the answers
 * as one JSON string. nav_probe builds the mesh, snaps grid cell centres to the surface and uses
 * those points twice: as the ends of path queries, then as starts and goals in crowd_walk. Points
 * are gathered in a fixed order because later steps pick them by index. An exception on the way
 * ends up in the error field, beside whatever was already filled in. The fields ending in _ms are
 * clock readings and differ between runs.
 */
#include "apps/nav_probe.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "engine/nav/nav.h"

namespace sniper_app {
namespace {

constexpr int kGrid = 8;       // query points: one per cell of an 8 x 8 grid over the tile grid
// With four candidate cells a row, four full rows reach this cap; later rows are tried only to
// make up for misses.
constexpr int kMaxPoints = 16;

nlohmann::json vec(const eng::Vec3& v) {
  // Rounds to thousandths, so 1.23456 becomes 1.235.
  auto r = [](float f) { return std::round(static_cast<double>(f) * 1000.0) / 1000.0; };
  return {r(v.x), r(v.y), r(v.z)};
}

// A few agents walk from the first points to later ones, with one pushed aside on the way: where
// they are, how far they have left and what the crowd says of their moves, at fixed steps.
nlohmann::json crowd_walk(const eng::NavMesh& mesh, const std::vector<eng::NavPoint>& points) {
  constexpr int kAgents = 4, kSteps = 240;
  constexpr float kDt = 1.f / 30.f;
  nlohmann::json out = nlohmann::json::array();
  // Points 0 to 3 are starts and 4 to 7 are goals, so fewer than eight give an empty array.
  if (static_cast<int>(points.size()) < 2 * kAgents) return out;
  eng::NavCrowd crowd(mesh, 8, 0.6f);
  std::vector<int> slots;
  for (int i = 0; i < kAgents; ++i) {
    slots.push_back(crowd.add(points[i].position, eng::NavAgentParams{}));
    // Two short walks (they arrive and brake) and two long ones.
    auto near = i < 2 ? mesh.nearest(points[i].position + eng::Vec3(6.f, 0.f, 3.f), {3.f, 50.f, 3.f}) : std::nullopt;
    // When no surface is found near the short goal, agents 0 and 1 get a long walk too, to points
    // 4 and 5.
    crowd.request_move(slots.back(), near ? *near : points[kAgents + i]);
  }
  const auto t0 = std::chrono::steady_clock::now();
  for (int step = 1; step <= kSteps; ++step) {
    crowd.update(kDt);
    // Pushed after the update of step 90, so the report at step 120 is the first to show it.
    if (step == 90) crowd.nudge(slots[0], crowd.position(slots[0]) + eng::Vec3(0.3f, 0.f, 0.f));
    // At 30 steps a second these are 1, 4 and 8 simulated seconds.
    if (step != 30 && step != 120 && step != kSteps) continue;
    nlohmann::json agents = nlohmann::json::array();
    for (int s : slots) {
      bool exact = false;
      const float estimate = crowd.remaining_estimate(s, exact);
      agents.push_back({{"position", vec(crowd.position(s))}, {"speed", std::round(eng::length(crowd.velocity(s)) * 100) / 100},
                        {"remaining", std::round(crowd.remaining_distance(s) * 100) / 100},
                        {"estimate", std::round(estimate * 100) / 100}, {"exact", exact},
                        {"state", static_cast<int>(crowd.move_state(s))}, {"partial", crowd.partial(s)},
                        {"on_surface", crowd.on_surface(s)}, {"slowdown", std::round(crowd.end_slowdown(s) * 100) / 100}});
    }
    out.push_back({{"step", step}, {"active", crowd.active_count()}, {"agents", agents}});
  }
  out.push_back({{"steps_ms", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count()}});
  return out;
}

}  // namespace

std::string nav_probe(const std::filesystem::path& asset_dir, const std::string& name) {
  nlohmann::json out{{"nav_probe", name}};
  try {
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
      throw std::runtime_error("takes a level name, not a path");
    const std::filesystem::path file = asset_dir / "levels" / (name + ".nav");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("no file " + file.string());
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::NavMeshData data =
        eng::NavMeshData::from_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file.string());
    // Started after reading and parsing, so load_ms covers only the mesh creation.
    const auto t0 = std::chrono::steady_clock::now();
    std::string error;
    auto mesh = eng::NavMesh::create(data, &error);
    if (!mesh) throw std::runtime_error(error);
    out["load_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    out["polygons"] = mesh->polygon_count();
    out["tiles"] = mesh->tile_count();
    out["islands"] = mesh->island_count();
    // The tile grid is square and a power of two wide at most: points over its first tiles' span.
    const int across = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(data.tiles.size())))));
    const float w = data.tile_width * across / kGrid, d = data.tile_depth * across / kGrid;
    std::vector<eng::NavPoint> points;
    // Checkerboard order: even rows take columns 0, 2, 4, 6 and odd rows 1, 3, 5, 7. A cell
    // without surface adds nothing, so an index in points does not tell the cell.
    for (int gz = 0; gz < kGrid && static_cast<int>(points.size()) < kMaxPoints; ++gz)
      for (int gx = (gz % 2); gx < kGrid && static_cast<int>(points.size()) < kMaxPoints; gx += 2) {
        eng::Vec3 c = data.origin + eng::Vec3((gx + 0.5f) * w, 0.f, (gz + 0.5f) * d);
        if (auto p = mesh->nearest(c, {w / 2, 100.f, d / 2})) points.push_back(*p);
      }
    nlohmann::json paths = nlohmann::json::array();
    const auto q0 = std::chrono::steady_clock::now();
    const int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
      const eng::NavPoint& a = points[i];
      // A fixed scattered pairing: with 16 points, 0 goes to 3 and 1 goes to 8. Other counts can
      // pair a point with itself, as 1 with 7 points. With no points the loop never runs, so there
      // is no division by zero.
      const eng::NavPoint& b = points[(i * 5 + 3) % n];
      eng::NavPath path = mesh->find_path(a.position, b.position);
      nlohmann::json corners = nlohmann::json::array();
      for (const auto& c : path.corners) corners.push_back(vec(c));
      paths.push_back({{"from", vec(a.position)}, {"to", vec(b.position)}, {"complete", path.complete},
                       {"connected", mesh->connected(a.poly, b.poly)}, {"length", path.length()},
                       {"corners", corners}});
    }
    out["query_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - q0).count();
    out["paths"] = paths;
    out["crowd"] = crowd_walk(*mesh, points);
  } catch (const std::exception& e) {
    out["error"] = e.what();
  }
  return out.dump();
}

}  // namespace sniper_app
