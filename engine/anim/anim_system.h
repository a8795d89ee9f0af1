#pragma once
// AnimSystem: advances every enabled Animator and ClipAnimation of a world at frame step 6 (see
// world.h) by the scaled frame time, then writes their poses. Animators go first, then clip
// players, each in the order they were enabled. Players register themselves when enabled; nobody
// needs to install the system by hand.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"

namespace eng {

class Animator;
class ClipAnimation;

class AnimSystem final : public System {
 public:
  // The world's system, installed on first use.
  static AnimSystem& of(World& w);

  void on_advance(World& w, float dt) override;
  // One animation step for every registered player (what on_advance does).
  void advance(float dt);

  void add(Animator& a);
  void remove(Animator& a);
  void add(ClipAnimation& c);
  void remove(ClipAnimation& c);
  size_t animator_count() const { return animators_.size(); }
  size_t clip_player_count() const { return clip_players_.size(); }

 private:
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<ClipAnimation>> clip_players_;
};

}  // namespace eng
