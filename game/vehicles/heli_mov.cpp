#include "game/vehicles/heli_mov.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/physics.h"
#include "engine/ui/ui.h"

namespace game {

ENGINE_REGISTER(heli_mov)

void heli_mov::describe(eng::TypeBuilder<heli_mov>& t) {
  t.field("HelicopterModel", &heli_mov::HelicopterModel);
  t.field("Heli_child_model", &heli_mov::Heli_child_model);
  t.field("forward_backward_val", &heli_mov::forward_backward_val);
  t.field("right_left_val", &heli_mov::right_left_val);
  t.field("TurnForce", &heli_mov::TurnForce);
  t.field("ForwardForce", &heli_mov::ForwardForce);
  t.field("ForwardTiltForce", &heli_mov::ForwardTiltForce);
  t.field("TurnTiltForce", &heli_mov::TurnTiltForce);
  t.field("EffectiveHeight", &heli_mov::EffectiveHeight);
  t.field("turnTiltForcePercent", &heli_mov::turnTiltForcePercent);
  t.field("turnForcePercent", &heli_mov::turnForcePercent);
  t.field("engine_force_text", &heli_mov::engine_force_text);
  t.field("IsOnGround", &heli_mov::IsOnGround);
  t.op("forward_backward_values", &heli_mov::forward_backward_values);
  t.op("right_left_values", &heli_mov::right_left_values);
  t.op("set_EngineForce", &heli_mov::set_EngineForce);
}

void heli_mov::set_EngineForce(float f) {
  engine_force_ = f;
  if (engine_force_text) engine_force_text->text = "Engine value [ " + std::to_string(static_cast<int>(f)) + " ] ";
}

void heli_mov::fixed_update() {
  const float dt = eng::Time::delta_time();
  hMove.x = right_left_val;
  hMove.y = dt;
  lift();
  move();
  tilt();
}

void heli_mov::lift() {
  if (!HelicopterModel) return;
  eng::Object& body = HelicopterModel->object();
  const float h = body.position().y;
  const float share = 1.f - std::clamp(h / EffectiveHeight, 0.f, 1.f);
  HelicopterModel->add_force(body.up() * eng::lerp(0.f, engine_force_, share) * HelicopterModel->mass);
}

void heli_mov::move() {
  if (IsOnGround || !HelicopterModel) return;
  eng::Object& body = HelicopterModel->object();
  const float dt = eng::Time::delta_time();
  const float mass = HelicopterModel->mass;
  const float turn = eng::lerp(hMove.x, hMove.x * (turnTiltForcePercent - std::abs(hMove.y)), std::max(0.f, hMove.y));
  hTurn = eng::lerp(hTurn, TurnForce * turn, dt * TurnForce);
  HelicopterModel->add_torque(body.up() * hTurn * mass);
  HelicopterModel->add_force(body.forward() * std::max(0.f, hMove.y * ForwardForce * mass));
  if (std::abs(hMove.x) > 0.9f) {
    TurnForce = 10;
    HelicopterModel->add_torque(body.up() * (hMove.x > 0 ? 5000.f : -5000.f));
  } else {
    TurnForce = intial_turn_force;
  }
}

void heli_mov::set_model_rotation(float x) {
  if (!Heli_child_model) return;
  const float yaw = Heli_child_model->local_euler_angles().y;
  Heli_child_model->set_local_euler_angles(eng::Vec3(x, yaw, -hTilt.x));
}

void heli_mov::tilt() {
  if (IsOnGround) return;
  const float t = eng::Time::delta_time();
  hTilt.x = eng::lerp(hTilt.x, hMove.x * TurnTiltForce, t);
  hTilt.y = eng::lerp(hTilt.y, hMove.y * ForwardTiltForce, t);
  if (hMove.y > 0 && Heli_child_model) {
    const float yaw = Heli_child_model->local_euler_angles().y;
    Heli_child_model->set_local_euler_angles(eng::Vec3(0, yaw, -hTilt.x));
  }
  if (hMove.y < 0) {
    factor_y = eng::move_towards(factor_y, hMove.y, t * 1000.f);
    hTilt.y = eng::lerp(hTilt.y, factor_y * ForwardTiltForce, t);
    set_model_rotation(hTilt.y);
    return;
  }
  const bool level = Heli_child_model && Heli_child_model->local_euler_angles() == eng::Vec3(0.f);
  if (factor_y != 0 || !level) {
    factor_y = eng::move_towards(factor_y, 0.f, t * 1.5f);
    hTilt.y = eng::lerp(hTilt.y, factor_y * ForwardTiltForce, t);
    set_model_rotation(hTilt.y);
    if (factor_y == 0 && Heli_child_model)
      Heli_child_model->set_local_euler_angles(
          eng::move_towards(Heli_child_model->local_euler_angles(), eng::Vec3(0.f), 5.f));
  }
}

}  // namespace game
