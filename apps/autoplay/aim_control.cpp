#include "apps/autoplay/aim_control.h"

#include <algorithm>
#include <cmath>

namespace sniper_autoplay {

namespace {
constexpr float kPixelsPerViewAngle = 600.f;  // the touch look's own constant
constexpr float kFollowPerSecond = 9.f;       // the view turns this × frame time of the way
constexpr float kSmoothing = 3.f;             // the smoothed angles take 1 / this of the way
constexpr float kWigglePixels = 0.05f;
constexpr float kNoDragPixels = 0.02f;
constexpr float kGainMeasureDegrees = 0.4f;   // drags this large outweigh the drift
constexpr float kDegrees = 57.29577951308232f;
}  // namespace

Angles angles_of(const eng::Vec3& d) {
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  return {std::atan2(d.x, d.z) * kDegrees, std::atan2(d.y, flat) * kDegrees};
}

float wrap180(float a) {
  a = std::fmod(a, 360.f);
  if (a <= -180.f) a += 360.f;
  if (a > 180.f) a -= 360.f;
  return a;
}

float degrees_per_pixel(float view_angle, float sensitivity) {
  return view_angle / kPixelsPerViewAngle * sensitivity;
}

void LookModel::anchor(Angles view) {
  target_ = smoothed_ = last_view_ = view;
  have_view_ = true;
  unknown_ = 0;
  moves_last_ = 0;
  dragged_ = eng::Vec2(0.f);
}

void LookModel::set_limits(float min_yaw, float max_yaw, float min_pitch, float max_pitch) {
  min_yaw_ = std::min(min_yaw, max_yaw);
  max_yaw_ = std::max(min_yaw, max_yaw);
  min_pitch_ = std::min(min_pitch, max_pitch);
  max_pitch_ = std::max(min_pitch, max_pitch);
}

Angles LookModel::clamp(Angles a) const {
  return {std::clamp(a.yaw, min_yaw_, max_yaw_), std::clamp(a.pitch, min_pitch_, max_pitch_)};
}

void LookModel::follow(Angles view, float s, float dt) {
  float f = kFollowPerSecond * dt;
  if (!(f > 1e-4f) || !(s > 1e-4f) || f >= 1.f) {
    unknown_ = 2;
    return;
  }
  // view = last + f (smoothed - last)  =>  smoothed; smoothed = old + s (target - old) / 3  =>  target.
  // Yaw is kept unwrapped, like the look's own angles.
  float view_yaw = last_view_.yaw + wrap180(view.yaw - last_view_.yaw);
  Angles smoothed{last_view_.yaw + (view_yaw - last_view_.yaw) / f, last_view_.pitch + (view.pitch - last_view_.pitch) / f};
  if (unknown_ == 2) {
    // The smoothed angles are known again; the target follows from the next clean frame.
    smoothed_ = smoothed;
    unknown_ = 1;
    return;
  }
  Angles target{smoothed_.yaw + (smoothed.yaw - smoothed_.yaw) * kSmoothing / s,
                smoothed_.pitch + (smoothed.pitch - smoothed_.pitch) * kSmoothing / s};
  // What the drag really did, against what the formula said it would.
  float dragged = std::abs(dragged_.x) + std::abs(dragged_.y);
  if (unknown_ == 0 && dragged > kGainMeasureDegrees) {
    float dx = target.yaw - target_.yaw + dragged_.x, dy = target.pitch - target_.pitch + dragged_.y;
    float ratio = (dx * dragged_.x + dy * dragged_.y) / (dragged_.x * dragged_.x + dragged_.y * dragged_.y);
    Angles c = clamp(target);
    bool at_limit = c.yaw != target.yaw || c.pitch != target.pitch;
    if (!at_limit && ratio > 0.2f && ratio < 5.f) gain_ = std::clamp(gain_ * (0.7f + 0.3f * ratio), 0.1f, 10.f);
  }
  smoothed_ = smoothed;
  target_ = clamp(target);
  unknown_ = 0;
}

void LookModel::observe(Angles view, float time_scale, float frame_time) {
  if (!have_view_) {
    anchor(view);
    return;
  }
  if (moves_last_ == 1) follow(view, time_scale, frame_time);
  else if (moves_last_ > 1) unknown_ = 2;  // the look stepped more than once: start over
  last_view_ = view;
  moves_last_ = 0;
  dragged_ = eng::Vec2(0.f);
}

void LookModel::shift(eng::Vec2 degrees) {
  target_ = clamp({target_.yaw + degrees.x, target_.pitch + degrees.y});
  dragged_ += degrees;
  ++moves_last_;
}

LookModel::Drag LookModel::drag_towards(Angles desired, float view_angle, float sensitivity, float max_pixels) {
  Drag out;
  float per_pixel = degrees_per_pixel(view_angle, sensitivity) * gain_;
  if (!(per_pixel > 0)) return out;
  ++moves_last_;
  eng::Vec2 px{0.f};
  if (unknown_ == 0) {
    Angles want = clamp({target_.yaw + wrap180(desired.yaw - target_.yaw), desired.pitch});
    px = {(want.yaw - target_.yaw) / per_pixel, (want.pitch - target_.pitch) / per_pixel};
    px = glm::clamp(px, eng::Vec2(-max_pixels), eng::Vec2(max_pixels));
  }
  if (std::abs(px.x) < kNoDragPixels && std::abs(px.y) < kNoDragPixels) {
    // Nothing to drag (or the view is being left to come to rest): move by a hair, to and fro,
    // so that the view keeps following.
    px = {kWigglePixels * static_cast<float>(wiggle_sign_), 0.f};
    wiggle_sign_ = -wiggle_sign_;
    out.wiggle = true;
  }
  target_ = clamp({target_.yaw + px.x * per_pixel, target_.pitch + px.y * per_pixel});
  dragged_ = px * per_pixel;
  out.pixels = px;
  return out;
}

}  // namespace sniper_autoplay
