/*
 * Copies the stored setting chosen by isMusic to the object's audio source and to the shared level
 * in GameManager1.
 */
#include "game/audio/AudioPause.h"

#include "engine/audio/audio_source.h"
#include "engine/platform/prefs_store.h"
#include "game/audio/GameManager1.h"

namespace game {

ENGINE_REGISTER(AudioPause)

void AudioPause::describe(eng::TypeBuilder<AudioPause>& t) { t.field("isMusic", &AudioPause::isMusic); }

void AudioPause::follow() {
  // A setting never stored reads as 0, which means silence.
  float level = eng::prefs().get_float(isMusic ? "music_value" : "sound_value", 0.f);
  if (auto* source = object().get_component<eng::AudioSource>()) source->volume = level;
  (isMusic ? GameManager1::music_volume : GameManager1::sound_volume) = level;
}

}  // namespace game
