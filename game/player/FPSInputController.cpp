/*
 * Forwards fire and scope presses to the weapon holder and turns slider movement into scope
 * toggles. The flag called remembers whether the slider last raised the scope, so update can
 * compare it with the current position.
 */
#include "game/player/FPSInputController.h"

#include "engine/platform/prefs_store.h"
#include "game/player/GunHanddle.h"
#include "game/ui/InGameGUI.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(FPSInputController)

void FPSInputController::describe(eng::TypeBuilder<FPSInputController>& t) {
  t.field("gunHanddle", &FPSInputController::gunHanddle);
  t.field("zoom_slider", &FPSInputController::zoom_slider);
  t.op("shoot_pressed", &FPSInputController::shoot_pressed);
  t.op("zoom_pressed", &FPSInputController::zoom_pressed);
}

void FPSInputController::start() {
  // The pointer stays free: the game is played by touch, and on the desktop by the free mouse.
  if (!gunHanddle) gunHanddle = object().get_component<GunHanddle>();
}

void FPSInputController::shoot_pressed() {
  if (gunHanddle) gunHanddle->Shoot();
  // The tutorial is told of the press while its saved step is 3, even if no weapon holder was
  // found.
  if (eng::prefs().get_int(keys::tut) == 3) world().send_to_tagged(tags::tutorial, "complete_tut");
}

void FPSInputController::zoom_pressed() {
  if (gunHanddle) gunHanddle->Zoom();
}

void FPSInputController::update() {
  if (InGameGUI::Mode != InGameGUI::kModePlaying || !zoom_slider) return;
  float v = zoom_slider->value();
  // Moving from 0 to 0.2 raises the scope once; while the slider rests at 0.2, called blocks a
  // repeat.
  bool raise = v >= kScopeThreshold && !called;
  bool lower = v <= kScopeThreshold && called;
  if (!raise && !lower) return;
  zoom_pressed();
  world().send_to_tagged(tags::fade, "fade_in");
  called = raise;
}

}  // namespace game
