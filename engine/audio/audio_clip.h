#pragma once
// A sound, decoded once into memory and shared. Scene fields of type
// std::shared_ptr<const eng::AudioClip> load by asset id ("sounds/shot.wav", "sounds/theme.ogg").
//
//   auto clip = world.assets().load<eng::AudioClip>("sounds/shot.wav");  // throws LoadError
//   float seconds = clip->length();
//
// An Ogg Vorbis clip is only checked when it loads (pages, checksums, header, length: what a level
// needs to know, at a fraction of the cost) and decoded the first time its samples are read, so a
// level does not decode the dozens of voice lines it may never play. Its length is the one the file
// announces, before and after. Should that decode refuse the file, it logs why and the clip keeps no
// samples (it plays as silence); should the file hold less audio than it announced, the clip keeps
// what there is, with a warning. WAV clips cost nothing to decode and decode at once.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_decode.h"

namespace eng {

class AssetDb;

class AudioClip {
 public:
  // Decodes a WAV or Ogg Vorbis asset; a bad file throws LoadError naming the asset and the fault.
  static std::shared_ptr<const AudioClip> load_asset(AssetDb& db, const std::string& id);
  // Decodes bytes already in memory (same checks as load_asset).
  static std::shared_ptr<const AudioClip> decode(std::string name, std::string_view bytes);
  // Wraps samples made in code (tools, tests). Throws LoadError on an empty or malformed sound.
  static std::shared_ptr<const AudioClip> from_pcm(std::string name, audio::Pcm pcm);

  const std::string& name() const { return name_; }
  int sample_rate() const { return format_.sample_rate; }
  int channels() const { return format_.channels; }
  size_t frames() const { return static_cast<size_t>(format_.frames); }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(format_.seconds()); }
  double length_precise() const { return format_.seconds(); }
  // Interleaved signed 16-bit samples: frames() x channels() of them for a sound file that is
  // whole; fewer, or none, for a damaged Ogg file (see above). The first call may decode
  // (thread-safe).
  const std::vector<int16_t>& samples() const;
  // Whether the samples are in memory yet.
  bool decoded() const;
  // One sample scaled to [-1, 1); 0 past the samples there are.
  float sample(size_t frame, int channel) const;
  std::vector<float> to_float() const;

 private:
  AudioClip(std::string name, audio::Pcm pcm);
  AudioClip(std::string name, audio::SoundInfo format, std::string encoded);
  void decode_deferred() const;

  std::string name_;
  audio::SoundInfo format_;
  mutable std::once_flag decode_once_;
  mutable std::atomic<bool> decoded_{false};
  mutable std::string encoded_;  // the Ogg file until its first decode
  mutable audio::Pcm pcm_;
};

}  // namespace eng
