#pragma once
// The golden-shot flag lives with the kill camera, in the player's area.
#include "game/player/golden_effect_controller.h"
