/*
 * Finds the player's controller once at the start and forwards the button's held state to it frame
 * by frame.
 */
#include "game/player/continous_clicked.h"

#include "engine/ui/button.h"
#include "game/player/FPSInputController.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(continous_clicked)

void continous_clicked::describe(eng::TypeBuilder<continous_clicked>& t) {
  t.field("input_controller_script", &continous_clicked::input_controller_script);
}

void continous_clicked::start() {
  eng::Object* player = world().find_with_tag(tags::player);
  if (!player) {
    eng::log::print("Player object is not found");
    return;
  }
  input_controller_script = player->get_component<FPSInputController>();
}

void continous_clicked::update() {
  auto* button = object().get_component<eng::ui::Button>();
  // Tested before the controller, so a missing controller is logged only on frames where the
  // button is held, not all the time.
  if (!button || !button->is_held()) return;
  if (!input_controller_script) {
    eng::log::print("FPSInputController is not found on player");
    return;
  }
  input_controller_script->shoot_pressed();
}

}  // namespace game
