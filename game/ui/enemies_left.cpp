/*
 * Refreshes the count of enemies left during a level and decides on the success panel whether a
 * mission has just been completed. The counter polls on a timer: it counts tagged objects, asks
 * the spawner for its wave numbers and hands both to a static function that builds the text. The
 * mission note works once per enable from class-wide session values, so those must still describe
 * the level just won.
 */
#include "game/ui/enemies_left.h"

#include "game/enemies/enemy_spawner.h"
#include "game/menu/Language_Changer_Manager.h"
#include "game/menu/level_selection.h"
#include "game/menu/main_menu_1.h"
#include "game/names.h"
#include "game/session/GameManager.h"

namespace game {

ENGINE_REGISTER(enemies_left)
ENGINE_REGISTER(mission_complete_note)

void enemies_left::describe(eng::TypeBuilder<enemies_left>& t) {
  t.field("text", &enemies_left::text);
  t.field("refresh_every", &enemies_left::refresh_every);
  t.op("refresh", &enemies_left::refresh);
}

// A negative count is shown as 0. The wave part needs a wave from 1 to `waves`: (4, 2, 5) includes
// wave 2 of 5, while (4, 6, 5) gives the count alone.
std::string enemies_left::label(int standing, int wave, int waves) {
  std::string s = translated(terms::enemies_left, {{"{n}", standing < 0 ? 0 : standing}});
  if (waves > 0 && wave >= 1 && wave <= waves) s += "  " + translated(terms::wave_of, {{"{w}", wave}, {"{n}", waves}});
  return s;
}

void enemies_left::update() {
  if (eng::Time::time() < next_at_) return;
  // The next count is timed from now, not from the missed due time, so a long frame is not
  // followed by a burst of refreshes.
  next_at_ = eng::Time::time() + refresh_every;
  refresh();
}

void enemies_left::refresh() {
  eng::ui::Text* label_text = text ? text.get() : object().get_component<eng::ui::Text>();
  if (!label_text) return;
  const int standing = static_cast<int>(world().find_all_with_tag(tags::enemy_soldier).size() +
                                        world().find_all_with_tag(tags::enemy).size());
  int wave = 0, waves = 0;
  if (eng::Object* o = world().find_with_tag(tags::enemy_spawner))
    if (auto* spawner = o->get_component<enemy_spawner>()) {
      waves = spawner->max_waves;
      // The wave being fought is the last one released; before the first, the first.
      wave = spawner->current_wave < 1 ? 1 : spawner->current_wave;
      // Once the last wave is out and the field is empty, zeroing `waves` makes label() drop the
      // wave part.
      if (spawner->current_wave >= waves && standing == 0) waves = 0;
    }
  label_text->text = label(standing, wave, waves);
}

void mission_complete_note::describe(eng::TypeBuilder<mission_complete_note>& t) {
  t.field("note", &mission_complete_note::note);
  t.field("text", &mission_complete_note::text);
}

// The size is tested before the remainder is taken, which keeps a zero size from dividing. With
// five levels to a mission, levels 5 and 10 complete one and level 7 does not.
bool mission_complete_note::completes_mission(int level, int game_mode, int mission_size) {
  return game_mode == 1 && mission_size > 0 && level > 0 && level % mission_size == 0;
}

void mission_complete_note::on_enable() {
  const int size = mission_sel_locking::levels_in_mission;
  const bool done = completes_mission(GameManager::level_no, GameManager::game_mode, size);
  if (note) note->set_active(done);
  // mission_no counts from 0, so the first mission is shown as 1.
  if (done && text)
    text->text = translated(terms::mission_complete, {{"{m}", main_menu_1::mission_no + 1}, {"{n}", size}});
}

}  // namespace game
