#pragma once
// How the bot turns the view with a finger. On every frame a finger moves, the touch look adds
// (drag in pixels) × (view angle ÷ 600) × sensitivity degrees, plus a small random drift, to its
// target yaw and pitch; its smoothed angles then take a third of the way to the target, and the
// view turns 9 × frame time of the way to the smoothed angles. Nothing follows while no finger
// moves.
//
// The bot keeps its own estimate of that target. It cannot see it, but it sees the view: from two
// views a moving frame apart it works out the smoothed angles and from those the target, drift
// included. Each frame it drags by the difference between where it wants to look and the target,
// and when there is nothing to drag it moves the finger by a hair and back so that the view keeps
// following. Drags larger than the drift also measure the look's real gain against the formula,
// so a sensitivity other than the one assumed is learnt within a few drags.
#include "engine/core/math.h"

namespace sniper_autoplay {

// Yaw: degrees about the vertical axis, 0 along +Z, positive towards +X. Pitch: degrees up.
struct Angles {
  float yaw = 0;
  float pitch = 0;
};

Angles angles_of(const eng::Vec3& direction);
// The same angle in (-180, 180].
float wrap180(float degrees);

// Degrees the touch look turns per dragged pixel.
float degrees_per_pixel(float view_angle, float sensitivity);

class LookModel {
 public:
  struct Drag {
    eng::Vec2 pixels{0.f};  // this frame's finger move (x right, y up)
    bool wiggle = false;    // only keeps the finger moving so that the view can catch up
  };

  // Starts from the view at rest: the look's target and smoothed angles are where it points.
  void anchor(Angles view);
  // The view after the frame just run, with that frame's time scale and (scaled) frame time.
  // Call once per frame, before drag_towards.
  void observe(Angles view, float time_scale, float frame_time);
  // The finger move that takes the look's target to `desired` (within the look's limits), at most
  // `max_pixels` per axis.
  Drag drag_towards(Angles desired, float view_angle, float sensitivity, float max_pixels);
  // Another finger moved by `degrees` worth of look in this frame (the scope slider's finger turns
  // the view too). With two fingers moving in one frame the look steps twice; the estimate is
  // then rebuilt from the views of the next two frames with one moving finger.
  void shift(eng::Vec2 degrees);
  // The look's limits: yaw within [min_yaw, max_yaw], pitch within [min_pitch, max_pitch].
  void set_limits(float min_yaw, float max_yaw, float min_pitch, float max_pitch);

  Angles target() const { return target_; }
  // The look's real gain against the formula with the assumed sensitivity (1: as assumed).
  float gain() const { return gain_; }
  // The estimate is being rebuilt after a frame in which it could not be followed.
  bool resyncing() const { return unknown_ != 0; }

 private:
  Angles clamp(Angles a) const;
  void follow(Angles view, float time_scale, float frame_time);

  Angles target_;      // the look's target angles, as estimated
  Angles smoothed_;    // the look's smoothed angles, as estimated
  Angles last_view_;
  eng::Vec2 dragged_{0.f};  // degrees dragged in the frame just run (by the formula and gain)
  int moves_last_ = 0;      // moving fingers in the frame just run
  bool have_view_ = false;
  // 0: followed; 1: the smoothed angles are known again, the target not yet; 2: neither.
  int unknown_ = 0;
  int wiggle_sign_ = 1;
  float gain_ = 1;
  float min_yaw_ = -1e9f, max_yaw_ = 1e9f, min_pitch_ = -89.f, max_pitch_ = 89.f;
};

}  // namespace sniper_autoplay
