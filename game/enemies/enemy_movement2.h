#pragma once
// Movement of the patrolling soldier and its two tower variants. The patrolling soldier walks its
// start point's route in a loop, idling at every point; when alarmed or hit it reacts and hands
// the soldier over to its attack behaviour (disabling itself). Tower soldiers stand where they
// were placed until the alarm and then hand over to the tower attack.
#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "game/enemies/class_of_trans.h"
#include "game/enemies/position_distributor.h"

namespace game {

class soldier_patrol : public eng::Component {
 public:
  // ---- scene ----
  float speed = 15;  // walking speed
  eng::Ref<eng::Animator> anim_controller;

  // ---- run time ----
  eng::Ref<array_class_of_trans> wandering_class_trans;
  eng::Ref<position_distributor> normal_pos_distributor;
  int my_spawn_id_is = -1;
  int switcher = -1;
  eng::Ref<eng::Object> target_transform;
  bool is_normal_moving = false;
  const std::array<std::string, 4> states{"idle_state", "hit_state", "first_reaction_state", "hit_state_2"};
  std::string current_state_name;
  bool waiting_end_state = false;
  bool wait_for_anim_start = false;
  bool is_chukanna = false;  // has played its reaction
  bool is_hitted = false;
  bool golden_bullet_start = false;
  int counter = 0;

  void update() override;

  virtual void start_action() = 0;
  void hit_play_2();
  void my_spawn_id(int id) { my_spawn_id_is = id; }
  void request_for_next_pos();
  void next_pos_is(eng::Object* target_transform_is, int next_pos_number);
  void move_to_next_pos();
  void play_idle_anim();
  void check_end_state();
  void start_movement() { is_normal_moving = true; }
  void stop_movement() {
    golden_bullet_start = true;
    is_normal_moving = false;
  }
  void release_position() {}

 protected:
  void look_up_registries();
  void play_reaction();
  // Disables this behaviour and enables the soldier's attack behaviour of type A with our start point.
  template <class A>
  void hand_over_to();
  virtual void hand_over() = 0;
  void await(const std::string& state);
  std::string current_state() const;
  float mover_speed();
  eng::Animator* animator();
  // The shared alarm of the tower variants.
  void tower_alarm();

  template <class T>
  static void describe_common(eng::TypeBuilder<T>& t);
};

class enemy_movement2 : public soldier_patrol {
  ENGINE_COMPONENT(enemy_movement2)
 public:
  void start() override;
  void start_action() override;
  static void describe(eng::TypeBuilder<enemy_movement2>& t);

 protected:
  void hand_over() override;
};

class enemy_movement_tower : public soldier_patrol {
  ENGINE_COMPONENT(enemy_movement_tower)
 public:
  void awake() override;
  void start() override;
  void start_action() override { tower_alarm(); }
  static void describe(eng::TypeBuilder<enemy_movement_tower>& t);

 protected:
  void hand_over() override;
};

class enemy_movement_tower_island : public soldier_patrol {
  ENGINE_COMPONENT(enemy_movement_tower_island)
 public:
  void start() override;
  void start_action() override { tower_alarm(); }
  static void describe(eng::TypeBuilder<enemy_movement_tower_island>& t);

 protected:
  void hand_over() override;
};

}  // namespace game
