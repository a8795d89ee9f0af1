// Saturating integer arithmetic: exact inside the range, pinned to the bound outside it.
#include "engine/core/saturating.h"

#include <gtest/gtest.h>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// One row of the table. Since op is a plain function pointer, add, sub and mul rows run through
// the same loop; name is only printed when a row fails.
struct Case {
  const char* name;
  int (*op)(int, int);
  int a, b, expected;
};

TEST(Saturating, StopsAtTheBoundsAndIsExactInside) {
  // The edge rows sit one step either side of a bound. With a 32-bit int, kMax / 2 + 1 is
  // 1073741824, and twice that is 2147483648, one more than kMax; kMin * -1 gives the same
  // product.
  const Case cases[] = {
      {"add inside", eng::saturating_add, 40, 2, 42},
      {"add to the max exactly", eng::saturating_add, kMax - 5, 5, kMax},
      {"add past the max", eng::saturating_add, kMax - 5, 6, kMax},
      {"add max to max", eng::saturating_add, kMax, kMax, kMax},
      {"add past the min", eng::saturating_add, kMin + 1, -2, kMin},
      {"add opposite signs never saturates", eng::saturating_add, kMax, kMin, -1},
      {"sub inside", eng::saturating_sub, 10, 25, -15},
      {"sub past the min", eng::saturating_sub, kMin, 1, kMin},
      {"sub a negative past the max", eng::saturating_sub, kMax, -1, kMax},
      {"sub the min from zero", eng::saturating_sub, 0, kMin, kMax},
      {"mul inside", eng::saturating_mul, -7, 6, -42},
      {"mul past the max", eng::saturating_mul, kMax / 2 + 1, 2, kMax},
      {"mul two negatives past the max", eng::saturating_mul, kMin, -1, kMax},
      {"mul past the min", eng::saturating_mul, kMax, -2, kMin},
      {"mul by zero", eng::saturating_mul, kMax, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.op(c.a, c.b), c.expected) << c.name;
}

// Signed overflow is not allowed in a constant expression, so this line stops compiling if the sum
// is ever formed in plain int before the bound check.
static_assert(eng::saturating_add(kMax, 1) == kMax, "usable in constant expressions");

}  // namespace
