#include "apps/autoplay/aim_control.h"

#include <algorithm>
#include <cmath>

namespace sniper_autoplay {

namespace {
constexpr float kPixelsPerViewAngle = 600.f;  // the touch look's own constant
constexpr float kWigglePixels = 0.05f;
constexpr float kNoDragPixels = 0.02f;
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

void LookModel::anchor(Angles actual) {
  target_ = actual;
  last_actual_ = anchor_actual_ = actual;
  commanded_ = {};
  have_actual_ = true;
  still_frames_ = 0;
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

float LookModel::pending() const {
  return std::max(std::abs(wrap180(target_.yaw - last_actual_.yaw)), std::abs(target_.pitch - last_actual_.pitch));
}

void LookModel::observe(Angles actual) {
  if (!have_actual_) {
    anchor(actual);
    return;
  }
  float moved = std::max(std::abs(wrap180(actual.yaw - last_actual_.yaw)), std::abs(actual.pitch - last_actual_.pitch));
  if (moved_last_) still_frames_ = moved < kStillDegrees ? still_frames_ + 1 : 0;
  moved_last_ = false;
  last_actual_ = actual;
  if (!settled()) return;

  // The view has stopped. What the drags since the last rest really did tells the gain, unless a
  // look limit cut them short.
  Angles clamped = clamp(target_);
  bool at_limit = clamped.yaw <= min_yaw_ || clamped.yaw >= max_yaw_ || clamped.pitch <= min_pitch_ ||
                  clamped.pitch >= max_pitch_;
  float realized_yaw = wrap180(actual.yaw - anchor_actual_.yaw);
  float realized_pitch = actual.pitch - anchor_actual_.pitch;
  float commanded = std::abs(commanded_.yaw) + std::abs(commanded_.pitch);
  if (!at_limit && commanded > 1.f) {
    float ratio = (realized_yaw * commanded_.yaw + realized_pitch * commanded_.pitch) /
                  (commanded_.yaw * commanded_.yaw + commanded_.pitch * commanded_.pitch);
    if (ratio > 0.2f && ratio < 5.f) gain_ = std::clamp(gain_ * ratio, 0.1f, 10.f);
  }
  if (pending() > 0.002f) target_ = actual;
  anchor_actual_ = actual;
  commanded_ = {};
}

LookModel::Drag LookModel::drag_towards(Angles desired, float view_angle, float sensitivity, float max_pixels) {
  Drag out;
  float per_pixel = degrees_per_pixel(view_angle, sensitivity) * gain_;
  if (!(per_pixel > 0)) return out;
  // Yaw is kept unwrapped, like the look's own target: take the desired yaw nearest to it.
  Angles want{target_.yaw + wrap180(desired.yaw - target_.yaw), desired.pitch};
  want = clamp(want);
  eng::Vec2 px{(want.yaw - target_.yaw) / per_pixel, (want.pitch - target_.pitch) / per_pixel};
  px = glm::clamp(px, eng::Vec2(-max_pixels), eng::Vec2(max_pixels));
  if (std::abs(px.x) < kNoDragPixels && std::abs(px.y) < kNoDragPixels) {
    // Nothing to drag: move by a hair, back and forth, so the view keeps following.
    px = {kWigglePixels * static_cast<float>(wiggle_sign_), 0.f};
    wiggle_sign_ = -wiggle_sign_;
    out.wiggle = true;
  }
  target_.yaw += px.x * per_pixel;
  target_.pitch += px.y * per_pixel;
  if (!out.wiggle) {
    commanded_.yaw += px.x * per_pixel;
    commanded_.pitch += px.y * per_pixel;
    still_frames_ = 0;
  }
  moved_last_ = true;
  out.pixels = px;
  return out;
}

}  // namespace sniper_autoplay
