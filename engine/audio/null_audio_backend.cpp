/*
 * Keeps the sounding voices as records in a map and moves them only when advance() is given
 * elapsed seconds. play() adds a record under a fresh id, and stop() or reaching the end in
 * advance() erases it, so a voice is playing exactly while its id is in the map. Calls with an
 * unknown or finished id do nothing, and position() gives 0 for one.
 */
#include "engine/audio/null_audio_backend.h"

#include <cmath>

#include "engine/core/log.h"

namespace eng::audio {
namespace {
// Frame times are floats that do not add up exactly (50 frames of 0.02 s fall a hair short of 1 s);
// a voice within a microsecond of its end has ended. That is well below one sample at any rate.
constexpr double kEndSlack = 1e-6;
}  // namespace

VoiceId NullAudioBackend::play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
  if (!clip) return 0;
  if (static_cast<int>(voices_.size()) >= kMaxVoices) {
    log::warn("audio: " + std::to_string(kMaxVoices) + " voices already sounding; '" + clip->name() + "' dropped");
    return 0;
  }
  VoiceState v;
  VoiceId id = next_voice_id();
  v.id = id;
  v.clip = std::move(clip);
  v.params = params;
  v.params.pitch = clamp_pitch(params.pitch);
  voices_.emplace(id, std::move(v));
  return id;
}

void NullAudioBackend::stop(VoiceId id) { voices_.erase(id); }

void NullAudioBackend::set_params(VoiceId id, const VoiceParams& params) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  it->second.params = params;
  it->second.params.pitch = clamp_pitch(params.pitch);
}

void NullAudioBackend::set_paused(VoiceId id, bool paused) {
  auto it = voices_.find(id);
  if (it != voices_.end()) it->second.paused = paused;
}

bool NullAudioBackend::is_playing(VoiceId id) const { return voices_.count(id) != 0; }

double NullAudioBackend::position(VoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? 0.0 : it->second.position;
}

void NullAudioBackend::advance(double seconds) {
  // Written as a negation so that NaN is turned away too; seconds <= 0 would let it through.
  if (listener_paused_ || !(seconds > 0)) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    VoiceState& v = it->second;
    if (!v.paused) {
      double length = v.clip->length_precise();
      v.position += seconds * v.params.pitch;
      if (v.position >= length - kEndSlack) {
        if (!v.params.loop) {
          // erase() already returns the next voice, so the ++it below must be skipped.
          it = voices_.erase(it);
          continue;
        }
        // With length 2 and pitch 1.5, a step of 1 s from 1.0 reaches 2.5 and wraps to 0.5. A
        // position a hair short of the end passes through fmod unchanged, so the next line sets it
        // to 0.
        v.position = std::fmod(v.position, length);
        if (v.position >= length - kEndSlack) v.position = 0;
      }
    }
    ++it;
  }
}

std::vector<VoiceState> NullAudioBackend::voices() const {
  std::vector<VoiceState> out;
  out.reserve(voices_.size());
  for (const auto& [id, v] : voices_) out.push_back(v);
  return out;
}

}  // namespace eng::audio
