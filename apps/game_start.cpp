#include "apps/game_start.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/platform/prefs_store.h"
#include "game/session/GameManager.h"
#include "game/session/first_run.h"
#include "game/names.h"

namespace sniper_app {

std::string first_scene(eng::World& world, int level) {
  // A level named on the command line opens the level scene directly (a shortcut for tests and
  // the bot); otherwise the game starts where a player's does, at the start-up scene.
  if (level >= 0 && world.assets().exists("scenes/assult_scene")) return "assult_scene";
  if (world.assets().exists("scenes/start_up")) return "start_up";
  return world.assets().exists("scenes/assult_scene") ? "assult_scene" : "engine_showcase";
}

void prepare_level(int level) {
  // The start-up scene's seeding comes first, then the main menu's: the order the game's real road
  // takes on a first start.
  game::first_run::seed_startup_values();
  game::first_run::seed_main_menu_values();
  if (level == 0) {
    // The weapon store names the weapon to try before it opens the trial; without the store, the
    // equipped weapon is the one tried.
    eng::PrefsStore& p = eng::prefs();
    if (p.get_int(game::keys::test_weapon_no) < 1) p.set_int(game::keys::test_weapon_no, std::max(1, p.get_int(game::keys::weapon_sel_1, 1)));
    game::GameManager::game_mode = 0;
    game::GameManager::level_no = 0;
    return;
  }
  game::GameManager::game_mode = 1;
  game::GameManager::level_no = level > 0 ? level : std::max(1, eng::prefs().get_int(game::keys::levels_unlocked, 1));
}

}  // namespace sniper_app
