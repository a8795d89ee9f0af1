#include "engine/render/camera_shake.h"

namespace eng::render {

ENGINE_REGISTER(CameraShake)

void CameraShake::describe(TypeBuilder<CameraShake>& t) {
  t.field("duration", &CameraShake::duration);
  t.field("magnitude", &CameraShake::magnitude);
}

void CameraShake::on_enable() {
  shaking_ = true;
  elapsed_ = 0;
  applied_ = Vec3(0.f);
}

void CameraShake::on_disable() {
  take_offset_off();
  shaking_ = false;
}

void CameraShake::take_offset_off() {
  if (applied_ == Vec3(0.f)) return;
  Vec3 now = object().local_position();
  // Untouched since we moved it: put back the exact position rather than one rounded by + and -.
  object().set_local_position(now == after_ ? before_ : now - applied_);
  applied_ = Vec3(0.f);
}

// After the frame's updates, so the jolt sits on top of this frame's camera motion.
void CameraShake::late_update() {
  if (!shaking_) return;
  elapsed_ += Time::unscaled_delta_time();
  take_offset_off();
  if (elapsed_ >= duration) {
    shaking_ = false;
    set_enabled(false);
    return;
  }
  float strength = magnitude * (1.f - elapsed_ / std::max(duration, 1e-6f));
  applied_ = Random::inside_unit_sphere() * strength;
  before_ = object().local_position();
  after_ = before_ + applied_;
  object().set_local_position(after_);
}

}  // namespace eng::render
