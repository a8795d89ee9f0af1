#pragma once
// What the start-up scene and the main menu do before a level, until those scenes exist: seed the
// store's first-run values (each only when absent) and choose the level the level scene sets up.
#include <string>

namespace eng {
class World;
}

namespace sniper_app {

// The scene a plain start opens: the level scene when the game's content is there.
std::string first_scene(eng::World& world);

// Seeds the store like the start-up scene and the main menu would, then hands the level scene its
// level: `level` > 0 plays that level, 0 the weapon trial, below 0 the furthest unlocked level.
void prepare_level(int level);

}  // namespace sniper_app
