#pragma once
// A wait in unscaled seconds of the world's clock: it runs on while the game is paused (ads are
// shown over a paused game), and with a fixed frame time it is as exact as game-time waits.
#include "engine/core/core.h"

namespace game::ads {

inline eng::WaitUntil wait_unscaled(eng::World& w, float seconds) {
  const double until = w.time().unscaled_time + seconds;
  return eng::WaitUntil{[&w, until] { return w.time().unscaled_time >= until; }};
}

}  // namespace game::ads
