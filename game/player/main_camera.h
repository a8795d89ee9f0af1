#pragma once
// The player's main camera (tagged "MainCamera") as other areas use it.
#include "engine/core/core.h"

namespace game {

// Plays one camera shake on the main camera, when it carries a shake effect; a shake still
// running is cut short so that this hit gets its own.
void shake_main_camera(eng::World& w);

}  // namespace game
