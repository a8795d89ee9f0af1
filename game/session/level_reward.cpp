#include "game/session/level_reward.h"

#include "engine/core/random.h"
#include "engine/platform/prefs_store.h"
#include "game/session/GameManager.h"
#include "game/session/HUDFPS.h"

namespace game {

namespace {
constexpr int kCoinsPerHumvee = 5;
constexpr int kCoinsPerHeli = 10;
constexpr int kCoinsPerHeavy = 20;
constexpr int kCoinsPerHeadShot = 5;
// Beating level 9 for the first time pays three extra air strikes.
constexpr int kAirStrikeBonusLevel = 9;
constexpr int kAirStrikeBonus = 3;
}  // namespace

level_reward compute_level_reward(bool won, int head_shots) {
  eng::PrefsStore& p = eng::prefs();
  level_reward r;
  r.head_shots = head_shots;
  r.per_soldier = eng::Random::range(3, 6);
  int coins = GameManager::humvee_destroyed * kCoinsPerHumvee + r.per_soldier * GameManager::soldier_killed +
              GameManager::heli_destroyed * kCoinsPerHeli + GameManager::tank_destroyed * kCoinsPerHeavy;

  // A level ended before the first frame-rate sample keeps the stored figure rather than a NaN.
  float fps = 0;
  if (HUDFPS::average(fps)) p.set_float("level_end_total_fps", fps);

  if (!won) {
    p.set_float("music_volume", 0.2f);
    return r;
  }
  int unlocked = p.get_int("levels_unlocked");
  if (GameManager::level_no >= unlocked) {
    r.first_win = true;
    coins *= 2;
    if (unlocked == kAirStrikeBonusLevel) p.set_int("air_strike_count", p.get_int("air_strike_count") + kAirStrikeBonus);
    p.set_int("levels_unlocked", unlocked + 1);
  }
  coins += head_shots * kCoinsPerHeadShot;  // after the doubling: head shots are never doubled
  p.set_int("total_coins", p.get_int("total_coins") + coins);
  r.coins = coins;
  return r;
}

}  // namespace game
