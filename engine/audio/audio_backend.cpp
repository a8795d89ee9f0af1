#include "engine/audio/audio_backend.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace eng::audio {

float clamp_pitch(float pitch) {
  if (!std::isfinite(pitch)) return 1.f;
  return std::clamp(pitch, kMinPitch, kMaxPitch);
}

VoiceId AudioBackend::next_voice_id() {
  static std::atomic<VoiceId> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace eng::audio
