#pragma once
// Shows the player from which side a hit came: enemy bullets and rockets that pass through the
// player tell it where they were fired from ("hit_from"), and the marker at that edge of the
// screen (left, right, ahead or behind, as seen from the main camera) lights up; each marker
// switches itself off again (its DisableAfterTime).
#include "engine/core/core.h"

namespace game {

class hit_direction_marker : public eng::Component {
  ENGINE_COMPONENT(hit_direction_marker)
 public:
  enum Side { kNone = -1, kLeft, kRight, kAhead, kBehind };

  eng::Ref<eng::Object> left, right, ahead, behind;
  int last_side = kNone;

  void hit_from(const eng::Vec3& origin);
  // The side `origin` lies on for a viewer at `eye` looking along `view`'s axes.
  static Side side_of(const eng::Object& view, const eng::Vec3& origin);

  static void describe(eng::TypeBuilder<hit_direction_marker>& t);
};

}  // namespace game
