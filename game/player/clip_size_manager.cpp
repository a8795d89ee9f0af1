/*
 * Shows the remaining rounds by switching marks on and off, starting from the clip size held in
 * game_data.
 */
#include "game/player/clip_size_manager.h"

#include "game/session/game_data.h"

namespace game {

ENGINE_REGISTER(clip_size_manager)

void clip_size_manager::describe(eng::TypeBuilder<clip_size_manager>& t) {
  t.field("bullets", &clip_size_manager::bullets);
  t.field("fired_bullet_anim", &clip_size_manager::fired_bullet_anim);
  t.field("last_time_bullets", &clip_size_manager::last_time_bullets);
  t.op("set_bullet_active", &clip_size_manager::set_bullet_active);
}

void clip_size_manager::start() {
  int c = eng::Instance<game_data>()->ist_clip_size;
  // Called before last_time_bullets is set: with its default of 0, the first display does not play
  // the fired-round effect.
  set_bullet_active(c);
  last_time_bullets = c;
}

void clip_size_manager::set_bullet_active(int numbers) {
  if (numbers < last_time_bullets && fired_bullet_anim) {
    // Shown afresh each time, so that its effect plays again for every round fired.
    fired_bullet_anim->set_active(false);
    fired_bullet_anim->set_active(true);
  }
  // With six entries and numbers at 3, marks 1 to 3 are shown and 4 and 5 hidden.
  for (size_t i = 1; i < bullets.size(); ++i) eng::set_active(bullets[i], numbers >= static_cast<int>(i));
}

}  // namespace game
