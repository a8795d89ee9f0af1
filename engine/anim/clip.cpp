/*
 * Turns clip JSON into key tracks and samples them at a given time into a PoseBlender. Loading
 * runs from load_asset through from_json, which checks each track as it builds it, so the samplers
 * rely on strictly increasing key times without testing again. In playback the caller first folds
 * its running time into the clip with wrap_time, then calls AnimationClip::sample, which pairs
 * tracks with bone indices by position and adds weighted values. A channel with no keys means "not
 * animated" throughout.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/internal/json_check.h"

namespace eng {

const char* wrap_mode_name(WrapMode m) {
  switch (m) {
    case WrapMode::Once: return "once";
    case WrapMode::Loop: return "loop";
    case WrapMode::Clamp: return "clamp";
    case WrapMode::PingPong: return "ping_pong";
  }
  return "once";
}

// The spellings must stay in step with wrap_mode_name. Matching is exact and case-sensitive, and
// anything else gives nullopt, which from_json reports as an error.
std::optional<WrapMode> parse_wrap_mode(std::string_view s) {
  if (s == "once") return WrapMode::Once;
  if (s == "loop") return WrapMode::Loop;
  if (s == "clamp") return WrapMode::Clamp;
  if (s == "ping_pong") return WrapMode::PingPong;
  return std::nullopt;
}

float wrap_time(float t, float length, WrapMode mode) {
  // Written as a negated test so that a NaN length also returns 0; fmod with a zero length would
  // give NaN.
  if (!(length > 0)) return 0;
  switch (mode) {
    case WrapMode::Loop: {
      float r = std::fmod(t, length);
      // fmod keeps the sign of t, so a negative time is moved up by one length: -0.25 in a 1 s
      // clip becomes 0.75. A time of exactly one length maps to 0, the first frame.
      return r < 0 ? r + length : r;
    }
    case WrapMode::PingPong: {
      // One period is a run forward and a run back. With length 2 and t = 3, r is 3, past the
      // length, so the result is 4 - 3 = 1 on the way back.
      float period = 2 * length;
      float r = std::fmod(t, period);
      if (r < 0) r += period;
      return r <= length ? r : period - r;
    }
    case WrapMode::Once:
    case WrapMode::Clamp: break;
  }
  return std::clamp(t, 0.f, length);
}

namespace {
// Gives i with times[i - 1] <= t < times[i], so both neighbours exist. For times 0, 0.5, 1 and t =
// 0.5 it gives 2, the start of the second segment.
template <class V>
size_t segment(const KeyTrack<V>& k, float t) {
  // Index of the first key later than t; callers have ruled out the ends.
  return static_cast<size_t>(std::upper_bound(k.times.begin(), k.times.end(), t) - k.times.begin());
}
}  // namespace

template <>
Vec3 KeyTrack<Vec3>::sample(float t) const {
  // Needs at least one key, since front() of an empty vector is undefined; AnimationClip::sample
  // tests empty() before calling.
  if (times.size() == 1 || t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();
  size_t i = segment(*this, t);
  // Strictly increasing times keep the divisor above zero. Keys at 0 and 0.5 with t = 0.125 give s
  // = 0.25.
  float s = (t - times[i - 1]) / (times[i] - times[i - 1]);
  return values[i - 1] + (values[i] - values[i - 1]) * s;
}

template <>
Quat KeyTrack<Quat>::sample(float t) const {
  if (times.size() == 1 || t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();
  size_t i = segment(*this, t);
  float s = (t - times[i - 1]) / (times[i] - times[i - 1]);
  return glm::slerp(values[i - 1], values[i], s);
}

uint8_t BoneTrack::channels() const {
  return static_cast<uint8_t>((position.empty() ? 0 : kChannelPosition) | (rotation.empty() ? 0 : kChannelRotation) |
                              (scale.empty() ? 0 : kChannelScale));
}

void AnimationClip::sample(float t, const std::vector<int>& bones, float w, PoseBlender& out) const {
  if (w <= 0) return;
  // Stopping at the shorter list keeps an unbound, empty bone list from being read past its end.
  for (size_t i = 0; i < tracks_.size() && i < bones.size(); ++i) {
    int b = bones[i];
    if (b < 0) continue;
    const BoneTrack& tr = tracks_[i];
    if (!tr.position.empty()) out.add_position(b, tr.position.sample(t), w);
    if (!tr.rotation.empty()) out.add_rotation(b, tr.rotation.sample(t), w);
    if (!tr.scale.empty()) out.add_scale(b, tr.scale.sample(t), w);
  }
}

// ---- loading ----

namespace {

using anim_io::JsonCheck;

// Appends the key's time and enforces the order that segment() searches by. Equal times fail too,
// because they would give sample() a segment of zero length.
void read_times(JsonCheck& c, const Json& key, std::vector<float>& times, size_t index) {
  float t = c.number(key[0]);
  if (t < 0) c.fail("key time must not be negative");
  if (!times.empty() && !(t > times.back()))
    c.fail("key times must increase (key " + std::to_string(index) + " at " + std::to_string(t) + " after " +
           std::to_string(times.back()) + ")");
  times.push_back(t);
}

void read_vec3_keys(JsonCheck& c, const Json& track, const char* channel, Vec3Keys& out) {
  const Json* keys = c.find(track, channel);
  // An absent channel leaves out empty, while a channel that is present without keys is an error
  // below.
  if (!keys) return;
  auto s = c.at(channel);
  c.array(*keys);
  if (keys->empty()) c.fail("needs at least one key");
  for (size_t i = 0; i < keys->size(); ++i) {
    auto ks = c.at("key " + std::to_string(i));
    const Json& k = c.array((*keys)[i]);
    if (k.size() != 4) c.fail("expected [time, x, y, z]");
    read_times(c, k, out.times, i);
    out.values.emplace_back(c.number(k[1]), c.number(k[2]), c.number(k[3]));
  }
}

void read_rotation_keys(JsonCheck& c, const Json& track, QuatKeys& out) {
  const Json* keys = c.find(track, "rotation");
  if (!keys) return;
  auto s = c.at("rotation");
  c.array(*keys);
  if (keys->empty()) c.fail("needs at least one key");
  for (size_t i = 0; i < keys->size(); ++i) {
    auto ks = c.at("key " + std::to_string(i));
    const Json& k = c.array((*keys)[i]);
    if (k.size() == 4) {
      read_times(c, k, out.times, i);
      out.values.push_back(euler(c.number(k[1]), c.number(k[2]), c.number(k[3])));
    } else if (k.size() == 5) {
      read_times(c, k, out.times, i);
      // The file puts w last but the Quat constructor takes it first, hence k[4] before k[1].
      Quat q(c.number(k[4]), c.number(k[1]), c.number(k[2]), c.number(k[3]));
      // In double: components up to 1e30 would overflow a float sum of squares.
      double len = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
      // A quaternion this short has no usable direction to normalise. The key [0, 0, 0, 0, 2] has
      // length 2 and is stored with w = 1.
      if (!(len > 1e-6)) c.fail("quaternion has zero length");
      out.values.push_back(Quat(float(q.w / len), float(q.x / len), float(q.y / len), float(q.z / len)));
    } else {
      c.fail("expected [time, x, y, z] (Euler degrees) or [time, x, y, z, w] (quaternion)");
    }
  }
  // Keep neighbours in one hemisphere so slerp always takes the short way between keys.
  for (size_t i = 1; i < out.values.size(); ++i)
    if (glm::dot(out.values[i - 1], out.values[i]) < 0) out.values[i] = -out.values[i];
}

std::string default_name(const std::string& id) {
  size_t slash = id.find_last_of('/');
  std::string n = slash == std::string::npos ? id : id.substr(slash + 1);
  // The name must be longer than the extension, so a last part of just ".json" is kept instead of
  // becoming empty.
  if (n.size() > 5 && n.compare(n.size() - 5, 5, ".json") == 0) n.resize(n.size() - 5);
  return n;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::load_asset(AssetDb& db, const std::string& id) {
  std::shared_ptr<const Json> doc = db.json(id);
  return from_json(*doc, id, db.path_of(id).string());
}

std::shared_ptr<const AnimationClip> AnimationClip::from_json(const Json& doc, const std::string& id,
                                                              const std::string& file) {
  JsonCheck c(file);
  auto clip = std::make_shared<AnimationClip>();
  clip->id_ = id;
  c.object(doc);
  c.only_keys(doc, {"name", "length", "wrap", "tracks"});
  clip->name_ = c.string_or(doc, "name", default_name(id));
  // Reached without a "name" key as well: an id ending in a slash gives an empty default name.
  if (clip->name_.empty()) {
    auto s = c.at("name");
    c.fail("must not be empty");
  }
  if (const Json* w = c.find(doc, "wrap")) {
    auto s = c.at("wrap");
    std::string text = c.string(*w);
    auto mode = parse_wrap_mode(text);
    if (!mode) c.fail("unknown wrap mode '" + text + "' (once, loop, clamp or ping_pong)");
    // Dereferencing is valid only because fail() is relied on not to return.
    clip->wrap_ = *mode;
  }
  const Json& tracks = c.require(doc, "tracks");
  {
    auto s = c.at("tracks");
    c.array(tracks);
  }
  float last_key = 0;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const Json& tj = tracks[i];
    std::string label = "tracks[" + std::to_string(i) + "]";
    if (tj.is_object() && tj.contains("path") && tj["path"].is_string()) label += " '" + tj["path"].get<std::string>() + "'";
    auto s = c.at(label);
    c.object(tj);
    c.only_keys(tj, {"path", "position", "rotation", "scale"});
    BoneTrack t;
    {
      auto ps = c.at("path");
      t.path = c.string(c.require(tj, "path"));
    }
    for (const BoneTrack& other : clip->tracks_)
      if (other.path == t.path) c.fail("a second track for the same path");
    read_vec3_keys(c, tj, "position", t.position);
    read_rotation_keys(c, tj, t.rotation);
    read_vec3_keys(c, tj, "scale", t.scale);
    if (t.channels() == 0) c.fail("a track needs \"position\", \"rotation\" or \"scale\" keys");
    // Times rise within a channel, so back() is its latest key.
    for (const Vec3Keys* k : {&t.position, &t.scale})
      if (!k->empty()) last_key = std::max(last_key, k->times.back());
    if (!t.rotation.empty()) last_key = std::max(last_key, t.rotation.times.back());
    clip->tracks_.push_back(std::move(t));
  }
  if (const Json* len = c.find(doc, "length")) {
    auto s = c.at("length");
    clip->length_ = c.number(*len);
    if (!(clip->length_ > 0)) c.fail("must be greater than 0");
    // The small allowance lets rounded times through: with length 1, a key at 1.00005 passes and
    // one at 1.001 fails.
    if (last_key > clip->length_ + 1e-4f)
      c.fail("a key at " + std::to_string(last_key) + " s lies beyond the clip's length");
  } else {
    // Keys at 0, 0.5 and 1 give length 1. A pose with its only key at 0 therefore needs an
    // explicit "length".
    clip->length_ = last_key;
    if (!(clip->length_ > 0)) c.fail("no \"length\" and no key after time 0: the clip has no duration");
  }
  return clip;
}

}  // namespace eng
