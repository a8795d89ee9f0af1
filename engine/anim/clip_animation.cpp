/*
 * Keeps one state per clip name and mixes the playing ones into a single weighted pose on the
 * bones below the object. Play, fade and blend calls set times, weights and targets; advance()
 * moves them, and apply_pose() samples the playing clips into the blender, resolves the result
 * against the rest pose and writes the touched bones. They run in that order each frame, because a
 * finished once clip holds its last frame from advance() until apply_pose() has handled it. Name
 * lookups go through sync(), which picks up changes to the public clip fields.
 */
#include "engine/anim/clip_animation.h"

#include <algorithm>

#include "engine/anim/anim_system.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

ClipAnimation::ClipAnimation() = default;
ClipAnimation::~ClipAnimation() = default;

void ClipAnimation::describe(TypeBuilder<ClipAnimation>& t) {
  t.field("clips", &ClipAnimation::clips);
  t.field("clip", &ClipAnimation::clip);
  t.field("play_automatically", &ClipAnimation::play_automatically);
  t.field("animate_off_screen", &ClipAnimation::animate_off_screen);
  // The operations bind to wrappers because a member pointer carries no default arguments, and
  // play and stop are overloaded.
  t.op("play", &ClipAnimation::play_named);
  t.op("cross_fade", &ClipAnimation::cross_fade_named);
  t.op("stop", &ClipAnimation::stop_every);
}

ENGINE_REGISTER(ClipAnimation)

void ClipAnimation::on_enable() {
  AnimSystem::of(world()).add(*this);
  // Must come before the test below, since sync() is what fills default_name_ from the fields.
  sync();
  if (play_automatically && !default_name_.empty()) play();
}

void ClipAnimation::on_disable() {
  // No clip is halted here, so times and weights stay as they are while disabled.
  if (AnimSystem* s = world().system<AnimSystem>()) s->remove(*this);
}

// The key decides what counts as a repeat, not the message: an unknown clip name is logged once
// even if play and stop both ask for it.
void ClipAnimation::report_once(const std::string& key, const std::string& msg) const {
  if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
  reported_.push_back(key);
  log::error("ClipAnimation on '" + object().path() + "': " + msg);
}

// ---- clip list ----

void ClipAnimation::sync() const {
  // Comparing only the list size and the default's pointer keeps repeated calls cheap.
  if (synced_clips_ == clips.size() && synced_default_ == clip.get()) return;
  auto ensure = [this](const std::shared_ptr<const AnimationClip>& c) {
    if (!c) return;
    for (const ClipState& s : states_)
      if (s.clip == c) return;
    for (ClipState& s : states_)
      if (s.name == c->name()) {
        s.clip = c;  // a newer clip of the same name replaces the old one
        // Bone indices match tracks by position, so the old clip's list must go; ensure_bones()
        // binds again when it finds the list empty. Time, weight, speed and wrap mode carry over.
        s.bones.clear();
        return;
      }
    ClipState s;
    s.name = c->name();
    s.clip = c;
    s.wrap = c->wrap_mode();
    states_.push_back(std::move(s));
  };
  for (const auto& c : clips) ensure(c);
  ensure(clip);
  // A set clip field decides the default. Without one the first state is taken, but only while no
  // default is known.
  if (clip) default_name_ = clip->name();
  else if (default_name_.empty() && !states_.empty()) default_name_ = states_.front().name;
  synced_clips_ = clips.size();
  synced_default_ = clip.get();
}

void ClipAnimation::add_clip(std::shared_ptr<const AnimationClip> c, std::string name) {
  if (!c) return;
  sync();
  if (name.empty()) name = c->name();
  for (ClipState& s : states_)
    if (s.name == name) {
      s.clip = std::move(c);
      s.bones.clear();
      // Unlike the replacement in sync(), this one takes over the new clip's wrap mode.
      s.wrap = s.clip->wrap_mode();
      return;
    }
  ClipState s;
  s.name = std::move(name);
  // Has to be read before the next line moves c away.
  s.wrap = c->wrap_mode();
  s.clip = std::move(c);
  states_.push_back(std::move(s));
  if (default_name_.empty()) default_name_ = states_.back().name;
}

bool ClipAnimation::set_default_clip(std::string_view name) {
  if (!find_or_report(name, "set_default_clip")) return false;
  default_name_ = std::string(name);
  return true;
}

std::string ClipAnimation::default_clip_name() const {
  sync();
  return default_name_;
}

std::vector<std::string> ClipAnimation::clip_names() const {
  sync();
  std::vector<std::string> out;
  for (const ClipState& s : states_) out.push_back(s.name);
  return out;
}

// The pointer leads into states_, so it is valid only until another state is added.
ClipAnimation::ClipState* ClipAnimation::find(std::string_view name) {
  sync();
  for (ClipState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

const ClipAnimation::ClipState* ClipAnimation::find(std::string_view name) const {
  sync();
  for (const ClipState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

// Used by calls that change something; the getters use find() and return a neutral value for an
// unknown name.
ClipAnimation::ClipState* ClipAnimation::find_or_report(std::string_view name, const char* what) {
  ClipState* s = find(name);
  if (!s) report_once(std::string(name), std::string("no clip named '") + std::string(name) + "' (" + what + ")");
  return s;
}

bool ClipAnimation::has_clip(std::string_view name) const { return find(name) != nullptr; }

float ClipAnimation::clip_length(std::string_view name) const {
  const ClipState* s = find(name);
  return s ? s->clip->length() : 0.f;
}

// ---- playing ----

void ClipAnimation::start(ClipState& s) {
  // A clip under way is not rewound, but one that has just finished starts over although playing
  // is still set.
  if (s.playing && !s.finished) return;
  // Backward play begins at the end: at speed -1 a 2 s clip starts at time 2.
  s.time = s.speed >= 0 ? 0.f : s.clip->length();
  s.playing = true;
  s.finished = false;
}

// Speed, wrap mode and bound bones survive, so they still hold at the next start.
void ClipAnimation::halt(ClipState& s) {
  s.playing = false;
  s.finished = false;
  s.time = 0;
  s.weight = s.target = 0;
  s.fade_rate = 0;
  s.stop_when_faded = false;
}

bool ClipAnimation::play() {
  sync();
  if (default_name_.empty()) {
    report_once("<default>", "play() with no default clip");
    return false;
  }
  return play(default_name_);
}

bool ClipAnimation::play(std::string_view name) {
  ClipState* s = find_or_report(name, "play");
  if (!s) return false;
  for (ClipState& o : states_)
    if (&o != s) halt(o);
  start(*s);
  s->weight = s->target = 1;
  s->fade_rate = 0;
  s->stop_when_faded = false;
  return true;
}

bool ClipAnimation::cross_fade(std::string_view name, float duration) {
  if (duration <= 0) return play(name);
  ClipState* s = find_or_report(name, "cross_fade");
  if (!s) return false;
  for (ClipState& o : states_) {
    if (&o == s || !o.playing) continue;
    // A clip without weight would get a fade rate of 0, and advance() would then never stop it.
    if (o.weight <= 0) {
      halt(o);
      continue;
    }
    o.target = 0;
    // Each rate comes from the clip's present weight, so all reach 0 together: 0.6 over 0.3 s is 2
    // per second.
    o.fade_rate = o.weight / duration;
    o.stop_when_faded = true;
  }
  start(*s);
  s->target = 1;
  s->stop_when_faded = false;
  // Fading in continues from the present weight: 0.25 over 0.5 s gives 1.5 per second. At 1 or
  // above the rate is 0 and the next line settles it at 1.
  s->fade_rate = s->weight < 1 ? (1 - s->weight) / duration : 0.f;
  if (s->fade_rate == 0) s->weight = 1;
  return true;
}

bool ClipAnimation::blend(std::string_view name, float target_weight, float duration) {
  ClipState* s = find_or_report(name, "blend");
  if (!s) return false;
  target_weight = std::max(0.f, target_weight);
  // A target of 0 must not start a stopped clip, so that case succeeds with nothing to do.
  if (target_weight > 0) start(*s);
  else if (!s->playing) return true;
  s->target = target_weight;
  s->stop_when_faded = target_weight <= 0;
  if (duration <= 0) {
    s->weight = target_weight;
    s->fade_rate = 0;
    if (s->stop_when_faded) halt(*s);
  } else {
    s->fade_rate = std::abs(target_weight - s->weight) / duration;
  }
  return true;
}

void ClipAnimation::stop() {
  sync();
  for (ClipState& s : states_) halt(s);
}

void ClipAnimation::stop(std::string_view name) {
  if (ClipState* s = find_or_report(name, "stop")) halt(*s);
}

bool ClipAnimation::is_playing() const {
  sync();
  for (const ClipState& s : states_)
    if (s.playing && !s.finished) return true;
  return false;
}

bool ClipAnimation::is_playing(std::string_view name) const {
  const ClipState* s = find(name);
  return s && s->playing && !s->finished;
}

// ---- per clip state ----

float ClipAnimation::time(std::string_view name) const {
  const ClipState* s = find(name);
  return s ? s->time : 0.f;
}
void ClipAnimation::set_time(std::string_view name, float seconds) {
  if (ClipState* s = find_or_report(name, "set_time")) s->time = seconds;
}
float ClipAnimation::normalized_time(std::string_view name) const {
  const ClipState* s = find(name);
  return s && s->clip->length() > 0 ? s->time / s->clip->length() : 0.f;
}
void ClipAnimation::set_normalized_time(std::string_view name, float t) {
  // Not wrapped: 2.5 on a 2 s clip sets 5 s.
  if (ClipState* s = find_or_report(name, "set_normalized_time")) s->time = t * s->clip->length();
}
float ClipAnimation::speed(std::string_view name) const {
  const ClipState* s = find(name);
  return s ? s->speed : 0.f;
}
void ClipAnimation::set_speed(std::string_view name, float v) {
  if (ClipState* s = find_or_report(name, "set_speed")) s->speed = v;
}
float ClipAnimation::weight(std::string_view name) const {
  const ClipState* s = find(name);
  return s && s->playing ? s->weight : 0.f;
}
WrapMode ClipAnimation::wrap_mode(std::string_view name) const {
  const ClipState* s = find(name);
  return s ? s->wrap : WrapMode::Once;
}
void ClipAnimation::set_wrap_mode(std::string_view name, WrapMode m) {
  if (ClipState* s = find_or_report(name, "set_wrap_mode")) s->wrap = m;
}

// ---- advancing ----

void ClipAnimation::advance(float dt) {
  sync();
  // Covers a second advance() without an apply_pose() in between, which would otherwise have
  // halted these clips.
  for (ClipState& s : states_)
    if (s.finished) halt(s);
  if (!(dt > 0)) return;
  for (ClipState& s : states_) {
    if (!s.playing) continue;
    if (s.fade_rate > 0) {
      s.weight = move_towards(s.weight, s.target, s.fade_rate * dt);
      // The exact comparison relies on move_towards landing on the target itself.
      if (s.weight == s.target) s.fade_rate = 0;
      if (s.weight <= 0 && s.stop_when_faded) {
        halt(s);
        continue;
      }
    }
    s.time += dt * s.speed;
    // Other modes let time run on, and wrap_time folds it when sampling.
    if (s.wrap == WrapMode::Once) {
      float len = s.clip->length();
      if (s.speed >= 0 && s.time >= len) {
        // Pinned so the last frame is sampled: 0.95 plus 0.1 in a 1 s clip becomes 1, not 1.05.
        s.time = len;
        s.finished = true;
      } else if (s.speed < 0 && s.time <= 0) {
        s.time = 0;
        s.finished = true;
      }
    }
  }
}

void ClipAnimation::ensure_bones() {
  if (!bones_bound_) {
    bones_bound_ = true;
    bones_.reset(&object());
    for (ClipState& s : states_) s.bones.clear();
  }
  for (ClipState& s : states_) {
    // An empty list means "not bound yet". A clip without tracks would look that way forever, so
    // it is left out.
    if (!s.bones.empty() || s.clip->tracks().empty()) continue;
    // Bones from this index on are the ones this bind added, so only they are checked for missing
    // objects.
    size_t before = bones_.size();
    s.bones = bones_.bind(*s.clip);
    for (size_t i = before; i < bones_.size(); ++i)
      if (bones_.missing(static_cast<int>(i)))
        report_once("bone:" + bones_.path(static_cast<int>(i)),
                    "no bone object '" + bones_.path(static_cast<int>(i)) + "' for clip '" + s.clip->id() + "'");
  }
}

void ClipAnimation::apply_pose() {
  sync();
  bool write = visible_ || animate_off_screen;
  if (write) {
    // Binding can enlarge the bone set, so it comes before the size is read for the blender.
    ensure_bones();
    size_t n = bones_.size();
    blender_.begin(n);
    bool any = false;
    for (const ClipState& s : states_) {
      if (!s.playing || s.weight <= 0) continue;
      float len = s.clip->length();
      s.clip->sample(wrap_time(s.time, len, s.wrap), s.bones, s.weight, blender_);
      any = true;
    }
    // With no contributing clip nothing is written and the bones keep their last pose.
    if (any) {
      blender_.resolve(bones_.rest(), pose_);
      written_.resize(n);
      for (size_t b = 0; b < n; ++b) written_[b] = blender_.touched(static_cast<int>(b));
      bones_.apply_masked(pose_, written_);
    }
  }
  // Outside the write branch, so a once clip also ends while off screen.
  for (ClipState& s : states_)
    if (s.finished) halt(s);
}

}  // namespace eng
