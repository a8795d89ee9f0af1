/*
 * Keeps recoil kick, forced tilt and sway as separate offsets and writes their sum over the rig's
 * local rotation in each late update, replacing whatever was set there before. Stun and
 * CameraForceRotation only store a value for that pass to apply and shrink. The same pass compares
 * the parent's pose with the previous one to get velocity and turn.
 */
#include "game/player/FPSController.h"

namespace game {

ENGINE_REGISTER(FPSController)

void FPSController::describe(eng::TypeBuilder<FPSController>& t) {
  t.field("GunView", &FPSController::GunView);
  t.field("Noise", &FPSController::Noise);
  t.field("noise_strength", &FPSController::noise_strength);
  t.field("force_recovery", &FPSController::force_recovery);
  t.op("Stun", &FPSController::Stun);
  t.op("HideGun", &FPSController::HideGun);
}

void FPSController::Stun(float kick) { kick_ = kick; }

void FPSController::CameraForceRotation(const eng::Vec3& degrees) { force_ = degrees; }

void FPSController::HideGun(bool visible) {
  if (GunView) GunView->set_enabled(visible);
}

void FPSController::start() {
  eng::Object& body = object().parent() ? *object().parent() : object();
  last_position_ = body.position();
  last_angles_ = body.euler_angles();
}

void FPSController::late_update() {
  // The look runs in late_update of the player (created before this rig), so the turn it made this
  // frame is already on the player's transform.
  eng::Object& body = object().parent() ? *object().parent() : object();
  float dt = eng::Time::delta_time();
  eng::Vec3 pos = body.position();
  eng::Vec3 angles = body.euler_angles();
  // The first pass only records a baseline. A zero time step keeps the earlier measurements and
  // avoids dividing by zero.
  if (measured_ && dt > 0) {
    velocity_ = (pos - last_position_) / dt;
    eng::Vec3 local = body.inverse_transform_direction(pos - last_position_);
    local.y = 0;
    direction = eng::normalized(local);
    // Plain subtraction would read a yaw going from 359 to 1 as -358 degrees instead of 2.
    rotationDif = {eng::delta_angle(last_angles_.x, angles.x), eng::delta_angle(last_angles_.y, angles.y), 0.f};
  } else if (!measured_) {
    measured_ = true;
  }
  last_position_ = pos;
  last_angles_ = angles;

  if (dt > 0) {
    kick_ -= kick_ / 20.f;
    // The clamp stops a long frame from overshooting: at a recovery of 6, any step above a sixth
    // of a second removes the whole tilt.
    force_ -= force_ * eng::clamp01(force_recovery * dt);
    if (Noise) {
      float T = eng::Time::time();
      eng::Vec3 target{std::sin(T * 1.3f) * noise_strength, std::cos(T * 0.9f) * noise_strength, 0.f};
      sway_ += (target - sway_) * eng::clamp01(2.f * dt);
    } else {
      sway_ -= sway_ * eng::clamp01(4.f * dt);
    }
  }
  // Recoil lifts the view: a negative pitch looks up.
  object().set_local_euler_angles(eng::Vec3(-kick_, 0.f, 0.f) + force_ + sway_);
}

}  // namespace game
