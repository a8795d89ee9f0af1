#pragma once
// What a bake produces and the run time loads: the walkable surface as plain bytes, one Detour tile
// blob per baked tile plus the grid they sit in. It can be kept in memory as a cache, or written to
// a file and read back (from_bytes checks every count and index, so a damaged file is refused
// instead of crashing the queries later).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct NavMeshData {
  Vec3 origin{0.f};        // corner of tile (0, 0)
  float tile_width = 0;    // along x
  float tile_depth = 0;    // along z
  int max_tiles = 0;
  int max_polys_per_tile = 0;
  uint64_t input_hash = 0;  // of the bake input and settings that produced it
  std::vector<std::vector<uint8_t>> tiles;

  bool empty() const { return tiles.empty(); }
  int polygon_count() const;

  std::vector<uint8_t> to_bytes() const;
  // Throws LoadError saying what is wrong (`what` names the source in the message).
  static NavMeshData from_bytes(const uint8_t* data, size_t size, const std::string& what);
};

// What is wrong with one tile blob, or an empty string when Detour can use it safely.
std::string nav_tile_problem(const uint8_t* data, size_t size);

// What keeps a surface from being built at all (no tiles, limits that do not fit them), or an
// empty string; each tile is checked on its own by nav_tile_problem.
std::string nav_surface_problem(const NavMeshData& data);

}  // namespace eng
