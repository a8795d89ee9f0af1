#pragma once
// An attack helicopter. Created by the spawner at a helicopter start point, it flies along its own
// forward axis to a hovering point (its number, or a random one), turns to the player there and
// starts its mounted gun. Bullets, rockets and air strikes wear it down; it smokes at half health
// and, when destroyed, leaves a wreck and an explosion and shakes the camera. Tagged "Enemy".
#include <memory>

#include "engine/core/core.h"

namespace game {

class heli_controller : public eng::Component {
  ENGINE_COMPONENT(heli_controller)
 public:
  static constexpr int kHealth = 2000;
  static constexpr int kTrialHealth = 500;
  static constexpr float kTurnPerFrame = 0.03f;
  static constexpr float kFacePerFrame = 0.06f;
  static constexpr float kArrivalDistance = 2.f;
  static constexpr int kFramesBeforeArrivalCheck = 7;
  static constexpr float kWreckSeconds = 20.f;
  static constexpr float kExplosionSeconds = 5.f;

  // ---- scene ----
  std::shared_ptr<const eng::Template> Destroyed_Heli_Prefab, air_strike_explosion;
  eng::Ref<eng::Object> smoke_effect;
  eng::Ref<eng::Object> weapon;
  int speed = 20;

  // ---- run time ----
  eng::Ref<eng::Object> player;
  bool flying = false;
  bool need_rotation = false;
  int counter = 0;
  eng::Ref<eng::Object> temp_target;
  int my_pos_id = -1;
  int total_health = 0;
  float health = 0;
  bool is_destroyed = false;
  bool once = false;
  bool start_moving = false;

  void my_spawn_id(int id) { my_pos_id = id; }
  void damage_is(int damage_amount);
  void explode();

  void start() override;
  void update() override;
  static void describe(eng::TypeBuilder<heli_controller>& t);

 private:
  void fly();
  void face_player();
};

}  // namespace game
