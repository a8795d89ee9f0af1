#pragma once
// The bot's use of the air strike, and what it counts of the strikes and kill cameras it sees: it
// calls a strike (a tap on AIR) when a vehicle and several soldiers are on the field at once.
#include <optional>

#include "engine/core/core.h"

namespace sniper_autoplay {

class SceneView;

class SupportWeapons {
 public:
  static constexpr int kSoldiersWorthAStrike = 2;
  static constexpr double kRetapSeconds = 5.0;

  // Watches the level for strikes and golden shots starting; call once per frame.
  void observe();
  // A strike is worth calling now: a vehicle and several soldiers on the field, a strike in stock.
  bool strike_worth_calling(const SceneView& view, eng::World& world, double now) const;
  // Where to tap for it (the button shows while the scope is down); nothing when it is hidden.
  std::optional<eng::Vec2> strike_tap(const SceneView& view, double now);

  int strikes_called() const { return strikes_called_; }
  int kill_cameras() const { return kill_cameras_; }

 private:
  bool strike_running_ = false, golden_running_ = false;
  int strikes_called_ = 0, kill_cameras_ = 0;
  double last_tap_ = -100;
};

}  // namespace sniper_autoplay
