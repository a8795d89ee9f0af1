#pragma once
// The narrow interface between the audio components and whatever makes the sound. Two backends:
// NullAudioBackend (no device; exact timing, for headless runs and tests) and OpenALBackend (a
// real device, or OpenAL's loopback device for offline mixing).
//
// A voice is one clip sounding once (or looping) with its own gain and pitch. Voices advance in
// real time: the game's time scale never slows them; only pitch does.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng::audio {

using VoiceId = uint64_t;  // 0 is "no voice"

// Pitch is kept in this range: a pitch of 0 would hold a voice forever, and a device backend
// cannot play backwards.
inline constexpr float kMinPitch = 0.05f;
inline constexpr float kMaxPitch = 4.0f;
// Voices sounding at once; more are dropped (with a warning) rather than cutting off others.
inline constexpr int kMaxVoices = 128;

// Where a positioned voice is, seen from the listener, and how it fades with distance. The
// distance model is the inverse distance, clamped: full gain within `reference_distance`, then
// reference / (reference + rolloff * (distance - reference)), no quieter beyond `max_distance`
// (a voice twice as far past the reference sounds at half the gain). `blend` mixes from flat (0)
// to fully positioned (1). Both backends follow it: OpenAL renders it, the null backend reports
// what would be heard (heard_gain, heard_pan).
struct Spatial {
  bool on = false;
  float x = 0, y = 0, z = 0;  // metres in the listener's frame: +x right, +y up, +z ahead
  float blend = 1;
  float reference_distance = 10;
  float max_distance = 1000;
  float rolloff = 1;
};

struct VoiceParams {
  float gain = 1;  // above 1 amplifies; the mix is clipped at the output
  float pitch = 1;
  bool loop = false;
  float pan = 0;   // a flat voice's place: -1 fully left, 0 ahead, +1 fully right
  Spatial spatial;  // a positioned voice's place (when `spatial.on`; `pan` is then ignored)
};

// The distance model's factor for a positioned voice (1 for a flat one), blend included.
float distance_gain(const Spatial& s);
// The gain and the side a voice is heard at, distance model included.
float heard_gain(const VoiceParams& p);
float heard_pan(const VoiceParams& p);

struct VoiceState {
  VoiceId id = 0;
  std::shared_ptr<const AudioClip> clip;
  VoiceParams params;
  bool paused = false;
  double position = 0;  // seconds into the clip
};

float clamp_pitch(float pitch);

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;

  // Starts `clip` from its beginning. Returns 0 when it cannot sound (no clip, every voice busy).
  virtual VoiceId play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) = 0;
  virtual void stop(VoiceId id) = 0;
  virtual void set_params(VoiceId id, const VoiceParams& params) = 0;
  virtual void set_paused(VoiceId id, bool paused) = 0;
  // True while the voice sounds or is paused; false once it ended or was stopped, and for ids this
  // backend never issued.
  virtual bool is_playing(VoiceId id) const = 0;
  // Seconds into the clip (a loop wraps back to 0); 0 once the voice has ended.
  virtual double position(VoiceId id) const = 0;

  virtual void set_listener_gain(float gain) = 0;
  // While the listener is paused no voice advances; voices started meanwhile wait too.
  virtual void set_listener_paused(bool paused) = 0;

  // Called once a frame with the real (unscaled) frame time.
  virtual void advance(double seconds) = 0;

  // Every voice still playing, oldest first (tests and debugging read what is sounding).
  virtual std::vector<VoiceState> voices() const = 0;

 protected:
  // Ids are unique across all backends, so an id kept from a replaced backend never aliases.
  static VoiceId next_voice_id();
};

}  // namespace eng::audio
