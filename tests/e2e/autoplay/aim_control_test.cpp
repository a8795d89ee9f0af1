// The bot's aiming against a stand-in for the touch look: on every frame a finger moves, target
// angles that move by the dragged pixels × (view angle / 600) × sensitivity plus a random drift,
// smoothed angles that take a third of the way there, and a view that turns 9 × frame time of the
// way to them (a rotation, interpolated as the look does). Nothing follows while no finger moves.
// The drift is the look's own: a slowly wandering offset of about a hundredth of a degree per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "apps/autoplay/aim_control.h"
#include "engine/core/math.h"

namespace {

using sniper_autoplay::Angles;
using sniper_autoplay::LookModel;

constexpr float kDt = 1.f / 60.f;

struct TouchLook {
  float sensitivity = 1;
  float noise = 0.1f;  // the look's drift strength
  float drift_yaw = 0, drift_pitch = 0;
  float time = 0;
  float min_yaw = -360, max_yaw = 360, min_pitch = -60, max_pitch = 60;
  float target_yaw = 0, target_pitch = 0;
  float smooth_yaw = 0, smooth_pitch = 0;
  eng::Quat view = eng::kIdentity;
  std::mt19937 rng{7};

  Angles seen() const { return sniper_autoplay::angles_of(view * eng::kForward); }

  // One frame with `fingers` moving fingers, each dragging by `px`.
  void frame(eng::Vec2 px, float view_angle, int fingers = 1) {
    std::uniform_int_distribution<int> r(-10, 9);
    time += kDt;
    for (int i = 0; i < fingers; ++i) {
      drift_yaw += (noise * std::cos(time) * static_cast<float>(r(rng)) / 5.f - drift_yaw) / 100.f;
      drift_pitch += (noise * std::sin(time) * static_cast<float>(r(rng)) / 5.f - drift_pitch) / 100.f;
      float per_pixel = view_angle / 600.f * sensitivity;
      target_yaw += px.x * per_pixel + drift_yaw;
      target_pitch += px.y * per_pixel + drift_pitch;
      smooth_yaw += (target_yaw - smooth_yaw) / 3.f;
      smooth_pitch = std::clamp(smooth_pitch + (target_pitch - smooth_pitch) / 3.f, min_pitch, max_pitch);
      view = eng::slerp(view, eng::euler(-smooth_pitch, smooth_yaw, 0.f), 9.f * kDt);
    }
    target_yaw = std::clamp(target_yaw, min_yaw, max_yaw);
    target_pitch = std::clamp(target_pitch, min_pitch, max_pitch);
  }
};

float off_by(const TouchLook& look, Angles want) {
  Angles v = look.seen();
  return std::max(std::abs(sniper_autoplay::wrap180(v.yaw - want.yaw)), std::abs(v.pitch - want.pitch));
}

// Drives the look toward `want` for `frames` frames; returns how far off the view ends.
float aim(LookModel& model, TouchLook& look, Angles want, float view_angle, int frames) {
  for (int i = 0; i < frames; ++i) {
    model.observe(look.seen(), 1.f, kDt);
    LookModel::Drag d = model.drag_towards(want, view_angle, 1.f, 45.f);
    look.frame(d.pixels, view_angle);
  }
  return off_by(look, want);
}

TEST(AimControl, AnglesOfADirection) {
  struct Case {
    eng::Vec3 dir;
    float yaw, pitch;
  } cases[] = {{{0, 0, 1}, 0, 0}, {{1, 0, 0}, 90, 0}, {{-1, 0, 0}, -90, 0}, {{0, 0, -1}, 180, 0},
               {{0, 1, 1}, 0, 45}, {{1, -1, 0}, 90, -45}};
  for (const Case& c : cases) {
    Angles a = sniper_autoplay::angles_of(c.dir);
    EXPECT_NEAR(a.yaw, c.yaw, 1e-4) << c.dir.x << "," << c.dir.y << "," << c.dir.z;
    EXPECT_NEAR(a.pitch, c.pitch, 1e-4);
  }
}

TEST(AimControl, AnglesMatchTheLooksRotation) {
  // The look shows yaw x and pitch y as the rotation euler(-y, x, 0); the bot reads them back.
  for (Angles a : {Angles{12, -8}, Angles{-40, 15}, Angles{170, -30}}) {
    Angles back = sniper_autoplay::angles_of(eng::euler(-a.pitch, a.yaw, 0.f) * eng::kForward);
    EXPECT_NEAR(back.yaw, a.yaw, 1e-3);
    EXPECT_NEAR(back.pitch, a.pitch, 1e-3);
  }
}

TEST(AimControl, TheLookFormulaPerPixel) {
  // A 100-pixel drag at a 5-degree scope turns 0.83 degrees; at 40 degrees 6.7 (sensitivity 1).
  EXPECT_NEAR(100 * sniper_autoplay::degrees_per_pixel(5, 1), 0.8333f, 1e-3);
  EXPECT_NEAR(100 * sniper_autoplay::degrees_per_pixel(40, 1), 6.6667f, 1e-3);
  EXPECT_NEAR(100 * sniper_autoplay::degrees_per_pixel(40, 0.5f), 3.3333f, 1e-3);
}

TEST(AimControl, HoldsTheViewOnTargetsDespiteTheDrift) {
  struct Case {
    Angles want;
    float view_angle;
  } cases[] = {{{12, -8}, 40}, {{-30, 5}, 40}, {{3, -14}, 20}, {{-0.4f, -12.2f}, 15}, {{25, -20}, 15}};
  for (const Case& c : cases) {
    TouchLook look;
    LookModel model;
    model.anchor(look.seen());
    aim(model, look, c.want, c.view_angle, 120);
    // Held there, frame after frame: a head 150 m away is about 0.08 degrees across.
    float worst = 0;
    for (int i = 0; i < 120; ++i) worst = std::max(worst, aim(model, look, c.want, c.view_angle, 1));
    EXPECT_LT(worst, 0.03f) << "yaw " << c.want.yaw << " pitch " << c.want.pitch << " at " << c.view_angle;
  }
}

TEST(AimControl, WithoutFeedbackTheDriftWouldCarryTheViewAway) {
  // The reason for watching the view: dragging by the formula alone ends up off target.
  TouchLook look;
  LookModel model;
  model.anchor(look.seen());
  aim(model, look, {10, -5}, 20, 120);
  for (int i = 0; i < 300; ++i) look.frame({0.05f * (i % 2 ? 1.f : -1.f), 0.f}, 20);
  EXPECT_GT(off_by(look, {10, -5}), 0.1f);
  EXPECT_LT(aim(model, look, {10, -5}, 20, 60), 0.03f);
}

TEST(AimControl, LearnsASensitivityOtherThanAssumed) {
  for (float real : {0.5f, 2.f}) {
    TouchLook look;
    look.sensitivity = real;
    LookModel model;
    model.anchor(look.seen());
    aim(model, look, {20, -10}, 30, 200);
    float off = aim(model, look, {-15, 4}, 30, 200);
    EXPECT_LT(off, 0.03f) << "real sensitivity " << real;
    EXPECT_NEAR(model.gain(), real, real * 0.1f) << "real sensitivity " << real;
  }
}

TEST(AimControl, StopsAtTheLookLimitsInsteadOfWindingUp) {
  TouchLook look;
  look.min_yaw = -20;
  look.max_yaw = 20;
  LookModel model;
  model.anchor(look.seen());
  model.set_limits(-20, 20, -60, 60);
  aim(model, look, {45, 0}, 40, 200);
  EXPECT_NEAR(look.seen().yaw, 20, 0.1f);
  // Coming back needs no unwinding of drags past the limit.
  EXPECT_LT(aim(model, look, {-5, 0}, 40, 150), 0.03f);
}

TEST(AimControl, ASecondMovingFingerIsSortedOutAfterwards) {
  // The scope slider's finger turns the view too; with two fingers moving in one frame the look
  // steps twice, and the bot rebuilds its estimate from the frames after.
  TouchLook look;
  LookModel model;
  model.anchor(look.seen());
  aim(model, look, {10, -5}, 40, 150);
  for (int i = 0; i < 8; ++i) {
    model.observe(look.seen(), 1.f, kDt);
    eng::Vec2 slider{0, -12};
    model.shift(slider * sniper_autoplay::degrees_per_pixel(40, 1.f) * model.gain());
    LookModel::Drag d = model.drag_towards({10, -5}, 40, 1.f, 45.f);
    look.frame(d.pixels, 40, 1);
    look.frame(slider, 40, 1);
  }
  EXPECT_LT(aim(model, look, {10, -5}, 40, 200), 0.03f);
}

}  // namespace
