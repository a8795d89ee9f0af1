#pragma once
// A sound, decoded once into memory and shared. Scene fields of type
// std::shared_ptr<const eng::AudioClip> load by asset id ("sounds/shot.wav", "sounds/theme.ogg").
//
//   auto clip = world.assets().load<eng::AudioClip>("sounds/shot.wav");  // throws LoadError
//   float seconds = clip->length();
#include <cstdint>
#include <memory>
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
  int sample_rate() const { return pcm_.sample_rate; }
  int channels() const { return pcm_.channels; }
  size_t frames() const { return pcm_.frames(); }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(pcm_.seconds()); }
  double length_precise() const { return pcm_.seconds(); }
  // Interleaved signed 16-bit samples.
  const std::vector<int16_t>& samples() const { return pcm_.samples; }
  // One sample scaled to [-1, 1).
  float sample(size_t frame, int channel) const {
    return pcm_.samples[frame * static_cast<size_t>(pcm_.channels) + static_cast<size_t>(channel)] / 32768.f;
  }
  std::vector<float> to_float() const;

 private:
  AudioClip(std::string name, audio::Pcm pcm) : name_(std::move(name)), pcm_(std::move(pcm)) {}
  std::string name_;
  audio::Pcm pcm_;
};

}  // namespace eng
