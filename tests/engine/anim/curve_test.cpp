#include <gtest/gtest.h>

#include "anim_fixture.h"

namespace {

using eng::AnimationCurve;
using eng::CurveKey;

struct CurveCase {
  const char* what;
  AnimationCurve curve;
  float t;
  float expected;
};

TEST(AnimationCurve, EvaluatesBetweenAndBeyondItsKeys) {
  AnimationCurve line = AnimationCurve::linear(0, 0, 2, 4);
  AnimationCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
  AnimationCurve steep({{0, 0, 0, 2}, {1, 1, 0, 0}});
  AnimationCurve three({{0, 0, 0, 0}, {1, 10, 0, 0}, {3, 4, 0, 0}});
  const CurveCase cases[] = {
      {"line before first key holds first value", line, -1, 0},
      {"line at first key", line, 0, 0},
      {"line between keys", line, 1, 2},
      {"line at last key", line, 2, 4},
      {"line beyond last key holds last value", line, 3, 4},
      {"flat tangents midway", ease, 0.5f, 0.5f},
      // h01(0.25) = -2/64 + 3/16
      {"flat tangents a quarter in", ease, 0.25f, 0.15625f},
      // h10(0.5) * dt * out0 + h01(0.5) * 1 = 0.125 * 2 + 0.5
      {"out tangent pulls the segment up", steep, 0.5f, 0.75f},
      {"middle key is hit exactly", three, 1, 10},
      {"second segment midway", three, 2, 7},
      {"empty curve is zero", AnimationCurve(), 5, 0},
      {"constant", AnimationCurve::constant(3), 100, 3},
      {"ease in-out starts flat", AnimationCurve::ease_in_out(0, 0, 1, 1), 0.5f, 0.5f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.evaluate(c.t), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve, RejectsKeysOutOfOrder) {
  EXPECT_THROW(AnimationCurve({{1, 0, 0, 0}, {0, 1, 0, 0}}), std::invalid_argument);
  try {
    AnimationCurve::from_json(eng::Json::parse("[[0, 0], [1, 1], [1, 2]]"), "curve");
    FAIL() << "accepted equal key times";
  } catch (const eng::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("key 2: times must increase"), std::string::npos) << e.what();
  }
}

// A component with a curve field, loaded the way a scene loads it.
struct CurveHolder : eng::Component {
  ENGINE_COMPONENT(CurveHolder)
 public:
  AnimationCurve curve;
  static void describe(eng::TypeBuilder<CurveHolder>& t) { t.field("curve", &CurveHolder::curve); }
};
ENGINE_REGISTER(CurveHolder)

TEST(AnimationCurve, IsAReflectedComponentField) {
  eng::World w(SNIPER_ASSET_DIR);
  auto t = eng::Template::from_json(
      "templates/curve_holder",
      eng::Json::parse(R"({"name": "slide", "components": [{"type": "CurveHolder", "curve": [[0, 0, 0, 2], [1, 1]]}]})"));
  eng::Object& o = w.instantiate(*t);
  auto* h = o.get_component<CurveHolder>();
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->curve.keys().size(), 2u);
  EXPECT_NEAR(h->curve.evaluate(0.5f), 0.75f, 1e-5f);
  EXPECT_EQ(CurveHolder::static_type().find_field("curve")->text(*h), "[[0.0,0.0,0.0,2.0],[1.0,1.0,0.0,0.0]]");

  auto bad = eng::Template::from_json(
      "templates/bad_curve",
      eng::Json::parse(R"({"name": "slide", "components": [{"type": "CurveHolder", "curve": [[0, 0], [1, "x"]]}]})"));
  try {
    w.instantiate(*bad);
    FAIL() << "a curve with a string value loaded";
  } catch (const eng::LoadError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("CurveHolder.curve"), std::string::npos) << m;
    EXPECT_NE(m.find("key 1: expected a number"), std::string::npos) << m;
  }
}

}  // namespace
