#pragma once
// The bot on the whole road: from the start-up scene it waits for the main menu, taps through level
// selection to the furthest unlocked level, spends coins in the weapon store, plays the level with
// the level bot, taps next (or restart after a loss) on the end panel, and so on for N levels. All
// through touches; it reads the screen (what is shown, the labels, the store's balances) to decide.
//
// Store policy, in this order on every visit of the weapon store:
//   1. keep two medical kits: with fewer, open the shop and buy the smallest pack if affordable;
//   2. buy the next rifle (equipped number + 1) as soon as its price is affordable, and equip it;
//   3. upgrade the equipped rifle, cheapest bar first, while the coins last; while a next rifle is
//      still to be bought, only up to level 3, so that the savings for it keep growing.
//
// Output: one JSON line per level played (the level bot's summary plus "campaign_level"), and the
// run's last line carries the totals (see result()).
#include <memory>

#include <nlohmann/json.hpp>

namespace eng {
class World;
}

namespace sniper_autoplay {

class Campaign {
 public:
  Campaign(eng::World& world, int levels);
  ~Campaign();
  Campaign(const Campaign&) = delete;
  Campaign& operator=(const Campaign&) = delete;

  void before_frame();
  bool finished() const;
  // "levels_played", "won", "lost", "coins_paid", "coins_spent", "coins" (the store's balance at the
  // end), "levels_unlocked", "equipped_weapon", "weapons_unlocked", "upgrades" ({clipsize, damage,
  // stability} of the equipped weapon), "outcome" ("done", or "stuck" when a screen never moved on).
  nlohmann::json result() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sniper_autoplay
