/*
 * Turns a component's fields into backend voices: one for its own clip and a list for one-shots.
 * Playing computes parameters from the fields and keeps the id the backend returns; stopping,
 * pausing and queries then go through those ids. AudioSystem calls back each frame, first to drop
 * the ids of finished voices and later to send freshly computed parameters. Ids belong to one
 * backend, so they are forgotten when it is replaced.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng {

ENGINE_REGISTER(AudioSource)

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("pitch", &AudioSource::pitch);
  t.field("loop", &AudioSource::loop);
  t.field("play_on_awake", &AudioSource::play_on_awake);
  t.field("mute", &AudioSource::mute);
  t.field("spatial_blend", &AudioSource::spatial_blend);
  t.field("min_distance", &AudioSource::min_distance);
  t.field("max_distance", &AudioSource::max_distance);
  t.op("play", &AudioSource::play);
  t.op("stop", &AudioSource::stop);
  t.op("pause", &AudioSource::pause);
  t.op("unpause", &AudioSource::unpause);
}

// Looks the system up without installing one, unlike AudioSystem::of, so queries and teardown get
// null in a world that has no audio.
audio::AudioBackend* AudioSource::backend() const {
  AudioSystem* s = world().system<AudioSystem>();
  return s ? &s->backend() : nullptr;
}

audio::VoiceParams AudioSource::params(float scale, bool looping) const {
  audio::VoiceParams p;
  // Volume is clamped before scaling, so only the scale can amplify: volume 3 with scale 2 gives a
  // gain of 2, not 6. A non-finite volume, or a scale that is not finite and positive, gives
  // silence.
  float v = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
  float s = std::isfinite(scale) && scale > 0 ? scale : 0.f;
  p.gain = mute ? 0.f : v * s;
  p.pitch = audio::clamp_pitch(pitch);
  p.loop = looping;
  place(p);
  return p;
}

void AudioSource::place(audio::VoiceParams& p) const {
  const float blend = std::isfinite(spatial_blend) ? std::clamp(spatial_blend, 0.f, 1.f) : 0.f;
  if (blend <= 0) return;
  // The listener is the main camera: where the sound is, seen from it.
  const Object* ear = world().find_with_tag("MainCamera");
  // Without a main camera the voice stays flat and does not fade, since spatial.on keeps its
  // default of false.
  if (!ear) return;
  const Vec3 local = ear->inverse_transform_direction(object().position() - ear->position());
  p.spatial.on = true;
  p.spatial.x = local.x;
  p.spatial.y = local.y;
  p.spatial.z = local.z;
  p.spatial.blend = blend;
  p.spatial.reference_distance = min_distance;
  p.spatial.max_distance = max_distance;
}

void AudioSource::play() {
  if (!is_active_and_enabled()) {
    log::warn("AudioSource on '" + object().path() + "' is disabled or inactive; it cannot play");
    return;
  }
  if (!clip) {
    log::warn("AudioSource on '" + object().path() + "' has no clip to play");
    return;
  }
  audio::AudioBackend& b = AudioSystem::of(world()).backend();
  // voice_ is overwritten next, so the old voice has to be stopped now or it would sound on with
  // nothing left to control it. If the backend refuses the clip it returns 0, and the source then
  // has no voice.
  if (voice_) b.stop(voice_);
  voice_ = b.play(clip, params(1.f, loop));
}

void AudioSource::stop() {
  audio::AudioBackend* b = backend();
  if (b) {
    if (voice_) b->stop(voice_);
    for (const OneShot& o : one_shots_) b->stop(o.id);
  }
  voice_ = 0;
  one_shots_.clear();
}

void AudioSource::pause() {
  if (audio::AudioBackend* b = backend()) {
    if (voice_) b->set_paused(voice_, true);
    for (const OneShot& o : one_shots_) b->set_paused(o.id, true);
  }
}

void AudioSource::unpause() {
  if (audio::AudioBackend* b = backend()) {
    if (voice_) b->set_paused(voice_, false);
    for (const OneShot& o : one_shots_) b->set_paused(o.id, false);
  }
}

void AudioSource::play_one_shot(const std::shared_ptr<const AudioClip>& one_shot, float volume_scale) {
  if (!is_active_and_enabled()) {
    log::warn("AudioSource on '" + object().path() + "' is disabled or inactive; it cannot play");
    return;
  }
  if (!one_shot) {
    log::warn("AudioSource on '" + object().path() + "': play_one_shot was given no clip");
    return;
  }
  audio::VoiceId id = AudioSystem::of(world()).backend().play(one_shot, params(volume_scale, false));
  // The scale is kept because apply_fields recomputes the gain from the current volume each frame
  // and would otherwise lose it.
  if (id) one_shots_.push_back({id, volume_scale});
}

bool AudioSource::clip_playing() const {
  audio::AudioBackend* b = backend();
  return b && voice_ && b->is_playing(voice_);
}

int AudioSource::one_shots_playing() const {
  audio::AudioBackend* b = backend();
  if (!b) return 0;
  return static_cast<int>(
      std::count_if(one_shots_.begin(), one_shots_.end(), [b](const OneShot& o) { return b->is_playing(o.id); }));
}

bool AudioSource::is_playing() const { return clip_playing() || one_shots_playing() > 0; }

float AudioSource::time() const {
  audio::AudioBackend* b = backend();
  return b && voice_ ? static_cast<float>(b->position(voice_)) : 0.f;
}

float AudioSource::clip_length() const { return clip ? clip->length() : 0.f; }

void AudioSource::on_enable() {
  join_system<AudioSystem>(*this);
  if (play_on_awake && clip) play();
}

void AudioSource::on_disable() {
  stop();
  leave_system<AudioSystem>(*this);
}

// Running this after on_disable is harmless: the first stop() cleared the ids, so the second has
// none to send.
void AudioSource::on_destroy() {
  stop();
  leave_system<AudioSystem>(*this);
}

// Paused voices still count as playing, so they keep their ids and can be resumed.
void AudioSource::drop_finished() {
  audio::AudioBackend* b = backend();
  if (!b) return;
  if (voice_ && !b->is_playing(voice_)) voice_ = 0;
  one_shots_.erase(std::remove_if(one_shots_.begin(), one_shots_.end(),
                                  [b](const OneShot& o) { return !b->is_playing(o.id); }),
                   one_shots_.end());
}

void AudioSource::apply_fields() {
  audio::AudioBackend* b = backend();
  if (!b) return;
  if (voice_) b->set_params(voice_, params(1.f, loop));
  // One-shots get loop false whatever the field says; otherwise setting loop would keep them
  // sounding without end.
  for (const OneShot& o : one_shots_) b->set_params(o.id, params(o.scale, false));
}

void AudioSource::forget_voices() {
  voice_ = 0;
  one_shots_.clear();
}

}  // namespace eng
