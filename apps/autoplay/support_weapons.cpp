/*
 * Counts an air strike or a golden shot once, when its game flag goes from false to true between
 * two observe() calls, and decides from the running strike, the stock and the enemies on the field
 * when to tap for another.
 */
#include "apps/autoplay/support_weapons.h"

#include "apps/autoplay/scene_view.h"
#include "game/names.h"
#include "game/player/golden_effect_controller.h"
#include "game/player/store_item_controller.h"

namespace sniper_autoplay {

void SupportWeapons::observe() {
  const bool strike = game::store_item_controller::can_fire_air;
  if (strike && !strike_running_) ++strikes_called_;
  strike_running_ = strike;
  const bool golden = game::golden_effect_controller::is_golden_bullet;
  if (golden && !golden_running_) ++kill_cameras_;
  golden_running_ = golden;
}

bool SupportWeapons::strike_worth_calling(const SceneView& view, eng::World& world, double now) const {
  // last_tap_ starts at -100, so at time 0 the wait already reads 100 seconds and the first strike
  // is not held back.
  if (strike_running_ || view.air_strikes() <= 0 || now - last_tap_ < kRetapSeconds) return false;
  if (world.find_all_with_tag(game::tags::enemy).empty()) return false;
  return world.find_all_with_tag(game::tags::enemy_soldier).size() >= static_cast<size_t>(kSoldiersWorthAStrike);
}

std::optional<eng::Vec2> SupportWeapons::strike_tap(const SceneView& view, double now) {
  auto at = view.air_strike_button();
  if (at) last_tap_ = now;
  return at;
}

}  // namespace sniper_autoplay
