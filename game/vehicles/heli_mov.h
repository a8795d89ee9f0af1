#pragma once
// A physics flight model for a helicopter on a physics body: lift that fades with height, turning
// and forward forces from two inputs, and a tilt of the visible model. Scenes that fly a
// helicopter by physics attach it and set its inputs; nothing in the game's own code drives it.
#include "engine/core/core.h"

namespace eng {
class RigidBody;
namespace ui {
class Text;
}
}  // namespace eng

namespace game {

class heli_mov : public eng::Component {
  ENGINE_COMPONENT(heli_mov)
 public:
  eng::Ref<eng::RigidBody> HelicopterModel;
  eng::Ref<eng::Object> Heli_child_model;
  float forward_backward_val = 0, right_left_val = 0;
  float TurnForce = 3, ForwardForce = 10, ForwardTiltForce = 20, TurnTiltForce = 30, EffectiveHeight = 100;
  float turnTiltForcePercent = 1.5f, turnForcePercent = 1.3f;
  eng::Ref<eng::ui::Text> engine_force_text;
  bool IsOnGround = true;

  float EngineForce() const { return engine_force_; }
  void set_EngineForce(float f);
  void forward_backward_values(float v) { hMove.y = v; }
  void right_left_values(float v) { hMove.x = v; }

  eng::Vec2 hMove{0.f}, hTilt{0.f};
  float hTurn = 0, factor_y = 0, intial_turn_force = 0;

  void start() override { intial_turn_force = TurnForce; }
  void fixed_update() override;
  void on_collision_enter(const eng::Collision&) override { IsOnGround = true; }
  void on_collision_exit(const eng::Collision&) override { IsOnGround = false; }
  static void describe(eng::TypeBuilder<heli_mov>& t);

 private:
  float engine_force_ = 0;
  void lift();
  void move();
  void tilt();
  void set_model_rotation(float x);
};

}  // namespace game
