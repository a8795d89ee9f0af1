#include "game/ui/hud_peers.h"

#include <string>

#include "engine/core/reflection.h"
#include "game/enemies/enemy_spawner.h"
#include "game/player/Gun.h"

// The consumables are built alongside this display; the air-strike lock is released through them
// as soon as they are part of the build.
#if __has_include("game/player/store_item_controller.h")
#include "game/player/store_item_controller.h"
#define HUD_HAS_CONSUMABLES 1
#endif

namespace game {

namespace {
constexpr int kDefaultPlayerHealth = 100;
}

int level_rocket_allowance() { return enemy_spawner::max_rockets; }

int player_health_capacity(const eng::Component* damage_controller) {
  // Read through the component's own description, so any health component that names its
  // maximum "health" serves.
  if (!damage_controller) return kDefaultPlayerHealth;
  const eng::FieldInfo* f = damage_controller->type().find_field("health");
  if (!f) return kDefaultPlayerHealth;
  try {
    return static_cast<int>(std::stof(f->text(*damage_controller)));
  } catch (const std::exception&) {
    return kDefaultPlayerHealth;
  }
}

void release_air_strike_lock() {
#ifdef HUD_HAS_CONSUMABLES
  store_item_controller::can_fire_air = false;
#endif
}

int level_head_shots() { return Gun::head_shot_count; }

}  // namespace game
