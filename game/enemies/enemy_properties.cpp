/*
 * Registers both components with the engine; the my_spawn_id op ends up in my_id, which is also
 * exposed as a field, while damage ignores its amount.
 */
#include "game/enemies/enemy_properties.h"

namespace game {

ENGINE_REGISTER(enemy_properties)
ENGINE_REGISTER(test_enemy_script)

void enemy_properties::describe(eng::TypeBuilder<enemy_properties>& t) {
  t.field("my_id", &enemy_properties::my_id);
  t.op("my_spawn_id", &enemy_properties::my_spawn_id);
}

void test_enemy_script::describe(eng::TypeBuilder<test_enemy_script>& t) { t.op("damage", &test_enemy_script::damage); }

void test_enemy_script::damage(int) { eng::log::print("I got damage"); }

}  // namespace game
