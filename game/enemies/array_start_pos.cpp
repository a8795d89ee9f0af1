/*
 * Exposes a layout's settings to the scene as named fields and, on awake, moves the object tagged
 * player to the layout's start point; the other fields are plain data that this code does not act
 * on.
 */
#include "game/enemies/array_start_pos.h"
#include "game/names.h"


namespace game {

ENGINE_REGISTER(array_start_pos)

void array_start_pos::describe(eng::TypeBuilder<array_start_pos>& t) {
  t.field("env_no", &array_start_pos::env_no);
  t.field("array_enemy_pos", &array_start_pos::array_enemy_pos);
  t.field("level_elements", &array_start_pos::level_elements);
  t.field("player_start_pos", &array_start_pos::player_start_pos);
  t.field("rot_x_limits", &array_start_pos::rot_x_limits);
  t.field("rot_y_limits", &array_start_pos::rot_y_limits);
  t.field("should_not_fog", &array_start_pos::should_not_fog);
  t.field("is_static", &array_start_pos::is_static);
  t.field("speed_of_bird", &array_start_pos::speed_of_bird);
  t.field("speed_of_chasing", &array_start_pos::speed_of_chasing);
  t.field("total_time", &array_start_pos::total_time);
  t.field("heavy_target", &array_start_pos::heavy_target);
}

void array_start_pos::awake() {
  // Without a start point the player stays where it is. Only the position is set, not the start
  // point's rotation.
  if (!player_start_pos) return;
  if (eng::Object* p = world().find_with_tag(tags::player)) p->set_position(player_start_pos->position());
}

}  // namespace game
