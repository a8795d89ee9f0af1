#pragma once
// One shake per enable: enabling the component jolts its object's local position by a random
// offset that dies away over `duration`, then removes the offset and disables itself. Leave it
// disabled in the scene and enable it when something blows up.
//
// The offset is added on top of whatever else moves the object during the shake and taken off
// again afterwards, so the object ends where it would have been without the shake (bit for bit
// when nothing else moved it). Runs on unscaled
// time: a shake always finishes, even in slow motion or at time scale 0.
#include "engine/core/core.h"

namespace eng::render {

class CameraShake : public Component {
  ENGINE_COMPONENT(CameraShake)
 public:
  float duration = 0.5f;   // seconds
  float magnitude = 0.2f;  // metres of offset at the start, falling to 0 at the end

  bool shaking() const { return shaking_; }
  float elapsed() const { return elapsed_; }

  void on_enable() override;
  void on_disable() override;
  void late_update() override;
  static void describe(TypeBuilder<CameraShake>& t);

 private:
  void take_offset_off();
  bool shaking_ = false;
  float elapsed_ = 0;
  Vec3 applied_{0.f};
  Vec3 before_{0.f};  // local position before the offset went on
  Vec3 after_{0.f};   // ... and right after
};

}  // namespace eng::render
