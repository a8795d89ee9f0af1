#pragma once
// The animation guard: an animated promotion button (a pulsing icon, a bouncing "top new games")
// keeps its animation running. Every frame, while no promotion interstitial is on screen, an
// animation on its object that has been switched off is switched on again (enabling it plays its
// default clip). While the interstitial covers the screen it leaves things as they are.
//
// The animation is `anim` when the scene sets it, otherwise the Animator or ClipAnimation on the
// same object.
#include "engine/anim/anim.h"
#include "engine/core/core.h"

namespace game::ads {

class check : public eng::Component {
  ENGINE_COMPONENT(check)
 public:
  eng::Ref<eng::Animator> anim;

  void update() override;
  static void describe(eng::TypeBuilder<check>& t);
};

}  // namespace game::ads
