#pragma once
// Dresses a soldier rig: every bone's collider gets a matching primitive mesh (uniform on the
// body, skin on the head), the rifle model goes into the weapon bone and the flash into the muzzle
// object, so the rig the animation and physics use is also what the player sees and shoots at.
#include <memory>
#include <string>

#include "engine/core/core.h"

namespace game {

class soldier_outfit : public eng::Component {
  ENGINE_COMPONENT(soldier_outfit)
 public:
  eng::Color uniform_color{0.33f, 0.36f, 0.24f, 1.f};
  eng::Color skin_color{0.78f, 0.6f, 0.47f, 1.f};
  std::shared_ptr<const eng::Template> rifle;
  std::shared_ptr<const eng::Template> muzzle_flash;
  std::string weapon_bone = "hips/spine/chest/upper_arm_r/lower_arm_r/weapon";
  std::string muzzle_bone = "hips/spine/chest/upper_arm_r/lower_arm_r/weapon/muzzle";

  void awake() override;
  static void describe(eng::TypeBuilder<soldier_outfit>& t);

 private:
  void dress_bones();
  void attach(const std::shared_ptr<const eng::Template>& part, const std::string& bone);
};

}  // namespace game
