#pragma once
// What the heads-up display reads from, or hands back to, the player's and the spawner's code.
namespace game {

class player_damage_controller;

// The level's rocket allowance as the spawner fixed it.
int level_rocket_allowance();
// Maximum health of the player's health component (100 when it has none).
int player_health_capacity(const player_damage_controller* damage_controller);
// Lets the consumables start another air strike.
void release_air_strike_lock();
// Head shots of this level, as the rifle counted them.
int level_head_shots();

}  // namespace game
