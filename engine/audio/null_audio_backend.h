#pragma once
// A backend with no device that keeps exact playback timing: a voice's position moves by frame
// time times pitch, and a one-time voice ends exactly when its position reaches the clip length.
// Headless runs and every test use it, so "is it still playing" and lengths are testable.
#include <map>

#include "engine/audio/audio_backend.h"

namespace eng::audio {

class NullAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "null"; }
  VoiceId play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
  void stop(VoiceId id) override;
  void set_params(VoiceId id, const VoiceParams& params) override;
  void set_paused(VoiceId id, bool paused) override;
  bool is_playing(VoiceId id) const override;
  double position(VoiceId id) const override;
  void set_listener_gain(float gain) override { listener_gain_ = gain; }
  void set_listener_paused(bool paused) override { listener_paused_ = paused; }
  void advance(double seconds) override;
  std::vector<VoiceState> voices() const override;

  float listener_gain() const { return listener_gain_; }
  bool listener_paused() const { return listener_paused_; }

 private:
  std::map<VoiceId, VoiceState> voices_;  // ids grow, so map order is start order
  float listener_gain_ = 1;
  bool listener_paused_ = false;
};

}  // namespace eng::audio
