#pragma once
// The player's in-level weapon controls: the fire button, the scope toggle and the plain scope
// slider reach the weapon holder through here.
#include "engine/core/core.h"
#include "engine/ui/slider.h"

namespace game {

class GunHanddle;

class FPSInputController : public eng::Component {
  ENGINE_COMPONENT(FPSInputController)
 public:
  static constexpr float kScopeThreshold = 0.05f;

  eng::Ref<GunHanddle> gunHanddle;
  eng::Ref<eng::ui::Slider> zoom_slider;  // optional plain scope slider
  bool called = false;

  void shoot_pressed();
  void zoom_pressed();

  void start() override;
  void update() override;
  static void describe(eng::TypeBuilder<FPSInputController>& t);
};

}  // namespace game
