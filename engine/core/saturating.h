#pragma once
// Integer arithmetic that stops at the bounds instead of wrapping: a coin balance near the largest
// int that earns more stays at the largest int, it never turns negative.
//   eng::saturating_add(INT_MAX - 1, 5) == INT_MAX
#include <limits>

namespace eng {

constexpr int saturating_add(int a, int b) {
  int r = 0;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

constexpr int saturating_sub(int a, int b) {
  int r = 0;
  if (!__builtin_sub_overflow(a, b, &r)) return r;
  return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

constexpr int saturating_mul(int a, int b) {
  int r = 0;
  if (!__builtin_mul_overflow(a, b, &r)) return r;
  return (a < 0) == (b < 0) ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace eng
