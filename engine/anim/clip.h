#pragma once
// AnimationClip: key-framed local transforms of named bone objects, loaded from JSON by id.
//
//   { "name": "Walk",            optional; the last part of the id otherwise
//     "length": 1.0,             seconds; optional, the last key's time otherwise
//     "wrap": "loop",            once | loop | clamp | ping_pong (default once)
//     "tracks": [
//       { "path": "hips/upper_leg_l",          below the animated object; "" is the object itself
//         "rotation": [[0, -25, 0, 0], [0.5, 25, 0, 0], [1, -25, 0, 0]],
//         "position": [[0, 0, 1, 0]],
//         "scale":    [[0, 1, 1, 1]] } ] }
//
// A key is [time, x, y, z]. Rotation keys are Euler degrees (eng::euler order), or a quaternion
// [time, x, y, z, w]; either way they are slerped along the shortest arc, so keep one step below
// 180 degrees. Positions and scales interpolate linearly. Before the first key a channel holds the
// first value, after the last key the last value.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/pose.h"
#include "engine/core/asset_db.h"

namespace eng {

class PoseBlender;

enum class WrapMode { Once, Loop, Clamp, PingPong };
const char* wrap_mode_name(WrapMode m);
std::optional<WrapMode> parse_wrap_mode(std::string_view s);
// Maps a play time (seconds, may run past the end) to a time inside [0, length].
float wrap_time(float t, float length, WrapMode mode);

template <class V>
struct KeyTrack {
  std::vector<float> times;
  std::vector<V> values;
  bool empty() const { return times.empty(); }
  V sample(float t) const;
};
using Vec3Keys = KeyTrack<Vec3>;
using QuatKeys = KeyTrack<Quat>;

struct BoneTrack {
  std::string path;
  Vec3Keys position;
  QuatKeys rotation;
  Vec3Keys scale;
  uint8_t channels() const;
};

class AnimationClip {
 public:
  static std::shared_ptr<const AnimationClip> load_asset(AssetDb& db, const std::string& id);
  // `file` names the document in error messages.
  static std::shared_ptr<const AnimationClip> from_json(const Json& doc, const std::string& id, const std::string& file);

  const std::string& id() const { return id_; }
  const std::string& name() const { return name_; }
  float length() const { return length_; }
  WrapMode wrap_mode() const { return wrap_; }
  const std::vector<BoneTrack>& tracks() const { return tracks_; }

  // Adds every track sampled at clip time `t` (already wrapped), with weight `w`, to `out`.
  // `bones[i]` is the bone of track i (from BoneSet::bind); negative entries are skipped.
  void sample(float t, const std::vector<int>& bones, float w, PoseBlender& out) const;

 private:
  std::string id_;
  std::string name_;
  float length_ = 0;
  WrapMode wrap_ = WrapMode::Once;
  std::vector<BoneTrack> tracks_;
};

}  // namespace eng
