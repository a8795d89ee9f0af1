/*
 * Evaluates a float curve through keys held in strictly increasing time. The constructor and
 * from_json both enforce that order, which evaluate needs to search the keys and to divide by the
 * interval between two of them. Component fields are read through read_field, and field_text
 * prints what to_json produces.
 */
#include "engine/anim/curve.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/anim/internal/json_check.h"

namespace eng {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  for (size_t i = 1; i < keys_.size(); ++i)
    if (!(keys_[i].time > keys_[i - 1].time))
      throw std::invalid_argument("curve key " + std::to_string(i) + ": times must increase");
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
  // An empty or reversed span would make the slope division meaningless, so the curve holds v1 at
  // every time.
  if (t1 <= t0) return constant(v1);
  float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::ease_in_out(float t0, float v0, float t1, float v1) {
  if (t1 <= t0) return constant(v1);
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::constant(float value) { return AnimationCurve({{0, value, 0, 0}}); }

float AnimationCurve::start_time() const { return keys_.empty() ? 0.f : keys_.front().time; }
float AnimationCurve::end_time() const { return keys_.empty() ? 0.f : keys_.back().time; }

float AnimationCurve::evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (!(t > keys_.front().time)) return keys_.front().value;  // also catches NaN
  if (t >= keys_.back().time) return keys_.back().value;
  // The early returns leave t strictly between the first and last keys, so a key after t and one
  // before it both exist.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
  const CurveKey& b = *it;
  const CurveKey& a = *(it - 1);
  float dt = b.time - a.time;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // Hermite weights for values and tangents; tangents are slopes per unit of time, so dt scales
  // them to the segment. From (0, 0) to (2, 4) with slope 2, t = 1 gives s = 0.5 and 0 + 0.5 + 2 -
  // 0.5 = 2.
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.out_tangent + h01 * b.value + h11 * dt * b.in_tangent;
}

AnimationCurve AnimationCurve::from_json(const Json& j, const std::string& where) {
  anim_io::JsonCheck c(where);
  c.array(j);
  std::vector<CurveKey> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    auto s = c.at("key " + std::to_string(i));
    const Json& k = c.array(j[i]);
    if (k.size() != 2 && k.size() != 4) c.fail("expected [time, value] or [time, value, in_tangent, out_tangent]");
    CurveKey key;
    key.time = c.number(k[0]);
    key.value = c.number(k[1]);
    if (k.size() == 4) {
      key.in_tangent = c.number(k[2]);
      key.out_tangent = c.number(k[3]);
    }
    // Compared after conversion to float, so two times that round to the same float are rejected
    // as well.
    if (!keys.empty() && !(key.time > keys.back().time)) c.fail("times must increase");
    keys.push_back(key);
  }
  AnimationCurve curve;
  curve.keys_ = std::move(keys);
  return curve;
}

Json AnimationCurve::to_json() const {
  Json out = Json::array();
  for (const auto& k : keys_) out.push_back({k.time, k.value, k.in_tangent, k.out_tangent});
  return out;
}

void read_field(const Json& j, AnimationCurve& v, LoadContext& c) {
  try {
    // Assigned only once the whole list has parsed; a bad curve leaves v unchanged.
    v = AnimationCurve::from_json(j, "curve");
  } catch (const LoadError& e) {
    c.fail(e.what());
  }
}

std::string field_text(const AnimationCurve& v) { return v.to_json().dump(); }

}  // namespace eng
