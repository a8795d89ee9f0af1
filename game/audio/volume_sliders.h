#pragma once
// The two volume sliders of the settings screen. Each keeps its stored key ("sound_value" or
// "music_value"), its slider and the matching process-wide level in GameManager1 in step.
#include <string_view>

#include "engine/core/core.h"
#include "engine/ui/slider.h"

namespace game {

class volume_slider_base : public eng::Component {
 public:
  eng::Ref<eng::ui::Slider> sen_slider;

  void on_enable() override { apply(); }
  void start() override { apply(); }
  // Bound to the slider's change event: clamps, stores, then applies as on enable.
  void on_slider_change();

 protected:
  virtual std::string_view stored_key() const = 0;
  virtual void publish(float level) const = 0;

 private:
  void apply();
};

class sound_value : public volume_slider_base {
  ENGINE_COMPONENT(sound_value)
 public:
  static void describe(eng::TypeBuilder<sound_value>& t);

 protected:
  std::string_view stored_key() const override { return "sound_value"; }
  void publish(float level) const override;
};

class music_value : public volume_slider_base {
  ENGINE_COMPONENT(music_value)
 public:
  static void describe(eng::TypeBuilder<music_value>& t);

 protected:
  std::string_view stored_key() const override { return "music_value"; }
  void publish(float level) const override;
};

}  // namespace game
