#pragma once
// The fire button: while it is held, the player's controls are asked to shoot every frame (the
// gun's own fire rate decides how many shots leave).
#include "engine/core/core.h"

namespace game {

class FPSInputController;

class continous_clicked : public eng::Component {
  ENGINE_COMPONENT(continous_clicked)
 public:
  eng::Ref<FPSInputController> input_controller_script;

  void start() override;
  void update() override;
  static void describe(eng::TypeBuilder<continous_clicked>& t);
};

}  // namespace game
