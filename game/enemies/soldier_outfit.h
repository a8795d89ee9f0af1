#pragma once
// Dresses a soldier rig: every bone's collider gets a matching primitive mesh (jacket on the body
// and arms, trousers on the hips and legs, skin on the head), gear that reads at a distance is
// hung on the bones (helmet, plate carrier, pack, boots, hands), the rifle model goes into the
// weapon bone and the flash into the muzzle object. The rig the animation and physics use is also
// what the player sees and shoots at; the gear has no collider and stays close to the bones.
// Colours come from the level's soldier_dress when there is one, else from the fields below.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/core.h"

namespace eng::render {
class MeshRenderer;
}

namespace game {

class soldier_dress;

class soldier_outfit : public eng::Component {
  ENGINE_COMPONENT(soldier_outfit)
 public:
  enum class Part { uniform, trousers, vest, helmet, boots, skin };

  eng::Color uniform_color{0.33f, 0.36f, 0.24f, 1.f};
  eng::Color trousers_color{0.28f, 0.3f, 0.2f, 1.f};
  eng::Color vest_color{0.18f, 0.19f, 0.14f, 1.f};
  eng::Color helmet_color{0.26f, 0.28f, 0.2f, 1.f};
  eng::Color boots_color{0.1f, 0.09f, 0.08f, 1.f};
  eng::Color skin_color{0.78f, 0.6f, 0.47f, 1.f};
  std::shared_ptr<const eng::Template> rifle;
  std::shared_ptr<const eng::Template> muzzle_flash;
  std::string weapon_bone = "hips/spine/chest/upper_arm_r/lower_arm_r/weapon";
  std::string muzzle_bone = "hips/spine/chest/upper_arm_r/lower_arm_r/weapon/muzzle";

  void awake() override;
  void start() override;
  static void describe(eng::TypeBuilder<soldier_outfit>& t);

  const eng::Color& color_of(Part p) const;
  // Takes the colours of `dress` and repaints what is already worn.
  void wear(const soldier_dress& dress);

 private:
  void dress_bones();
  void add_gear();
  eng::render::MeshRenderer& add_piece(eng::Object& bone, Part part);
  void attach(const std::shared_ptr<const eng::Template>& part, const std::string& bone);

  std::vector<std::pair<eng::Ref<eng::render::MeshRenderer>, Part>> pieces_;
  bool dressed_by_level_ = false;
};

}  // namespace game
