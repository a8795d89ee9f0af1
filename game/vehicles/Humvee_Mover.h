#pragma once
// An armed humvee. The spawner creates it at a humvee start point and tells it its number; it
// drives straight to the end point of that number, stops there and lets its mounted gun fire.
// Bullets, rockets and air strikes wear it down; it smokes at half health and leaves a wreck and
// an explosion. Tagged "Enemy" in its template. `What_To_do_With_Humvee` is a flag for scenes.
#include <memory>
#include <vector>

#include "engine/core/core.h"

namespace game {

class rotate;
class class_of_trans;
class enemy_weapon_controller;

class Humvee_Mover : public eng::Component {
  ENGINE_COMPONENT(Humvee_Mover)
 public:
  static constexpr int kHealth = 2000;
  static constexpr int kTrialHealth = 500;
  static constexpr int kDrivingSpeed = 4;
  static constexpr float kTurnPerFrame = 0.03f;
  static constexpr float kReturnDelay = 5.f;
  static constexpr float kWreckSeconds = 20.f;
  static constexpr float kExplosionSeconds = 5.f;

  // ---- scene ----
  std::vector<eng::Ref<rotate>> tires;
  eng::Ref<eng::Object> weapon;
  eng::Ref<eng::Object> smoke_effect;
  std::shared_ptr<const eng::Template> air_strike_explosion, Destroyed_Humvee;
  int speed = 15;
  float distance_check = 2;

  // ---- run time ----
  bool is_destroyed = false;
  int total_health = 0;
  int health = 0;
  eng::Ref<enemy_weapon_controller> weapon_script;
  eng::Ref<eng::Object> nextposition;
  bool canProceed = true;
  eng::Ref<class_of_trans> start_pos, end_pos;
  int my_pos_id = 0;
  bool is_forward = true;
  bool can_shoot = false;
  bool once = false;

  void set_spawn_id(int id);
  void damage_is(int damage_amount);
  void explode();
  void AssignPosition();

  void start() override;
  void update() override;
  static void describe(eng::TypeBuilder<Humvee_Mover>& t);

 private:
  void find_point_lists();
  void set_gun(bool firing);
  // Heads for entry `id` of `list`; stays where it is (one log line) when there is none.
  void head_for(const eng::Ref<class_of_trans>& list, int id);
  eng::Routine MoveWithDelay();
};

class What_To_do_With_Humvee : public eng::Component {
  ENGINE_COMPONENT(What_To_do_With_Humvee)
 public:
  bool Stay_and_Fire = false;
  static void describe(eng::TypeBuilder<What_To_do_With_Humvee>& t) {
    t.field("Stay_and_Fire", &What_To_do_With_Humvee::Stay_and_Fire);
  }
};

}  // namespace game
