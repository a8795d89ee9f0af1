#pragma once
// ClipAnimation: plays named clips on the bone objects below its object, with cross-fades. The
// weapons, the kill camera and the clip-animated soldier use it.
//
//   { "type": "ClipAnimation", "clips": ["anim/rifle_idle", "anim/rifle_fire"], "clip": "anim/rifle_idle",
//     "play_automatically": true, "animate_off_screen": true }
//
// A clip is known by its name (the clip file's "name"). Each clip has its own time, speed, weight
// and wrap mode (the clip file's, unless set here):
//   once   plays to its end, leaves the last frame on the bones and stops: is_playing() turns
//          false and its time rewinds to 0, so the next play() starts it from the beginning;
//   loop   wraps round; clamp holds the last frame and stays playing; ping_pong runs back and forth.
// Time keeps counting past the end for loop and clamp (normalized time 2.5 = halfway through the
// third loop).
// play(name) stops the others at once; cross_fade(name, d) fades it in and every other clip out
// over d seconds (they stop when faded out); blend(name, w, d) only moves that clip's weight,
// leaving the others alone (layered poses). play() / cross_fade() on a clip that is already playing
// do not rewind it; stop() first for that.
// Where the weights of the playing clips add up to less than 1 the rest pose fills in; channels no
// playing clip animates are left alone.
// Disabled: nothing advances and the pose stays. Off screen (set_visible(false) from a renderer)
// and animate_off_screen off: time advances but poses are not written.
// Enabling it with play_automatically plays the default clip.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/pose.h"
#include "engine/core/component.h"

namespace eng {

class ClipAnimation : public Component {
  ENGINE_COMPONENT(ClipAnimation)
 public:
  // ---- fields ----
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  std::shared_ptr<const AnimationClip> clip;  // the default clip (added to the list if absent)
  bool play_automatically = true;
  bool animate_off_screen = false;

  ClipAnimation();
  ~ClipAnimation() override;

  // ---- playing ----
  bool play();                       // the default clip
  bool play(std::string_view name);  // false (and an error once) for an unknown name
  void stop();                       // every clip
  void stop(std::string_view name);
  void stop_all() { stop(); }
  bool cross_fade(std::string_view name, float duration = 0.3f);
  bool blend(std::string_view name, float target_weight = 1, float duration = 0.3f);
  bool is_playing() const;
  bool is_playing(std::string_view name) const;

  // ---- clips ----
  bool has_clip(std::string_view name) const;
  float clip_length(std::string_view name) const;  // seconds; 0 when unknown
  // Adds a clip under its own name or `name`; replaces a clip of that name.
  void add_clip(std::shared_ptr<const AnimationClip> c, std::string name = {});
  // Makes a known clip the default one (what play() with no name plays).
  bool set_default_clip(std::string_view name);
  std::string default_clip_name() const;
  std::vector<std::string> clip_names() const;

  // ---- per clip state ----
  float time(std::string_view name) const;
  void set_time(std::string_view name, float seconds);
  float normalized_time(std::string_view name) const;
  void set_normalized_time(std::string_view name, float t);
  float speed(std::string_view name) const;
  void set_speed(std::string_view name, float s);
  float weight(std::string_view name) const;
  WrapMode wrap_mode(std::string_view name) const;
  void set_wrap_mode(std::string_view name, WrapMode m);

  // ---- visibility (for renderers) ----
  void set_visible(bool v) { visible_ = v; }
  bool visible() const { return visible_; }

  // ---- driving (the AnimSystem does this every frame) ----
  void advance(float dt);
  void apply_pose();

  void on_enable() override;
  void on_disable() override;

  // Named-message forms.
  void play_named(const std::string& name) { play(name); }
  void cross_fade_named(const std::string& name) { cross_fade(name); }
  void stop_named(const std::string& name) { stop(name); }
  void play_default() { play(); }
  void stop_every() { stop(); }

  static void describe(TypeBuilder<ClipAnimation>& t);

 private:
  struct ClipState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    std::vector<int> bones;
    WrapMode wrap = WrapMode::Once;
    float time = 0;
    float speed = 1;
    float weight = 0;
    float target = 0;
    float fade_rate = 0;  // weight per second towards target; 0 = at once
    bool playing = false;
    bool stop_when_faded = false;
    bool finished = false;  // a once clip reached its end this frame: write that frame, then stop
  };

  void sync() const;
  ClipState* find(std::string_view name);
  const ClipState* find(std::string_view name) const;
  ClipState* find_or_report(std::string_view name, const char* what);
  void start(ClipState& s);
  void halt(ClipState& s);
  void ensure_bones();
  void report_once(const std::string& key, const std::string& msg) const;

  mutable std::vector<ClipState> states_;
  mutable size_t synced_clips_ = 0;
  mutable const AnimationClip* synced_default_ = nullptr;
  mutable std::string default_name_;
  bool bones_bound_ = false;
  bool visible_ = true;
  BoneSet bones_;
  PoseBlender blender_;
  std::vector<BonePose> pose_;
  std::vector<uint8_t> written_;
  mutable std::vector<std::string> reported_;
};

}  // namespace eng
