/*
 * Turns a voice's parameters into the gain and the side it is heard at, and hands out voice ids.
 * Non-finite positions, distances, pans and pitches are replaced by defaults before they enter the
 * arithmetic.
 */
#include "engine/audio/audio_backend.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace eng::audio {

float clamp_pitch(float pitch) {
  if (!std::isfinite(pitch)) return 1.f;
  return std::clamp(pitch, kMinPitch, kMaxPitch);
}

namespace {
float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
float distance_of(const Spatial& s) {
  return std::sqrt(finite_or(s.x, 0) * finite_or(s.x, 0) + finite_or(s.y, 0) * finite_or(s.y, 0) +
                   finite_or(s.z, 0) * finite_or(s.z, 0));
}
float blend_of(const Spatial& s) { return std::clamp(finite_or(s.blend, 0), 0.f, 1.f); }
}  // namespace

float distance_gain(const Spatial& s) {
  if (!s.on) return 1;
  const float ref = std::max(finite_or(s.reference_distance, 10), 1e-3f);
  // Raised to at least ref, so the clamp below gets an ordered range. With ref 10, rolloff 1 and
  // distance 20, g is 10 / 20 = 0.5, and a blend of 0.5 returns 0.75.
  const float far = std::max(finite_or(s.max_distance, ref), ref);
  const float rolloff = std::max(finite_or(s.rolloff, 1), 0.f);
  const float d = std::clamp(distance_of(s), ref, far);
  const float g = ref / (ref + rolloff * (d - ref));
  const float blend = blend_of(s);
  return (1 - blend) + blend * g;
}

float heard_gain(const VoiceParams& p) { return (p.gain < 0 ? 0.f : p.gain) * distance_gain(p.spatial); }

float heard_pan(const VoiceParams& p) {
  if (!p.spatial.on) return std::isfinite(p.pan) ? std::clamp(p.pan, -1.f, 1.f) : 0.f;
  const float d = distance_of(p.spatial);
  // A sound on top of the listener has no side, and d may be 0 here.
  if (d < 1e-4f) return 0;
  return blend_of(p.spatial) * std::clamp(finite_or(p.spatial.x, 0) / d, -1.f, 1.f);
}

VoiceId AudioBackend::next_voice_id() {
  // Starts at 1 because 0 means no voice; relaxed order is enough since only uniqueness matters.
  static std::atomic<VoiceId> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace eng::audio
