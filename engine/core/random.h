#pragma once
// The one random source of the engine. Tests seed it for repeatable runs.
#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace eng {

class Random {
 public:
  static void seed(uint64_t s);
  // Integer draw in [a, b): b is never drawn; an empty range [a, a) gives a.
  static int range(int a, int b);
  // Float draw in [a, b]: both ends can be drawn.
  static float range(float a, float b);
  static float value();  // [0, 1]
  static Vec3 inside_unit_sphere();
  static Vec3 on_unit_sphere();
  static Quat rotation();  // uniform over all rotations
  static std::mt19937_64& engine();

  // The mappings behind the float draws, open to tests so their ends can be checked exactly:
  // the low 24 bits onto [0, 1] (0 gives 0, 0xFFFFFF gives 1), and a unit draw onto [a, b].
  static float unit_from_bits(uint32_t bits);
  static float range_from_unit(float a, float b, float u);
};

}  // namespace eng
