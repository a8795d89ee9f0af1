#pragma once
// The level's wave spawner (on the object tagged "enemy_spawner"). Whenever no enemy is left it
// releases the next wave of soldiers at the layout's start points, one per frame, then any
// helicopter, humvee and heavy target the level still owes. Tables are indexed by level index:
// 0 the weapon trial, n level n. It also fixes the level's rocket allowance.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "game/enemies/array_start_pos.h"
#include "game/enemies/class_of_trans.h"

namespace game {

class InGameGUI;

class enemy_spawner : public eng::Component {
  ENGINE_COMPONENT(enemy_spawner)
 public:
  static constexpr int kFramesBeforeFirstCheck = 5;
  static constexpr int kMinWave = 2;
  static constexpr int kMaxWave = 10;
  static constexpr int kFallbackRockets = 3;
  static constexpr float kHumveeInterval = 10.f;
  static constexpr float kTankInterval = 10.f;
  static constexpr float kHeliInterval = 12.f;

  // ---- level tables (scene) ----
  std::vector<int> number_of_waves;
  std::vector<int> max_number_of_waves;
  std::vector<int> number_of_helis;
  std::vector<int> number_of_humvees;
  std::vector<int> number_of_tank;

  // ---- templates (scene); a missing vehicle template turns that kind off ----
  std::shared_ptr<const eng::Template> enemy_soldier_prefab, heli_prefab, humvee_prefab, tank_prefab;

  // ---- class-wide ----
  static inline int max_rockets = 0;  // the player's rocket allowance for the level
  static inline bool once = false;    // the first heavy unit of this run has been released

  // ---- this level ----
  int level_no = 1;
  int max_waves = 0;
  int current_wave = 0;
  bool waves_completed = false;
  int max_of_wave = 0;
  bool can_gen_enemies = false;
  int number_to_generate = 0;
  int counter = 0;
  int min_enemies = 0;
  eng::Ref<array_start_pos> start_positions_script;
  int max_start_pos = 0, start_rand = 0;
  eng::Ref<class_of_trans> start_pos_script;
  int max_humvee_start_pos = 0, humvee_rand_pos = 0, humvee_generated = 0;
  eng::Ref<class_of_trans> start_pos_script_tank;
  int max_tank_start_pos = 0, tank_rand_pos = 0, tank_generated = 0;
  eng::Ref<class_of_trans> heli_start_pos;
  int max_heli_start_pos = 0, ran_heli_start_pos = 0, heli_generated = 0;
  eng::Ref<class_of_trans> tank_end_pos;
  int number_of_heavy_objects = 3;
  int counter_of_heavy_for_test_mode = 0;
  eng::Ref<InGameGUI> gui_script;

  void awake() override;
  void start() override;
  void update() override;

  void make_heli();
  void make_humvee();
  void make_tank();
  void invoke_humvees();
  void invoke_tanks();
  void invoke_heli();

  static void describe(eng::TypeBuilder<enemy_spawner>& t);

 private:
  void begin_wave();
  void release_soldier();
  void release_heavy_units();
  void all_waves_released();
  bool test_mode() const;
  // The level's entry of a table; 0 when the table has none.
  int table(const std::vector<int>& t) const;
  void take_list(const char* tag, eng::Ref<class_of_trans>& list, int& length, int* first_index);
  // Creates a vehicle at its kind's next start entry and advances the entry; null when it can't.
  eng::Object* release_vehicle(const std::shared_ptr<const eng::Template>& prefab, const eng::Ref<class_of_trans>& list,
                               int& index, const char* kind);
};

}  // namespace game
