#pragma once
// The audio module in one include.
//
//   AudioClip      decoded sound asset (WAV PCM 8/16-bit, Ogg Vorbis), load_asset by id
//   AudioSource    component: clip, volume, pitch, loop, play_on_awake, mute;
//                  play / stop / pause / play_one_shot / is_playing / time / clip_length
//   AudioListener  global volume and pause
//   AudioSystem    the world's service: AudioSystem::of(world), set_backend(...)
//   audio::NullAudioBackend  exact timing, no device (default)
//   audio::OpenALBackend     device or loopback; audio::make_device_backend() for apps
//   audio::decode_wav / decode_ogg / decode_audio  pure decoders
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_decode.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_backend.h"
