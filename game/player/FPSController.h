#pragma once
// The camera rig between the player's aiming object and its cameras. The look (MouseLook) turns
// the player; this rig lays the gun's recoil kick, short forced tilts and the scoped sway on top,
// hides the weapon-view camera while the scope is up, and measures how the player turns and moves
// so that the held weapon can lag behind.
#include "engine/core/core.h"
#include "engine/render/camera.h"

namespace game {

class FPSController : public eng::Component {
  ENGINE_COMPONENT(FPSController)
 public:
  // The weapon-view camera that draws the held gun over the world.
  eng::Ref<eng::render::Camera> GunView;
  // The view sways a little while set (the gun sets it while the scope is up).
  bool Noise = false;
  // Degrees of sway at most while Noise is on.
  float noise_strength = 0.15f;
  // Share of a forced tilt that is given back per second.
  float force_recovery = 6.f;

  // Last look change (degrees, pitch and yaw of the player this frame) and movement direction
  // (unit, in the player's own axes; zero when standing).
  eng::Vec3 rotationDif{0.f};
  eng::Vec3 direction{0.f};

  // Pitch kick in degrees, added to the view and shrinking by a twentieth of what is left per frame.
  void Stun(float kick);
  // Rotation offset (degrees per axis) of the camera, eased back to none.
  void CameraForceRotation(const eng::Vec3& degrees);
  // Shows or hides the weapon-view camera.
  void HideGun(bool visible);
  // The player's velocity, units per second, as the rig measured it last frame.
  eng::Vec3 velocity() const { return velocity_; }
  float kick() const { return kick_; }
  const eng::Vec3& force_rotation() const { return force_; }

  void start() override;
  void late_update() override;
  static void describe(eng::TypeBuilder<FPSController>& t);

 private:
  float kick_ = 0;
  eng::Vec3 force_{0.f};
  eng::Vec3 sway_{0.f};
  eng::Vec3 velocity_{0.f};
  eng::Vec3 last_position_{0.f};
  eng::Vec3 last_angles_{0.f};
  bool measured_ = false;
};

}  // namespace game
