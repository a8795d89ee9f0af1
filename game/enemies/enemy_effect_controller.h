#pragma once
#include "engine/anim/clip_animation.h"
#include "engine/core/core.h"

namespace game {

// A close-up: the view turns to an enemy, time slows to a fifth and, once the full-screen fade has
// played, the enemy is told "start_killing_player" and the player hides the gun. The fade image
// carries `curve_fadeout_image` whose `incrementStep` runs from 0 to 1.
class enemy_effect_controller : public eng::Component {
  ENGINE_COMPONENT(enemy_effect_controller)
 public:
  static constexpr float kCloseUpTimeScale = 0.2f;

  eng::Ref<eng::Object> fade_in_object;
  eng::Ref<eng::Object> player_obj;
  eng::Ref<eng::Component> touch_script;       // the player's MouseLook
  eng::Ref<eng::Component> fade_inout_script;  // curve_fadeout_image on the fade
  eng::Ref<eng::ClipAnimation> enemy_anim;

  void start() override;
  // `anim_received`: the enemy's object that carries its clip animation.
  void start_the_effect(eng::Object* anim_received);
  static void describe(eng::TypeBuilder<enemy_effect_controller>& t);

 private:
  float fade_progress() const;
  eng::Routine wait_for_fade();
  eng::Ref<eng::Object> enemy_;
};

}  // namespace game
