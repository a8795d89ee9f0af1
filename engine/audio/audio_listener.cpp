/*
 * Forwards the static volume and pause settings to the current world's AudioSystem, which is
 * installed on first use, so even reading a setting can create it.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace eng {

ENGINE_REGISTER(AudioListener)

float AudioListener::volume() { return AudioSystem::of(World::current()).listener_volume(); }
void AudioListener::set_volume(float volume) { AudioSystem::of(World::current()).set_listener_volume(volume); }
bool AudioListener::pause() { return AudioSystem::of(World::current()).listener_paused(); }
void AudioListener::set_pause(bool paused) { AudioSystem::of(World::current()).set_listener_paused(paused); }

}  // namespace eng
