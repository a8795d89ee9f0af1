#include "game/session/level_reward.h"

#include "engine/core/random.h"
#include "engine/core/saturating.h"
#include "engine/platform/prefs_store.h"
#include "game/names.h"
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
// The music setting a lost level leaves behind.
constexpr float kMusicVolumeAfterLoss = 0.2f;
}  // namespace

level_reward reward_for(const level_outcome& o) {
  level_reward r;
  r.head_shots = o.head_shots;
  r.per_soldier = o.per_soldier;
  r.levels_unlocked_after = o.levels_unlocked;
  if (!o.won) return r;
  // Every step saturates: no count, however large, can turn the pay negative.
  using eng::saturating_add, eng::saturating_mul;
  int coins = saturating_add(
      saturating_add(saturating_mul(o.humvees, kCoinsPerHumvee), saturating_mul(o.per_soldier, o.soldiers)),
      saturating_add(saturating_mul(o.helis, kCoinsPerHeli), saturating_mul(o.tanks, kCoinsPerHeavy)));
  if (o.level_no >= o.levels_unlocked) {
    r.first_win = true;
    coins = saturating_mul(coins, 2);
    if (o.levels_unlocked == kAirStrikeBonusLevel) r.air_strike_bonus = kAirStrikeBonus;
    r.levels_unlocked_after = saturating_add(o.levels_unlocked, 1);
  }
  // Head shots are never doubled.
  r.coins = saturating_add(coins, saturating_mul(o.head_shots, kCoinsPerHeadShot));
  return r;
}

level_reward pay_level_reward(bool won, int head_shots) {
  eng::PrefsStore& p = eng::prefs();
  level_outcome o;
  o.won = won;
  o.level_no = GameManager::level_no;
  o.levels_unlocked = p.get_int(keys::levels_unlocked);
  o.soldiers = GameManager::soldier_killed;
  o.humvees = GameManager::humvee_destroyed;
  o.helis = GameManager::heli_destroyed;
  o.tanks = GameManager::tank_destroyed;
  o.head_shots = head_shots;
  o.per_soldier = eng::Random::range(3, 6);
  const level_reward r = reward_for(o);

  p.write_group([&] {
    // A level ended before the first frame-rate sample keeps the stored figure rather than a NaN.
    float fps = 0;
    if (HUDFPS::average(fps)) p.set_float(keys::level_end_total_fps, fps);
    if (!won) {
      p.set_float(keys::music_volume, kMusicVolumeAfterLoss);
      return;
    }
    if (r.air_strike_bonus)
      p.set_int(keys::air_strike_count, eng::saturating_add(p.get_int(keys::air_strike_count), r.air_strike_bonus));
    if (r.first_win) p.set_int(keys::levels_unlocked, r.levels_unlocked_after);
    p.set_int(keys::total_coins, eng::saturating_add(p.get_int(keys::total_coins), r.coins));
  });
  return r;
}

}  // namespace game
