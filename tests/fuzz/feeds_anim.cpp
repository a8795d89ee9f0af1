// Animation documents: clips, controllers, and curves as component fields.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/anim/curve.h"
#include "engine/core/asset_db.h"
#include "tests/fuzz/feed.h"

namespace fuzz {
namespace {

// Feeds arbitrary bytes to the readers of clips, controllers and curves, and checks whatever they
// accept against rules that playback relies on. Each feed returns Refused when reading ends in a
// LoadError and Parsed once its checks hold. The clip and controller feeds parse the JSON and
// build the object inside one guarded call, then hand it to check_clip or check_controller. The
// curve feed parses the text on its own first, so that one document can be read two ways and
// compared. Controllers and curve fields share one asset database, which controller_assets builds
// on first use.
bool finite(const eng::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool unit(const eng::Quat& q) {
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // Lengths from about 0.999 to 1.001 pass, which leaves room for float rounding. A NaN or
  // infinite component makes the length itself not finite and fails.
  return std::isfinite(len) && std::fabs(len - 1.f) < 1e-3f;
}

template <class V>
void check_keys(const eng::KeyTrack<V>& k, const std::string& where) {
  // Two empty arrays pass, since a track may leave a channel out; check_clip separately asks that
  // it has at least one.
  require(k.times.size() == k.values.size(), where + ": times and values differ in number");
  for (size_t i = 0; i < k.times.size(); ++i) {
    require(std::isfinite(k.times[i]) && k.times[i] >= 0, where + ": a key time that is negative or not finite");
    // Strict order: times 0, 0.5, 0.5 fail at the third key, so the span between neighbouring keys
    // is never zero. The test of i keeps the first key from looking before the array.
    require(i == 0 || k.times[i] > k.times[i - 1], where + ": key times that do not increase");
  }
}

void check_clip(const eng::AnimationClip& clip) {
  require(std::isfinite(clip.length()) && clip.length() > 0, "a clip without a usable length");
  for (const eng::BoneTrack& t : clip.tracks()) {
    const std::string where = "track '" + t.path + "'";
    require(t.channels() != 0, where + ": no channel");
    check_keys(t.position, where + " position");
    check_keys(t.rotation, where + " rotation");
    check_keys(t.scale, where + " scale");
    for (const eng::Vec3& v : t.position.values) require(finite(v), where + ": a position that is not finite");
    for (const eng::Vec3& v : t.scale.values) require(finite(v), where + ": a scale that is not finite");
    for (const eng::Quat& q : t.rotation.values) require(unit(q), where + ": a rotation that is not a unit quaternion");
    // What a player asks of it: samples across the clip and past both ends.
    for (float f : {-0.5f, 0.f, 0.37f, 1.f, 1.5f}) {
      // For a clip of length 2 the samples fall at -1, 0, 0.74, 2 and 3.
      float at = clip.length() * f;
      if (!t.position.empty()) require(finite(t.position.sample(at)), where + ": a position sample that is not finite");
      // Blending two unit quaternions component by component does not give a unit one, so checking
      // the stored keys alone would not cover what sampling returns.
      if (!t.rotation.empty()) require(unit(t.rotation.sample(at)), where + ": a rotation sample that is not unit");
    }
  }
}

// Clips a controller document may name, kept in the scratch assets.
eng::AssetDb& controller_assets() {
  // The clip files are written before the database is opened, once per process. The database is
  // never deleted, so references to it stay valid until exit.
  static eng::AssetDb* db = [] {
    // This is a printf format whose single %s takes the wrap mode; a literal percent sign added
    // here would have to be doubled.
    const char* clip = R"({"length": 1, "wrap": "%s", "tracks": [{"path": "hips", "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}]})";
    for (auto [name, wrap] : {std::pair{"walk", "loop"}, {"stand", "once"}, {"idle_a", "ping_pong"}, {"idle_b", "clamp"}}) {
      char text[256];
      std::snprintf(text, sizeof text, clip, wrap);
      write_file(scratch_assets() / "anim" / (std::string(name) + ".json"), text);
    }
    return new eng::AssetDb(scratch_assets());
  }();
  return *db;
}

void check_transition(const eng::StateTransition& t, const eng::AnimatorLayerDef& layer,
                      const eng::AnimatorController& ctl) {
  // The target is an index into the states of the transition's own layer, so the layer must be the
  // one that holds the transition.
  require(t.to >= 0 && t.to < static_cast<int>(layer.states.size()), "a transition to a state that is not there");
  require(t.duration >= 0 && t.offset >= 0 && (!t.has_exit_time || t.exit_time >= 0), "a negative transition time");
  // With neither a condition nor an exit time there is nothing to wait for.
  require(!t.conditions.empty() || t.has_exit_time, "a transition that fires on every frame");
  // Parameters belong to the whole controller, unlike states, so the bound comes from ctl and not
  // from the layer.
  for (const eng::TransitionCondition& c : t.conditions)
    require(c.parameter >= 0 && c.parameter < static_cast<int>(ctl.parameters().size()),
            "a condition on a parameter that is not there");
}

void check_controller(const eng::AnimatorController& ctl) {
  const int clips = static_cast<int>(ctl.clips().size());
  for (const auto& c : ctl.clips()) require(c != nullptr, "a null clip");
  require(!ctl.layers().empty(), "no layer");
  for (const eng::AnimatorLayerDef& layer : ctl.layers()) {
    require(!layer.states.empty(), "a layer without states");
    require(layer.default_state >= 0 && layer.default_state < static_cast<int>(layer.states.size()),
            "a default state that is not there");
    require(layer.weight >= 0 && layer.weight <= 1, "a layer weight outside 0..1");
    for (const eng::StateTransition& t : layer.any_state) check_transition(t, layer, ctl);
    for (const eng::AnimatorStateDef& s : layer.states) {
      // A state may hold -1 for no clip, while a blend motion may not: with three clips a state
      // accepts -1 to 2 and a motion 0 to 2.
      require(s.clip >= -1 && s.clip < clips, "a state playing a clip that is not there");
      require(s.speed >= 0, "a negative state speed");
      // The blend parameter counts only when there are motions to blend; without them its value is
      // not checked.
      if (!s.motions.empty())
        require(s.blend_parameter >= 0 && s.blend_parameter < static_cast<int>(ctl.parameters().size()),
                "a blend by a parameter that is not there");
      for (size_t m = 0; m < s.motions.size(); ++m) {
        require(s.motions[m].clip >= 0 && s.motions[m].clip < clips, "a blend motion with a clip that is not there");
        require(m == 0 || s.motions[m].threshold > s.motions[m - 1].threshold, "blend thresholds that do not increase");
      }
      for (const eng::StateTransition& t : s.transitions) check_transition(t, layer, ctl);
    }
  }
}

// The context a scene field is read in; curves refer to nothing, so nothing resolves.
class FieldContext final : public eng::LoadContext {
 public:
  // Only a reference is kept, so the database must outlive the context.
  explicit FieldContext(eng::AssetDb& db) : db_(db) {}
  eng::Object* resolve(std::string_view) override { return nullptr; }
  eng::AssetDb& assets() override { return db_; }
  // feed_anim_curve passes this same text to parses for the field read, so the two must change
  // together.
  std::string location() const override { return "scenes/fuzz_input.json: Mover: curve"; }

 private:
  eng::AssetDb& db_;
};

// Compares exactly, with no tolerance. A NaN differs even from itself, so a curve holding one
// never counts as the same.
bool same_keys(const eng::AnimationCurve& a, const eng::AnimationCurve& b) {
  if (a.keys().size() != b.keys().size()) return false;
  for (size_t i = 0; i < a.keys().size(); ++i) {
    const eng::CurveKey &x = a.keys()[i], &y = b.keys()[i];
    if (x.time != y.time || x.value != y.value || x.in_tangent != y.in_tangent || x.out_tangent != y.out_tangent)
      return false;
  }
  return true;
}

}  // namespace

Outcome feed_anim_clip(std::string_view bytes) {
  const std::string file = "anim/fuzz_input.json";
  std::shared_ptr<const eng::AnimationClip> clip;
  if (!parses<eng::LoadError>(
          [&] { clip = eng::AnimationClip::from_json(eng::parse_json(bytes, file), "anim/fuzz_input", file); }, file))
    return Outcome::Refused;
  require(clip != nullptr, "from_json returned no clip");
  check_clip(*clip);
  return Outcome::Parsed;
}

Outcome feed_anim_controller(std::string_view bytes) {
  const std::string file = "anim/fuzz_input.controller.json";
  std::shared_ptr<const eng::AnimatorController> ctl;
  if (!parses<eng::LoadError>(
          [&] {
            // The database is the one holding the four prepared clips, so a document can name them
            // and get past clip lookup.
            ctl = eng::AnimatorController::from_json(controller_assets(), eng::parse_json(bytes, file),
                                                     "anim/fuzz_input.controller", file);
          },
          file))
    return Outcome::Refused;
  require(ctl != nullptr, "from_json returned no controller");
  check_controller(*ctl);
  return Outcome::Parsed;
}

// A curve read on its own and as a component field: both ways agree, and what was read writes back
// out to the same keys.
Outcome feed_anim_curve(std::string_view bytes) {
  eng::Json doc;
  if (!parses<eng::LoadError>([&] { doc = eng::parse_json(bytes, "curve file"); }, "curve file"))
    return Outcome::Refused;
  eng::AnimationCurve direct, field;
  const bool direct_ok =
      parses<eng::LoadError>([&] { direct = eng::AnimationCurve::from_json(doc, "fuzz curve"); }, "fuzz curve");
  FieldContext context(controller_assets());
  const bool field_ok =
      parses<eng::LoadError>([&] { eng::read_field(doc, field, context); }, "scenes/fuzz_input.json: Mover: curve");
  // Compared before either refusal is returned, because a document that only one path accepts is
  // itself a finding. From here on direct_ok speaks for both reads.
  require(direct_ok == field_ok, "read on its own and as a field disagree");
  if (!direct_ok) return Outcome::Refused;
  require(same_keys(direct, field), "read on its own and as a field give different keys");
  for (size_t i = 0; i < direct.keys().size(); ++i) {
    const eng::CurveKey& k = direct.keys()[i];
    require(std::isfinite(k.time) && std::isfinite(k.value) && std::isfinite(k.in_tangent) &&
                std::isfinite(k.out_tangent),
            "a key that is not finite");
    require(i == 0 || k.time > direct.keys()[i - 1].time, "key times that do not increase");
  }
  eng::AnimationCurve back;
  // Failure here is a finding and not a refusal: the curve was already accepted, so its own output
  // has to be readable.
  if (!parses<eng::LoadError>([&] { back = eng::AnimationCurve::from_json(direct.to_json(), "round trip"); }, ""))
    throw Finding("what was read does not read back");
  require(same_keys(direct, back), "a round trip changes the keys");
  // The curve holds its end values at and beyond its end keys, and evaluates between them.
  if (!direct.empty()) {
    require(direct.evaluate(direct.start_time()) == direct.keys().front().value, "not holding the first value");
    require(direct.evaluate(direct.end_time()) == direct.keys().back().value, "not holding the last value");
    (void)direct.evaluate(direct.start_time() * 0.5f + direct.end_time() * 0.5f);
  }
  return Outcome::Parsed;
}

}  // namespace fuzz
