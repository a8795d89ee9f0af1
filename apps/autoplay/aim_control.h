#pragma once
// How the bot turns the view with a finger. The touch look adds (drag in pixels) × (view angle ÷
// 600) × sensitivity degrees to its target yaw and pitch on every frame a finger moves, and the view
// follows that target only while some finger moves. So the bot keeps its own copy of where the look
// is heading (the target it has dragged to), drags by the difference between where it wants to look
// and that copy, and keeps the finger moving by a hair until the view has caught up. The view's
// actual direction is the feedback: when the view has come to rest somewhere else than the copy
// says (a look limit, a sensitivity other than assumed), the copy is put back on the view and the
// gain is corrected from what the last drags really did.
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
  // Where the drag for this frame takes the finger, in pixels (x right, y up).
  struct Drag {
    eng::Vec2 pixels{0.f};
    bool wiggle = false;  // only keeps the finger moving so that the view can catch up
  };

  // Starts from the view's current direction.
  void anchor(Angles actual);
  // Looks where the view actually points now; call once per frame before drag_towards. The view
  // only follows while a finger moves, so it counts as at rest only after frames with a drag.
  void observe(Angles actual);
  // The drag that takes the look target to `desired` (within the look's limits), at most
  // `max_pixels` per axis in one frame.
  Drag drag_towards(Angles desired, float view_angle, float sensitivity, float max_pixels);
  // The look's limits: yaw within [min_yaw, max_yaw], pitch within [min_pitch, max_pitch].
  void set_limits(float min_yaw, float max_yaw, float min_pitch, float max_pitch);

  Angles target() const { return target_; }
  // How far the view still lags behind the target, in degrees (the larger of yaw and pitch).
  float pending() const;
  // The view has not moved for a while.
  bool settled() const { return still_frames_ >= kStillFrames; }
  // Measured gain of the look against the assumed formula (1: the formula holds).
  float gain() const { return gain_; }

 private:
  static constexpr int kStillFrames = 5;
  static constexpr float kStillDegrees = 0.0005f;

  Angles clamp(Angles a) const;

  Angles target_;
  Angles last_actual_;
  Angles anchor_actual_;    // the view when the gain measurement began
  Angles commanded_;        // degrees dragged since then (by the assumed formula and gain)
  bool have_actual_ = false;
  bool moved_last_ = false;  // the finger moved in the frame just seen
  int still_frames_ = 0;
  int wiggle_sign_ = 1;
  float gain_ = 1;
  float min_yaw_ = -1e9f, max_yaw_ = 1e9f, min_pitch_ = -89.f, max_pitch_ = 89.f;
};

}  // namespace sniper_autoplay
