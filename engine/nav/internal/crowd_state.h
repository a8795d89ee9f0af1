#pragma once
// A crowd agent's target state (DetourCrowd's numbering, also what the browser's module reports) as
// the engine's NavMoveState.
#include <DetourCrowd.h>

#include "engine/nav/nav_crowd.h"

namespace eng {

inline NavMoveState nav_move_state(int target_state) {
  switch (target_state) {
    case DT_CROWDAGENT_TARGET_FAILED: return NavMoveState::failed;
    case DT_CROWDAGENT_TARGET_VALID: return NavMoveState::valid;
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH: return NavMoveState::pending;
    default: return NavMoveState::none;
  }
}

}  // namespace eng
