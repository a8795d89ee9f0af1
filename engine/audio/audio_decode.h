#pragma once
// Sound file decoders. Each is a pure function of the bytes: no files, no globals, no logging. Bad,
// truncated or unsupported input throws eng::LoadError with a message that says what is wrong; no
// input makes them crash, hang or allocate without bound (they sit behind a fuzz target).
//
//   eng::audio::Pcm pcm = eng::audio::decode_wav(bytes);   // RIFF/WAVE, PCM 8 or 16 bit
//   eng::audio::Pcm pcm = eng::audio::decode_ogg(bytes);   // Ogg Vorbis
//   eng::audio::Pcm pcm = eng::audio::decode_audio(bytes); // picks by the file's signature
//   eng::audio::SoundInfo s = eng::audio::probe_ogg(bytes); // rate, channels, length; no decoding
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"  // eng::LoadError

namespace eng::audio {

// Decoded sound: signed 16-bit samples, channels interleaved (left, right for stereo).
struct Pcm {
  int sample_rate = 0;
  int channels = 0;  // 1 or 2
  std::vector<int16_t> samples;

  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  double seconds() const { return sample_rate > 0 ? static_cast<double>(frames()) / sample_rate : 0.0; }
};

// Limits every decoder enforces, so a small hostile file cannot ask for gigabytes.
inline constexpr int kMinSampleRate = 1000;
inline constexpr int kMaxSampleRate = 192000;
inline constexpr double kMaxSeconds = 15 * 60;

// What a file announces about its sound, read without decoding it.
struct SoundInfo {
  int sample_rate = 0;
  int channels = 0;
  int64_t frames = 0;

  double seconds() const { return sample_rate > 0 ? static_cast<double>(frames) / sample_rate : 0.0; }
};

Pcm decode_wav(std::string_view bytes);
Pcm decode_ogg(std::string_view bytes);
// The cheap half of decode_ogg: the same page checks (every page whole, every checksum right, every
// stream closed), the Vorbis identification header of each stream, and the length from the last
// granule positions (which must follow one another and from the packets before them). Costs a
// checksum pass instead of a decode; the limits above apply. A file it accepts can still hold
// damaged packets, or less audio than its last granule position announces, which only decode_ogg
// finds. A file it refuses may still decode (a stream of another codec beside the sound).
SoundInfo probe_ogg(std::string_view bytes);
// "RIFF" files go to decode_wav, "OggS" files to decode_ogg; anything else is refused.
Pcm decode_audio(std::string_view bytes);

}  // namespace eng::audio
