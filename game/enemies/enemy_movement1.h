#pragma once
// The navigating soldier's movement: it walks the level's walkable surface with a navigation
// agent. Before the alarm it wanders between spots reserved for it by the wandering registry and
// looks around at each; alarmed, it runs to a firing spot reserved by the firing registry and takes
// cover there by the spot's kind (open, blocker, pillar), stays for its firing cycles and runs on
// to another spot, for the rest of its life. It drives the soldier's animator through named bools
// and watches the tags of the current state to learn when an animation has begun or played out.
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "game/enemies/position_reservations.h"

namespace game {

class enemy_damage;
class position_distributor;
class dest_positions;
class target_properties;

class enemy_movement1 : public eng::Component, public position_requester {
  ENGINE_COMPONENT(enemy_movement1)
 public:
  static constexpr float kArrivalDistance = 1;
  static constexpr float kPillarSpotDistance = 2;
  static constexpr int kCyclesPerPosition = 15;
  static constexpr float kRunOnSpeed = 4;
  static constexpr float kSetOffDelay = 0.1f;

  // Moves of any navigating soldier to another firing position since the level started (the first
  // firing position of a soldier is not a move).
  static inline int cover_moves = 0;

  eng::Ref<eng::Animator> anim;
  eng::Ref<eng::NavMeshAgent> navmesh;
  eng::Ref<enemy_damage> en_dam;
  eng::Ref<position_distributor> pos_dest;
  eng::Ref<dest_positions> dest_positions_script;
  eng::Ref<eng::Object> player_look_pos;
  eng::Ref<eng::Object> target_transform;
  eng::Vec3 target_point_wand{0.f};
  int recieve_pos_wand = -1;
  eng::Ref<eng::Object> target_transform_for_firing;
  eng::Vec3 target_point_firing{0.f};
  int recieve_pos_firing = -1;
  bool stop_next_pos = false;
  bool firing_mode_activated = false;
  bool is_firing_mode_already_on = true;
  bool seeing_around = false;
  int altering_look_here_there = 0;
  int counter = 0, counter_firing_mode = 0, counter_pillar = 0;
  bool crouching = false;
  int fifteen_times = 0;
  eng::Ref<target_properties> target_pro_script;
  bool pillar_bool = false;
  bool one_time = false;
  eng::Ref<eng::Object> rec_pos_pillar;
  bool pillar_check = false;
  int fifteen_times_pillar = 0;
  bool firsttime_look_towards_player_bool = true;
  bool is_soldier_dead = false;

  void start() override;
  void update() override;

  void start_firing();
  void set_next_firing_pos(eng::Object* next_position, int next_point_index) override;
  void set_next_firing_pos_for_firing(eng::Object* next_position, int next_point_index) override;
  void move_firing_positions();
  void golden_shot_stop_navmesh_agent();
  void stop_nav_mesh();
  void get_destination_position_script();

  // Firing positions this soldier has been sent to, in order (indices into the firing registry).
  const std::vector<int>& firing_positions_taken() const { return firing_history_; }

  static void describe(eng::TypeBuilder<enemy_movement1>& t);

 private:
  bool tagged(std::string_view tag) const;
  void set_bool(std::string_view name, bool v);
  void halt();
  void face_player();
  void ask_for_wandering();
  void ask_for_firing();
  void release_spots();
  void check_wander_arrival();
  void check_look_around_end();
  void check_firing_arrival();
  void pillar_steps();
  void count_firing_cycles();
  void move_on();
  bool firing_assigned_ = false;
  std::vector<int> firing_history_;
};

}  // namespace game
