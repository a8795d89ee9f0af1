#pragma once
// Scripted waves of ride levels (on the layout tagged "env"): the level's enemies are laid out in
// inactive wave groups that are switched on one after another as the ride goes on; at level start
// the watch towers are placed on consecutive candidate places from a random one. `Spawner` keeps a
// place topped up with enemies over time.
#include <memory>
#include <vector>

#include "engine/core/core.h"

namespace game {

class Wave_manager : public eng::Component {
  ENGINE_COMPONENT(Wave_manager)
 public:
  std::vector<eng::Ref<eng::Object>> wave;
  std::vector<std::shared_ptr<const eng::Template>> tower;
  std::vector<eng::Ref<eng::Object>> tower_pos = std::vector<eng::Ref<eng::Object>>(3);
  int wave_count = 0;
  bool have_wave = true;

  void start() override;
  void show_enemy();
  void enable_next_wave();
  // The towers placed on the first frame, in template order.
  const std::vector<eng::Ref<eng::Object>>& placed_towers() const { return placed_; }

  static void describe(eng::TypeBuilder<Wave_manager>& t);

 private:
  void place_towers();
  bool show_group(size_t index);
  std::vector<eng::Ref<eng::Object>> placed_;
};

class Spawner : public eng::Component {
  ENGINE_COMPONENT(Spawner)
 public:
  std::shared_ptr<const eng::Template> ObjectSpawn;
  eng::Ref<eng::Object> parent;
  float TimeSpawn = 20;
  float ObjectCount = 0;
  int Radiun = 0;
  float timeSpawnTemp = 0;

  void start() override;
  void update() override;

  static void describe(eng::TypeBuilder<Spawner>& t);
};

}  // namespace game
