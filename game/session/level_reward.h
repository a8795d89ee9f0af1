#pragma once
// The end-of-level reward, in two steps: the rule (counters in, reward out, nothing else touched)
// and the payment that writes it into the store.
namespace game {

// What the rule needs to know about the level that just ended.
struct level_outcome {
  bool won = false;
  int level_no = 0;          // the level played
  int levels_unlocked = 0;   // stored progress before this level's end
  int soldiers = 0, humvees = 0, helis = 0, tanks = 0;  // kills and vehicles destroyed
  int head_shots = 0;
  int per_soldier = 3;       // coins per soldier, drawn once for the level from 3, 4 or 5
};

struct level_reward {
  int coins = 0;        // paid (0 for a loss)
  int head_shots = 0;   // head shots of the level
  int per_soldier = 0;  // coins per soldier
  bool first_win = false;          // the level was at or beyond the furthest unlocked one
  int levels_unlocked_after = 0;   // stored progress after the payment
  int air_strike_bonus = 0;        // extra air strikes (first win of level 9)
};

// The rule: vehicles pay 5, 10 and 20, each soldier `per_soldier`; a first win doubles that and
// unlocks the next level; head shots pay 5 each after the doubling; a loss pays nothing.
level_reward reward_for(const level_outcome& o);

// Pays the level that just ended from GameManager's counters: draws the coins per soldier, applies
// the rule and writes the result with the frame-rate average ("level_end_total_fps", when a sample
// exists) as one group of writes: "levels_unlocked", "air_strike_count" and "total_coins" on a win,
// "music_volume" on a loss.
level_reward pay_level_reward(bool won, int head_shots);

}  // namespace game
