#pragma once
// A muzzle flash that reads at any distance. Each time its object is enabled (a muzzle shown for a
// shot, even for a single frame) it leaves its `glow` in the world where the object stands, for
// `seconds`. Beyond `reference_distance` from the main camera the glow grows with the distance, so
// a flash a hundred metres away still shows as a spot of light the player can pick out in the scope.
#include <memory>

#include "engine/core/core.h"

namespace game {

class flash_glow : public eng::Component {
  ENGINE_COMPONENT(flash_glow)
 public:
  std::shared_ptr<const eng::Template> glow;
  float seconds = 0.08f;
  float reference_distance = 40.f;

  // How much the glow is scaled up when seen from `distance` metres.
  float scale_at(float distance) const;

  void on_enable() override;
  static void describe(eng::TypeBuilder<flash_glow>& t);
};

}  // namespace game
