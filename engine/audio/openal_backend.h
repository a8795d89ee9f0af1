#pragma once
// The device backend, on OpenAL Soft: one OpenAL source per voice (pooled), one OpenAL buffer per
// clip (made on first play, freed once the clip is gone). Everything runs on the main thread.
//
//   eng::AudioSystem::of(world).set_backend(eng::audio::make_device_backend());
//
// A loopback backend mixes only when asked and hands back the mixed samples, so a test can check
// what a player would hear without a sound card.
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace eng::audio {

class OpenALBackend : public AudioBackend {
 public:
  // The default output device; null (and `why` says what failed) when none opens.
  static std::unique_ptr<OpenALBackend> open_device(std::string* why = nullptr);
  // A device that plays into memory: `channels` (1 or 2) of 32-bit float at `sample_rate`.
  static std::unique_ptr<OpenALBackend> open_loopback(int sample_rate, int channels, std::string* why = nullptr);
  ~OpenALBackend() override;

  // Loopback only: mixes the next `frames` frames into `out` (frames * channels floats).
  void render(float* out, int frames);
  bool is_loopback() const;

  const char* name() const override { return "openal"; }
  VoiceId play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
  void stop(VoiceId id) override;
  void set_params(VoiceId id, const VoiceParams& params) override;
  void set_paused(VoiceId id, bool paused) override;
  bool is_playing(VoiceId id) const override;
  double position(VoiceId id) const override;
  void set_listener_gain(float gain) override;
  void set_listener_paused(bool paused) override;
  void advance(double seconds) override;
  std::vector<VoiceState> voices() const override;

  struct Impl;

 private:
  explicit OpenALBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// What an application installs: OpenAL on the default device, or the null backend (with a logged
// warning saying why) when no device opens, so a machine without sound still runs the game.
std::unique_ptr<AudioBackend> make_device_backend();

}  // namespace eng::audio
