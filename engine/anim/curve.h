#pragma once
// AnimationCurve: a float function of time defined by keys, for slides, fades and easing.
//
// Between two keys the value follows a cubic Hermite segment built from the keys' values and
// their tangents (slopes, value per unit of time: out_tangent of the left key, in_tangent of the
// right one). Before the first key the curve holds the first value, after the last key the last.
// An empty curve is 0 everywhere.
//
// In a scene file a curve is a list of keys [time, value, in_tangent, out_tangent]; the two
// tangents may be left out (flat, 0):
//   "curve": [[0, 0, 0, 2], [0.5, 1], [1, 1, 0, 0]]
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace eng {

struct CurveKey {
  float time = 0;
  float value = 0;
  float in_tangent = 0;
  float out_tangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys must be in strictly increasing time; throws std::invalid_argument otherwise.
  explicit AnimationCurve(std::vector<CurveKey> keys);

  // Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve linear(float t0, float v0, float t1, float v1);
  // S-shaped: flat at both ends.
  static AnimationCurve ease_in_out(float t0, float v0, float t1, float v1);
  static AnimationCurve constant(float value);

  float evaluate(float t) const;
  float operator()(float t) const { return evaluate(t); }

  const std::vector<CurveKey>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  // Time of the first and last keys (0 for an empty curve).
  float start_time() const;
  float end_time() const;

  // Reads the list-of-keys form; throws LoadError("<where>: key 2: ...") on a bad document.
  static AnimationCurve from_json(const Json& j, const std::string& where);
  Json to_json() const;

 private:
  std::vector<CurveKey> keys_;
};

// Curves as reflected component fields.
void read_field(const Json& j, AnimationCurve& v, LoadContext& c);
std::string field_text(const AnimationCurve& v);

}  // namespace eng
