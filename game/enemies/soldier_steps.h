#pragma once
// Walking and turning by hand, for the soldiers that are not moved by a navigation agent.
#include "engine/core/core.h"

namespace game {

// Soldiers stand upright: they turn about the vertical axis only, so a player high up on a tower
// or in a helicopter does not tip them over.
inline void face_flat(eng::Object& o, const eng::Vec3& target) {
  eng::Vec3 d = target - o.position();
  d.y = 0;
  if (eng::length(d) < 1e-5f) return;
  o.set_rotation(eng::look_rotation(eng::normalized(d)));
}

// Moves `o` toward `target` by at most `max_step`, landing exactly on it when close enough.
inline void step_toward(eng::Object& o, const eng::Vec3& target, float max_step) {
  o.set_position(eng::move_towards(o.position(), target, max_step));
}

}  // namespace game
