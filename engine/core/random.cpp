#include "engine/core/random.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::mt19937_64& Random::engine() {
  static std::mt19937_64 e(0x5EED5EEDull);
  return e;
}

void Random::seed(uint64_t s) { engine().seed(s); }

int Random::range(int a, int b) {
  if (b <= a) return a;
  // Unbiased draw without relying on the library's distribution (which varies between vendors).
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do { r = engine()(); } while (r >= limit);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::unit_from_bits(uint32_t bits) {
  // 24 random bits mapped onto [0, 1] inclusive of both ends.
  return static_cast<float>(bits & 0xFFFFFFu) / static_cast<float>((1u << 24) - 1);
}

float Random::value() { return unit_from_bits(static_cast<uint32_t>(engine()() >> 40)); }

float Random::range_from_unit(float a, float b, float u) {
  // a + (b - a) * u alone rounds past b, or short of it, for many pairs (-1 and 0.7 give
  // 0.70000005): pin the ends and clamp the rest so a draw never leaves [a, b].
  if (u <= 0.f) return a;
  if (u >= 1.f) return b;
  return std::clamp(a + (b - a) * u, std::min(a, b), std::max(a, b));
}

float Random::range(float a, float b) { return range_from_unit(a, b, value()); }

Vec3 Random::on_unit_sphere() {
  float z = range(-1.f, 1.f);
  float t = range(0.f, 2.f * kPi);
  float r = std::sqrt(std::max(0.f, 1.f - z * z));
  return {r * std::cos(t), r * std::sin(t), z};
}

Vec3 Random::inside_unit_sphere() { return on_unit_sphere() * std::cbrt(value()); }

Quat Random::rotation() {
  // Shoemake's method: uniform over SO(3).
  float u1 = value(), u2 = range(0.f, 2.f * kPi), u3 = range(0.f, 2.f * kPi);
  float a = std::sqrt(1.f - u1), b = std::sqrt(u1);
  return glm::normalize(Quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace eng
