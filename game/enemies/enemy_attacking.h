#pragma once
// The attack behaviours of animator-driven soldiers. All three share one loop: wait for an
// animator state to begin, fire during the first frames of each shooting animation, count the
// animations, crouch after a burst and start the next burst with a new length.
//   enemy_attacking_1          runs to its attack spot first (patrolling soldiers hand over to it)
//   enemy_attacking_active_sol soldiers placed ready-made; longer bursts, one shot per animation
//   enemy_attacking_tower      shoots from where it stands (tower soldiers, paratroopers)
#include <array>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "game/enemies/dest_positions.h"

namespace game {

class soldier_attack : public eng::Component {
 public:
  // ---- scene ----
  float speed = 5;  // running speed to the attack spot
  eng::Ref<eng::Animator> anim_controller;
  std::shared_ptr<const eng::Template> bullet_prefab;
  eng::Ref<eng::Object> bullet_fire_pos;
  eng::Ref<eng::Object> muzzle;  // the muzzle flash object

  // ---- run time ----
  eng::Ref<dest_positions> attacking_pos_class;
  int my_spawn_id_is = -1;
  eng::Ref<eng::Object> target_transform;
  eng::Ref<eng::Object> player_transform, cam_transform;
  const std::array<std::string, 3> states{"shooting_state", "crouch_state", "hit_state"};
  std::string current_state_name;
  bool waiting_end_state = false;
  bool wait_for_anim_start = false;
  bool is_running = false;
  int counter = 0;
  int max_shooting_allowed = 5;
  int shoot_counter = 0;
  int temp = 0;
  eng::Vec3 temp_pos{0.f};
  bool pos_bool = true;
  bool wait = false;
  int bullet_count = 0;

  void update() override;

  void start_attack();
  void check_end_state();
  void move_to_next_pos();
  void request_for_next_attacking_pos();
  void play_hit_2();
  void make_hit_false();
  void true_bool();
  void my_spawn_id(int id) { my_spawn_id_is = id; }
  void stop_movement() { is_running = false; }
  void start_movement() {}
  void release_position() {}
  void make_shoot_true() {}

 protected:
  // What differs between the variants.
  virtual int draw_burst_bound() const { return eng::Random::range(5, 8); }
  virtual bool stops_at_level_end() const { return true; }
  virtual float muzzle_flash_seconds() const { return 0.01f; }
  // The frames in which an awaited state is seen playing and has not been marked begun yet.
  virtual void start_phase_frame();
  // The camera, shifted by whole units in [-m, m) on x and y.
  eng::Vec3 aim_point() const;
  void fire_one_shot();
  void fire_bullet_at(const eng::Vec3& aim, bool set_playback_speed, bool muzzle_flash);
  void take_player_and_camera();
  void await(const std::string& state);
  void look_up_attack_lists(std::string_view tag);
  bool paused() const;
  std::string current_state() const;
  eng::Animator* animator();
  eng::Routine flash_muzzle();
  eng::RoutineHandle flash_;

  template <class T>
  static void describe_common(eng::TypeBuilder<T>& t);
};

class enemy_attacking_1 : public soldier_attack {
  ENGINE_COMPONENT(enemy_attacking_1)
 public:
  void awake() override;
  void start() override;
  static void describe(eng::TypeBuilder<enemy_attacking_1>& t);
};

class enemy_attacking_active_sol : public soldier_attack {
  ENGINE_COMPONENT(enemy_attacking_active_sol)
 public:
  void awake() override;
  void on_enable() override;
  void start() override;
  // "start_action" from a ride's alert points reaches these soldiers too; they are already fighting.
  void start_action() {}
  static void describe(eng::TypeBuilder<enemy_attacking_active_sol>& t);

 protected:
  int draw_burst_bound() const override { return eng::Random::range(5, 15); }
  bool stops_at_level_end() const override { return false; }
  void start_phase_frame() override;
};

class enemy_attacking_tower : public soldier_attack {
  ENGINE_COMPONENT(enemy_attacking_tower)
 public:
  void start() override;
  static void describe(eng::TypeBuilder<enemy_attacking_tower>& t);

 protected:
  float muzzle_flash_seconds() const override { return 0.05f; }
};

}  // namespace game
