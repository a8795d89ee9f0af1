#pragma once
// The reference level, built from engine objects: a ground slab, 2,000 static boxes scattered over
// 1,000 x 1,000 units around the player, and the 60 patrol squares the soldiers walk. Boxes keep
// 2 units clear of the player, of every patrol square and of every lane from a square to the
// player (where the soldiers' bullets fly). Seeded through eng::Random, so a seed gives one level.
#include <array>
#include <vector>

#include "engine/core/core.h"

namespace reference {

inline constexpr int kBoxes = 2000;
inline constexpr int kSoldiers = 60;
inline constexpr float kArea = 1000.f;
inline constexpr float kClearance = 2.f;
inline constexpr float kSquareSide = 12.f;
inline constexpr eng::Vec3 kEye{0.f, 1.7f, 0.f};

struct PatrolSquare {
  eng::Vec3 centre;
  std::array<eng::Vec3, 4> corners;  // on the ground, walked in order
};

struct Level {
  eng::Object* ground = nullptr;
  std::vector<eng::Object*> boxes;
  std::vector<PatrolSquare> squares;
};

// Seeds eng::Random with `seed` and builds the level into `w`.
Level build_level(eng::World& w, uint64_t seed);

}  // namespace reference
