#pragma once
// Run time: a loaded walkable surface and the queries on it. Built from NavMeshData (plain bytes);
// never changes after that — a new bake makes a new NavMesh.
//
//   auto mesh = eng::NavMesh::create(data, &error);
//   if (auto p = mesh->nearest({3, 0, 4}))  ...p->position is on the surface...
//   eng::NavPath path = mesh->find_path(from, to);  // corners, start to end
//
// Main thread only (queries share one search buffer).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_mesh_data.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace eng {

using NavPolyRef = uint32_t;

struct NavPoint {
  Vec3 position{0.f};
  NavPolyRef poly = 0;
};

struct NavPath {
  std::vector<Vec3> corners;  // start, turning points, end
  bool complete = false;      // false: no way there; corners (if any) lead as close as one gets
  float length() const;
};

class NavMesh {
 public:
  // Null (and `error` says why) when the data cannot be loaded.
  static std::unique_ptr<NavMesh> create(const NavMeshData& data, std::string* error = nullptr);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Closest surface point within `half_extents` of `p` (a box around it), if any.
  std::optional<NavPoint> nearest(const Vec3& p, const Vec3& half_extents = {1.f, 2.f, 1.f}) const;
  // Whether one can walk from one polygon to the other (same connected piece of surface).
  bool connected(NavPolyRef a, NavPolyRef b) const;
  NavPath find_path(const Vec3& from, const Vec3& to, const Vec3& half_extents = {1.f, 2.f, 1.f}) const;
  // Corners of the straight path through a polygon corridor, from `start` to `end`.
  std::vector<Vec3> straight_path(const Vec3& start, const Vec3& end, const NavPolyRef* polys, int count) const;

  int polygon_count() const { return polygon_count_; }
  int tile_count() const { return tile_count_; }
  int island_count() const { return island_count_; }
  uint64_t input_hash() const { return input_hash_; }

  dtNavMesh* detour() const { return nav_; }
  dtNavMeshQuery* query() const { return query_; }
  const dtQueryFilter& filter() const { return *filter_; }

 private:
  friend class NavCrowd;  // the browser's crowd is made over the mesh's handle
  NavMesh() = default;
  void label_islands();
  int dense_index(NavPolyRef ref) const;

  dtNavMesh* nav_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  std::vector<int> tile_first_;  // dense polygon number of each tile's first polygon
  std::vector<int> island_;      // island id per dense polygon number
  int polygon_count_ = 0;
  int tile_count_ = 0;
  int island_count_ = 0;
  uint64_t input_hash_ = 0;
  [[maybe_unused]] int backend_ = 0;  // the browser build's handle of this mesh in the page's navigation module
};

}  // namespace eng
