#pragma once
// How a run starts: at the start-up scene (which seeds the store and leads through the menus), or,
// when a level is named on the command line, straight in the level scene. That shortcut does what
// the start-up scene and the main menu would have done first: seed the store's first-run values
// (each only when absent) and hand the level scene its level.
#include <string>

namespace eng {
class World;
}

namespace sniper_app {

// The scene a start opens: the level scene when `level` >= 0, else the start-up scene.
std::string first_scene(eng::World& world, int level);

// Seeds the store like the start-up scene and the main menu would, then hands the level scene its
// level: `level` > 0 plays that level, 0 the weapon trial, below 0 the furthest unlocked level.
void prepare_level(int level);

}  // namespace sniper_app
