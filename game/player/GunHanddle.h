#pragma once
// The weapon holder on the player: holds every Gun (index 0 the rocket launcher, index n the rifle
// of weapon n), keeps exactly one of them active and forwards the player's commands to it.
#include <vector>

#include "engine/core/core.h"
#include "engine/render/camera.h"

namespace game {

class Gun;

class GunHanddle : public eng::Component {
  ENGINE_COMPONENT(GunHanddle)
 public:
  eng::Ref<eng::render::Camera> FPScamera;
  std::vector<eng::Ref<Gun>> Guns;
  int GunIndex = 0;
  eng::Ref<Gun> CurrentGun;
  int temp = 1;  // the rifle's index for this level

  void start() override;

  void SwitchGun(int index);
  // The heads-up switch button: rifle to launcher and back.
  void SwitchGun();
  void Shoot();
  void Zoom();
  void Reload();
  void ZoomAdjust(int delta);
  void hide_gun();

  static void describe(eng::TypeBuilder<GunHanddle>& t);

 private:
  // The rifle for this level: the equipped weapon, or the trial weapon in the weapon trial.
  int rifle_index() const;
};

}  // namespace game
