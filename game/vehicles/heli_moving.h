#pragma once
// An enemy helicopter that hovers from one random point of its container (the object tagged
// "heli_moving_container" and its descendants) to another, always facing the player, pausing a
// second at each point. With fewer than two points to choose from it hovers where it is.
#include <vector>

#include "engine/core/core.h"

namespace game {

class heli_moving : public eng::Component {
  ENGINE_COMPONENT(heli_moving)
 public:
  static constexpr float kPause = 1.f;
  static constexpr float kNearEnough = 3.3f;
  static constexpr int kDistanceCheckInterval = 5;

  std::vector<eng::Ref<eng::Object>> way_points;  // entry 0 is the container itself
  eng::Ref<eng::Object> player;
  int current_pt = -1;
  eng::Vec3 current_target{0.f};
  bool is_moving = false;
  float speed = 8;
  int frame_counter = 0;
  float damping = 0.9f;

  void get_trans_container();

  void start() override;
  void update() override;
  static void describe(eng::TypeBuilder<heli_moving>& t);

 private:
  eng::Routine next_pt();
};

}  // namespace game
