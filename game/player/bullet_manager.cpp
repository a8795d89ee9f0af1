/*
 * Answers whether a single tagged enemy remains by counting the world afresh at each call.
 */
#include "game/player/bullet_manager.h"

namespace game {

ENGINE_REGISTER(bullet_manager)

void bullet_manager::describe(eng::TypeBuilder<bullet_manager>& t) {
  t.field("enemy_tag", &bullet_manager::enemy_tag);
  t.field("bullet_damage_capacity", &bullet_manager::bullet_damage_capacity);
  t.field("is_sound_on", &bullet_manager::is_sound_on);
  t.op("set_enemy_tag", &bullet_manager::set_enemy_tag);
  t.op("set_bullet_damage_capacity", &bullet_manager::set_bullet_damage_capacity);
}

// No match gives 0 and therefore false, the same answer as for two or more.
bool bullet_manager::should_golden_bullet() const { return world().find_all_with_tag(enemy_tag).size() == 1; }

}  // namespace game
