/*
 * Drives the backend through the frame: voices advance and finished ones are dropped at input, and
 * the sources' fields are applied at the end, so changes made in between reach the voices that
 * same frame. Sources are held as raw pointers, so each must be untracked before it is destroyed.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"

namespace eng {

AudioSystem& AudioSystem::of(World& world) { return world.system_or_default<AudioSystem>(); }

AudioSystem::AudioSystem(std::unique_ptr<audio::AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<audio::NullAudioBackend>()) {}

// Sources are gone before systems (the world destroys objects first), so nothing to tell them.
AudioSystem::~AudioSystem() = default;

void AudioSystem::set_backend(std::unique_ptr<audio::AudioBackend> backend) {
  // Ids from the old backend mean nothing to the new one, so the sources drop them first. The new
  // backend has not seen the listener settings either, which is why both are sent again below.
  for (AudioSource* s : sources_) s->forget_voices();
  backend_ = backend ? std::move(backend) : std::make_unique<audio::NullAudioBackend>();
  backend_->set_listener_gain(listener_volume_);
  backend_->set_listener_paused(listener_paused_);
}

void AudioSystem::set_listener_volume(float volume) {
  listener_volume_ = std::clamp(volume, 0.f, 1.f);
  backend_->set_listener_gain(listener_volume_);
}

void AudioSystem::set_listener_paused(bool paused) {
  listener_paused_ = paused;
  backend_->set_listener_paused(paused);
}

void AudioSystem::on_input(World& world) {
  backend_->advance(world.time().unscaled_delta_time);
  // Has to follow advance, so that voices which ended in this step are dropped in the same frame.
  for (AudioSource* s : sources_) s->drop_finished();
}

void AudioSystem::on_end_of_frame(World&) {
  for (AudioSource* s : sources_) s->apply_fields();
}

void AudioSystem::track(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::untrack(AudioSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

}  // namespace eng
