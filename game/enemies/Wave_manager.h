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
  // While a group is still hidden the level's waves are not all released, whatever the spawner's
  // table says: a ride level is not won between two groups.
  void update() override;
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

// A scene event on a wave group: once the group is shown and none of its enemies is left, it tells
// the level's wave release (enable_next_wave): the next group comes with its cue and speed-up, or,
// after the last group, every wave is marked released.
class wave_group_cleared : public eng::Component {
  ENGINE_COMPONENT(wave_group_cleared)
 public:
  static constexpr int kCheckInterval = 10;
  void start() override;
  void update() override;
  // The group's members, released into the level when it was shown.
  void take_members(std::vector<eng::Ref<eng::Object>> members);
  bool fired() const { return fired_; }
  static void describe(eng::TypeBuilder<wave_group_cleared>&) {}

 private:
  int counter_ = 0;
  bool fired_ = false;
  bool have_members_ = false;
  std::vector<eng::Ref<eng::Object>> members_;
};

// Shows a wave group: its members leave the group and stand in the level as objects of their own
// (shots and blasts find a soldier by its own root), and the group's cleared event learns them.
void show_wave_group(eng::Object& group);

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
