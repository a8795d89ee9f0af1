#pragma once
// The end-of-level reward: turns this level's counters into coins and progress in the store.
namespace game {

struct level_reward {
  int coins = 0;        // paid (0 for a loss)
  int head_shots = 0;   // head shots of the level
  int per_soldier = 0;  // coins per soldier, drawn once for the level from 3, 4 or 5
  bool first_win = false;
};

// Reads GameManager's counters and the level's head shots, writes "level_end_total_fps" (when a
// frame-rate sample exists), and on a win "levels_unlocked", "air_strike_count" and
// "total_coins"; on a loss "music_volume".
level_reward compute_level_reward(bool won, int head_shots);

}  // namespace game
