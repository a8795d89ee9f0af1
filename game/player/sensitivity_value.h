#pragma once
// The look-sensitivity slider of the settings: shows half the stored "sen_value" (so the slider's
// middle is the normal 1.0) and stores twice the slider's value, kept between 0.1 and 2.0.
#include "engine/core/core.h"
#include "engine/ui/slider.h"

namespace game {

class sensitivity_value : public eng::Component {
  ENGINE_COMPONENT(sensitivity_value)
 public:
  static constexpr float kMinimum = 0.1f, kMaximum = 2.f;

  eng::Ref<eng::ui::Slider> sen_slider;

  void set_value();
  void on_slider_change();

  void on_enable() override;
  void on_disable() override;
  void start() override;
  static void describe(eng::TypeBuilder<sensitivity_value>& t);
};

}  // namespace game
