/*
 * Scales each source from the volume recorded in awake(), so repeated frames do not compound: 0.8
 * at level 0.5 stays 0.4.
 */
#include "game/audio/effects_volume.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "game/audio/GameManager1.h"

namespace game {

ENGINE_REGISTER(effects_volume)

void effects_volume::awake() {
  held_.clear();
  for (eng::AudioSource* s : object().get_components<eng::AudioSource>()) held_.push_back({s, s->volume});
  follow();
}

void effects_volume::follow() {
  // NaN would pass through clamp, so non-finite levels become 0.
  const float level = std::isfinite(GameManager1::sound_volume) ? std::clamp(GameManager1::sound_volume, 0.f, 1.f) : 0.f;
  for (Held& h : held_)
    if (h.source) h.source->volume = h.own_volume * level;
}

}  // namespace game
