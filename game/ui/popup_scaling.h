#pragma once
// Panels that open with a scale-up: from initial_scale_factor towards final_scale_factor along a
// curve of the progress (0 to 1). The growth goes on while the game is paused or in slow motion
// (0.03 of progress per frame at a time scale of 0.1 or less, on top of the timed progress). When
// the growth is done the `next_obj` objects are shown; popup_scaling_disable shows them half way.
// In sound-paced mode the pace is the length of `hit_sound`, which plays as the panel opens and
// again (with an effect created) at 0.3 of the way.
#include <memory>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"

namespace game {

class popup_scaling : public eng::Component {
  ENGINE_COMPONENT(popup_scaling)
 public:
  eng::AnimationCurve curve = eng::AnimationCurve::linear(0, 0, 1, 1);
  float speed = 1.f;
  float incrementStep = 0.f;
  bool QuickSlideOnEnable = true;
  float initial_scale_factor = 0.f, final_scale_factor = 1.f;
  std::vector<eng::Ref<eng::Object>> next_obj;
  bool is_sound_depended = false;
  std::shared_ptr<const eng::AudioClip> hit_sound;
  std::shared_ptr<const eng::Template> sound_end_effect;
  float instantiate_x_pos = -22.f, instantiate_y_pos = -22.f, instantiate_z_pos = -22.f;
  bool once = false, first_time = true;

  void start() override;
  void on_enable() override;
  void update() override;

  static void describe(eng::TypeBuilder<popup_scaling>& t);

 protected:
  // popup_scaling_disable: chained objects show at half way, the effect at a fixed point.
  virtual bool chains_half_way() const { return false; }

 private:
  void restart();
  void scale_step();
  void at_sound_point();
  bool sound_paced_ = false;
  float sound_length_ = 0.f;
  bool sound_point_done_ = false;
};

class popup_scaling_disable : public popup_scaling {
  ENGINE_COMPONENT(popup_scaling_disable)
 public:
  static void describe(eng::TypeBuilder<popup_scaling_disable>& t);

 protected:
  bool chains_half_way() const override { return true; }
};

}  // namespace game
