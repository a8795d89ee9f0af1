#pragma once
// Leaving a level from its end or pause panels. The loading screen (tagged object given as
// `loading_obj`) does the loading when it is there; without one the scene is switched directly.
#include "engine/core/core.h"

namespace game {

// Loads the level scene again with the same level number.
void restart_level(eng::World& w, const eng::Ref<eng::Object>& loading_obj);
// Goes back to "main_menu". Until a build carries the main menu scene, the level scene is
// started again instead, so home and next still leave the finished level.
void leave_to_main_menu(eng::World& w, const eng::Ref<eng::Object>& loading_obj);

}  // namespace game
