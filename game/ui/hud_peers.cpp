/*
 * Passes a few values between the display and the classes that own them, so display code can use
 * plain functions without including the gun, spawner, damage and store headers.
 */
#include "game/ui/hud_peers.h"

#include "game/enemies/enemy_spawner.h"
#include "game/player/Gun.h"
#include "game/player/player_damage_controller.h"
#include "game/player/store_item_controller.h"

namespace game {

namespace {
constexpr int kDefaultPlayerHealth = 100;
}

int level_rocket_allowance() { return enemy_spawner::max_rockets; }

int player_health_capacity(const player_damage_controller* damage_controller) {
  return damage_controller ? damage_controller->health : kDefaultPlayerHealth;
}

void release_air_strike_lock() { store_item_controller::can_fire_air = false; }

int level_head_shots() { return Gun::head_shot_count; }

}  // namespace game
