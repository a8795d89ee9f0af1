#pragma once
// The level layout's description (on the layout object tagged "env"): the enemy start points in
// the order that indexes the per-start-point patrol and attack lists, the fixed enemies, where the
// player starts and a few per-layout settings read by the session, the look and the fog.
#include <memory>
#include <vector>

#include "engine/core/core.h"

namespace game {

class array_start_pos : public eng::Component {
  ENGINE_COMPONENT(array_start_pos)
 public:

  int env_no = 1;
  std::vector<eng::Ref<eng::Object>> array_enemy_pos;
  std::vector<int> level_elements;
  eng::Ref<eng::Object> player_start_pos;
  eng::Vec3 rot_x_limits{-360.f, 360.f, 0.f};
  eng::Vec3 rot_y_limits{-360.f, 360.f, 0.f};
  bool should_not_fog = false;
  bool is_static = false;
  eng::Vec2 speed_of_bird{3.5f, 5.f};
  float speed_of_chasing = 4;
  float total_time = 0;
  // What the spawner's heavy-target entries release on this layout (a tank on land, a boat on
  // water); unset, the spawner's own tank_prefab.
  std::shared_ptr<const eng::Template> heavy_target;

  // Puts the player at the layout's start.
  void awake() override;

  static void describe(eng::TypeBuilder<array_start_pos>& t);
};

}  // namespace game
