#pragma once
// The bot on the whole road: from the start-up scene it waits for the main menu, taps through level
// selection to the furthest unlocked level, spends coins in the weapon store, plays the level with
// the level bot, taps next on the end panel (after a loss: home and through the stores again when
// there are coins to spend, else restart), and so on until N levels are won; a level lost three
// times in a row ends the run ("stuck on level L after 3 attempts"). All through touches; it reads
// the screen (what is shown, the labels, the store's balances) to decide.
//
// Store policy, in this order on every visit of the weapon store:
//   1. keep two medical kits and one air strike: with fewer, open the shop and buy the first pack
//      of that kind if affordable;
//   2. buy the next rifle (equipped number + 1) once its price plus 100 coins per upgrade step the
//      equipped one has gained is at hand, and so equip it;
//   3. upgrade the equipped rifle, cheapest step first (damage, stability, clip size on a tie),
//      keeping a pack of kits' price back; but while the next rifle costs less than the rest of the
//      equipped one's upgrades would, save for it instead.
//
// Output: one JSON line per level run (the level bot's summary plus "campaign_level", "attempt", and
// what the player carried in: "coins_spent" so far, "weapon", "upgrades"), and the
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
