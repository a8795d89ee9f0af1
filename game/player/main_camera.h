#pragma once
// The player's main camera (tagged "MainCamera") as other areas use it.
#include <string_view>

#include "engine/core/core.h"

namespace game {

// Plays one camera shake on the main camera, when it carries a shake effect; a shake still
// running is cut short so that this hit gets its own.
void shake_main_camera(eng::World& w);

// Sends an interface sound ("Click", "Next", "Play", "Buy", "Lock", "play_click_sound"...) to the
// main camera, whose interface-sound player plays it; nothing needs to answer.
void play_interface_sound(eng::World& w, std::string_view cue);

}  // namespace game
