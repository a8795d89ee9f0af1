// The math helpers game code leans on, and the engine's one random source.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"

namespace core_test {
namespace {

using eng::Quat;
using eng::Vec3;

// Compares by the length of the difference, so the tolerance covers all three coordinates
// together.
void expect_near(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(glm::length(a - b), 0.f, tol) << eng::field_text(a) << " vs " << eng::field_text(b);
}

// ---- scalar and vector helpers ----

struct ScalarCase {
  // The helper's result is stored in got while the table is being initialised, so a breakpoint in
  // the test body comes too late to see the call.
  const char* name;
  float got, want;
};

// Worked values: lerp_unclamped gives 2 + 4 * 1.5 = 8, and inverse_lerp (5 - 2) / (6 - 2) = 0.75.
// From 350 to 20 the short way is +30, so a step of 15 ends at 365: the result is not wrapped back
// below 360. An exact half turn counts as +180, not -180.
const ScalarCase kScalars[] = {
    {"lerp midway", eng::lerp(2, 6, 0.5f), 4},
    {"lerp clamps above", eng::lerp(2, 6, 1.5f), 6},
    {"lerp clamps below", eng::lerp(2, 6, -1), 2},
    {"lerp backwards", eng::lerp(6, 2, 0.25f), 5},
    {"lerp_unclamped extrapolates", eng::lerp_unclamped(2, 6, 1.5f), 8},
    {"inverse_lerp", eng::inverse_lerp(2, 6, 5), 0.75f},
    {"move_towards steps by the limit", eng::move_towards(0, 10, 3), 3},
    {"move_towards does not overshoot", eng::move_towards(9, 10, 3), 10},
    {"move_towards downwards", eng::move_towards(0, -10, 4), -4},
    {"move_towards already there", eng::move_towards(5, 5, 1), 5},
    {"delta_angle across zero", eng::delta_angle(350, 10), 20},
    {"delta_angle the other way", eng::delta_angle(10, 350), -20},
    {"delta_angle half turn", eng::delta_angle(0, 180), 180},
    {"move_towards_angle across zero", eng::move_towards_angle(350, 20, 15), 365},
    {"angle between vectors", eng::angle_between(Vec3(1, 0, 0), Vec3(0, 0, 3)), 90},
};

class Scalars : public ::testing::TestWithParam<ScalarCase> {};
TEST_P(Scalars, GiveTheExpectedValue) { EXPECT_NEAR(GetParam().got, GetParam().want, 1e-4f); }
// Test names may hold only letters, digits and underscores, so the index stands in for the
// readable name: case_0 is "lerp midway".
INSTANTIATE_TEST_SUITE_P(Core, Scalars, ::testing::ValuesIn(kScalars),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST(MathVectors, MoveTowardsAndLerp) {
  // The distance is 5, so a step of 2.5 covers exactly half of it; the 5.5 in the next line would
  // overshoot and has to stop on the target.
  expect_near(eng::move_towards(Vec3(0), Vec3(3, 4, 0), 2.5f), {1.5f, 2, 0});
  expect_near(eng::move_towards(Vec3(0), Vec3(3, 4, 0), 5.5f), {3, 4, 0});
  // Start and target coincide here, so there is no direction to divide out; the result must still
  // be the point itself and not NaN.
  expect_near(eng::move_towards(Vec3(1), Vec3(1), 0), Vec3(1));
  expect_near(eng::lerp(Vec3(0), Vec3(10, -10, 2), 0.5f), {5, -5, 1});
  expect_near(eng::lerp(Vec3(0), Vec3(10, -10, 2), 2.f), {10, -10, 2});
  // A zero vector has no direction and is expected back as zero.
  expect_near(eng::normalized(Vec3(0)), Vec3(0));
}

// ---- rotations ----

TEST(MathRotations, LookRotationMapsForwardAndKeepsUpright) {
  // The directions are deliberately not all unit length, and the last two are parallel to the
  // vertical axis, where the usual up vector cannot settle the roll.
  const Vec3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {-3, -1, 0.5f}, {0, 1, 0}, {0, -5, 0}};
  for (const Vec3& d : dirs) {
    Quat q = eng::look_rotation(d);
    expect_near(q * eng::kForward, eng::normalized(d));
    EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
    // Only directions clearly off the vertical must keep the right axis level. For {1, 2, 3} the
    // normalised y is about 0.53, so it is checked; straight up and straight down are skipped.
    if (std::fabs(eng::normalized(d).y) < 0.99f) {
      EXPECT_NEAR((q * eng::kRight).y, 0.f, 1e-5f) << eng::field_text(d);
    }
  }
  // A chosen up vector is honoured: forward +Z with up +X rolls the object onto its side.
  expect_near(eng::look_rotation({0, 0, 1}, {1, 0, 0}) * eng::kUp, {1, 0, 0});
}

TEST(MathRotations, EulerAxesAndOrder) {
  // Yaw about +Y, pitch about +X, roll about +Z; applied roll, then pitch, then yaw.
  expect_near(eng::euler(0, 90, 0) * eng::kForward, {1, 0, 0});
  // Positive pitch tips the nose down: +Z goes to -Y.
  expect_near(eng::euler(90, 0, 0) * eng::kForward, {0, -1, 0});
  expect_near(eng::euler(0, 0, 90) * eng::kRight, {0, 1, 0});
  // The rightmost factor acts on a vector first, so this product rolls by 10, pitches by 20 and
  // then yaws by 30.
  Quat composed = eng::euler(0, 30, 0) * eng::euler(20, 0, 0) * eng::euler(0, 0, 10);
  EXPECT_LT(eng::angle_between(eng::euler(20, 30, 10), composed), 1e-3f);
}

TEST(MathRotations, EulerAnglesRoundTrip) {
  // The pitches stay within a quarter turn of level, counting 271 as -89 and 300 as -60, so the
  // three angles can be recovered and not just the rotation.
  const Vec3 angles[] = {{0, 0, 0},  {10, 20, 30}, {45, 270, 0},  {350, 10, 359},
                         {80, 180, 90}, {300, 45, 15}, {0, 359.9f, 0}, {271, 1, 179}};
  for (const Vec3& e : angles) {
    Vec3 back = eng::euler_angles(eng::euler(e));
    // Compared through delta_angle because 359.9 and -0.1 are the same angle but differ by 360 as
    // numbers.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(eng::delta_angle(back[i], e[i]), 0.f, 1e-2f) << eng::field_text(e);
  }
  // Beyond a quarter pitch the angles change but the rotation does not.
  for (const Vec3& e : {Vec3(120, 10, 20), Vec3(90, 30, 0), Vec3(-90, 0, 45)})
    EXPECT_LT(eng::angle_between(eng::euler(eng::euler_angles(eng::euler(e))), eng::euler(e)), 0.05f)
        << eng::field_text(e);
}

TEST(MathRotations, SlerpTakesTheShortWayAndClamps) {
  Quat a = eng::euler(0, 0, 0), b = eng::euler(0, 90, 0);
  EXPECT_NEAR(eng::angle_between(eng::slerp(a, b, 0.5f), eng::euler(0, 45, 0)), 0.f, 1e-2f);
  EXPECT_NEAR(eng::angle_between(eng::slerp(a, b, 2.f), b), 0.f, 1e-2f);
  EXPECT_NEAR(eng::angle_between(eng::slerp(a, b, -1.f), a), 0.f, 1e-2f);
  // The same rotation with the opposite sign: still the short way round.
  Quat minus_b = -b;
  // Blending towards -b without flipping its sign would go the 270 degree way round and be at yaw
  // -135 halfway, instead of 45.
  EXPECT_NEAR(eng::angle_between(eng::slerp(a, minus_b, 0.5f), eng::euler(0, 45, 0)), 0.f, 1e-2f);
}

struct TurnCase {
  Vec3 from, to;
  float max_degrees, expected_left;  // angle still to go afterwards
};

const TurnCase kTurns[] = {
    {{0, 0, 0}, {0, 90, 0}, 30, 60},
    {{0, 0, 0}, {0, 90, 0}, 120, 0},
    {{0, 0, 0}, {0, 350, 0}, 5, 5},  // ten degrees the short way
    {{10, 20, 30}, {40, 200, 10}, 15, -1},  // -1: total minus 15
    {{0, 0, 0}, {0, 0, 0}, 10, 0},
};

TEST(MathRotations, RotateTowardsTurnsAtMostTheGivenDegrees) {
  for (const TurnCase& c : kTurns) {
    Quat from = eng::euler(c.from), to = eng::euler(c.to);
    float total = eng::angle_between(from, to);
    Quat r = eng::rotate_towards(from, to, c.max_degrees);
    // For the fourth case the total is not a round number, so what is left is worked out from the
    // measured angle.
    float left = c.expected_left < 0 ? total - c.max_degrees : c.expected_left;
    EXPECT_NEAR(eng::angle_between(r, to), left, 1e-2f) << eng::field_text(c.to);
    // Checking the angle turned as well as the angle left shows that the turn follows the shortest
    // arc: about a wrong axis, 15 degrees of turning would not bring the target 15 degrees closer.
    EXPECT_NEAR(eng::angle_between(from, r), std::min(total, c.max_degrees), 1e-2f);
  }
}

TEST(MathRotations, InverseTransformDirectionUndoesTheRotation) {
  const Vec3 angles[] = {{0, 90, 0}, {30, 45, 60}, {-80, 10, 170}};
  for (const Vec3& e : angles) {
    Quat q = eng::euler(e);
    Vec3 local{0.3f, -1, 2};
    expect_near(eng::inverse_transform_direction(q, q * local), local);
  }
  // Yaw 90 carries +Z to +X, so undoing it on +X must give +Z.
  expect_near(eng::inverse_transform_direction(eng::euler(0, 90, 0), {1, 0, 0}), {0, 0, 1});
}

TEST(MathRotations, AngleAxisAndFromTo) {
  // The axis has length 2 on purpose: only its direction may count, and the turn stays 90 degrees.
  expect_near(eng::angle_axis(90, {0, 2, 0}) * eng::kForward, {1, 0, 0});
  // The arguments have lengths 1 and 5, yet the rotated vector keeps its own length of 2.
  expect_near(eng::from_to_rotation({1, 0, 0}, {0, 0, 5}) * Vec3(2, 0, 0), {0, 0, 2});
}

TEST(MathRotations, UniformRandomRotationsAverageOut) {
  // A fixed seed makes the average the same on each run, so the tolerance cannot fail by chance
  // now and then.
  eng::Random::seed(7);
  Vec3 sum(0);
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    Quat q = eng::Random::rotation();
    EXPECT_NEAR(glm::length(q), 1.f, 1e-4f);
    sum += q * eng::kForward;
  }
  // For uniform rotations the rotated vector points everywhere alike: its mean is ~0
  // (the standard error of each coordinate is 1/sqrt(3n), about 0.004 here).
  expect_near(sum / float(n), Vec3(0), 0.03f);
}

// ---- random ----

TEST(RandomSource, SeedingRepeatsTheSequence) {
  // Mixes the float and the integer overload, so the comparison shows that one seed governs both
  // kinds of draw.
  auto draw = [] {
    std::vector<float> v;
    for (int i = 0; i < 20; ++i) v.push_back(eng::Random::range(0.f, 100.f) + float(eng::Random::range(0, 1000)));
    return v;
  };
  eng::Random::seed(42);
  auto first = draw();
  eng::Random::seed(42);
  EXPECT_EQ(draw(), first);
  eng::Random::seed(43);
  EXPECT_NE(draw(), first);
}

TEST(RandomSource, IntegerDrawsAreInAToBExcludingB) {
  struct Range {
    int a, b;
  };
  eng::Random::seed(1);
  for (Range r : {Range{0, 2}, Range{-10, 10}, Range{5, 8}, Range{-3, -1}, Range{0, 1}}) {
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[eng::Random::range(r.a, r.b)];
    // The map is sorted by key, so its first and last entries are the smallest and largest values
    // drawn. For {-10, 10} that means -10 and 9, with 20 distinct values.
    EXPECT_EQ(seen.begin()->first, r.a) << r.a << ".." << r.b;
    EXPECT_EQ(seen.rbegin()->first, r.b - 1) << r.a << ".." << r.b;
    EXPECT_EQ(static_cast<int>(seen.size()), r.b - r.a);  // every value in between shows up
  }
  // An empty range gives its start; a reversed one too.
  EXPECT_EQ(eng::Random::range(4, 4), 4);
  EXPECT_EQ(eng::Random::range(9, 2), 9);
}

TEST(RandomSource, TheUnitMappingReachesBothEnds) {
  EXPECT_EQ(eng::Random::unit_from_bits(0), 0.f);
  EXPECT_EQ(eng::Random::unit_from_bits(0xFFFFFFu), 1.f);
  EXPECT_EQ(eng::Random::unit_from_bits(0xFFFFFFFFu), 1.f);  // only the low 24 bits count
  // Floats just below 1 are 2^-24 apart, so the last step before the top can still be told from 1.
  EXPECT_LT(eng::Random::unit_from_bits(0xFFFFFEu), 1.f);
  EXPECT_GT(eng::Random::unit_from_bits(1), 0.f);
}

// a may be greater than b, as in {10, -4}, or equal to it, as in {2, 2}.
struct FloatRange {
  float a, b;
};
// Pairs where a + (b - a) * 1 rounds away from b in single precision are in here on purpose.
const FloatRange kFloatRanges[] = {{0.f, 1.f},    {-1.f, 0.7f},   {-5.3f, 2.9f}, {-1.f, 3.3f},
                                   {-5.3f, 0.2f}, {-100.7f, 0.7f}, {2.f, 2.f},   {10.f, -4.f}};

TEST(RandomSource, FloatDrawsStayInAToBAndReachBothEnds) {
  eng::Random::seed(3);
  for (const FloatRange& r : kFloatRanges) {
    float lo = std::min(r.a, r.b), hi = std::max(r.a, r.b);
    // Both ends are compared exactly, without a tolerance, and unit 0 belongs to a even when a is
    // the larger one.
    EXPECT_EQ(eng::Random::range_from_unit(r.a, r.b, 0.f), r.a);
    EXPECT_EQ(eng::Random::range_from_unit(r.a, r.b, 1.f), r.b);
    for (float u : {eng::Random::unit_from_bits(1), eng::Random::unit_from_bits(0xFFFFFEu)}) {
      float v = eng::Random::range_from_unit(r.a, r.b, u);
      EXPECT_GE(v, lo);
      EXPECT_LE(v, hi);
    }
    // Starting at the opposite ends lets the first draw replace both values.
    float min_seen = hi, max_seen = lo;
    for (int i = 0; i < 20000; ++i) {
      float v = eng::Random::range(r.a, r.b);
      ASSERT_GE(v, lo) << r.a << ".." << r.b;
      ASSERT_LE(v, hi) << r.a << ".." << r.b;
      min_seen = std::min(min_seen, v);
      max_seen = std::max(max_seen, v);
    }
    // Many draws come close to both ends.
    EXPECT_LE(min_seen - lo, (hi - lo) * 1e-3f);
    // For {2, 2} the width is 0, so this bound and the one above demand equality. For the others,
    // 20000 draws make missing the outer thousandth very unlikely.
    EXPECT_LE(hi - max_seen, (hi - lo) * 1e-3f);
  }
}

TEST(RandomSource, SpherePoints) {
  eng::Random::seed(5);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_NEAR(glm::length(eng::Random::on_unit_sphere()), 1.f, 1e-4f);
    // The small allowance is for rounding in the length, not for points outside the sphere.
    EXPECT_LE(glm::length(eng::Random::inside_unit_sphere()), 1.f + 1e-5f);
  }
}

}  // namespace
}  // namespace core_test
