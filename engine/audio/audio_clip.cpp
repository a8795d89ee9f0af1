#include "engine/audio/audio_clip.h"

#include "engine/core/asset_db.h"

namespace eng {

std::shared_ptr<const AudioClip> AudioClip::load_asset(AssetDb& db, const std::string& id) {
  std::string bytes = db.read_bytes(id);
  try {
    return decode(id, bytes);
  } catch (const LoadError& e) {
    throw LoadError(db.path_of(id).string() + ": " + e.what());
  }
}

std::shared_ptr<const AudioClip> AudioClip::decode(std::string name, std::string_view bytes) {
  return from_pcm(std::move(name), audio::decode_audio(bytes));
}

std::shared_ptr<const AudioClip> AudioClip::from_pcm(std::string name, audio::Pcm pcm) {
  if (pcm.channels != 1 && pcm.channels != 2)
    throw LoadError("sound '" + name + "': " + std::to_string(pcm.channels) + " channels; only mono and stereo");
  if (pcm.sample_rate < audio::kMinSampleRate || pcm.sample_rate > audio::kMaxSampleRate)
    throw LoadError("sound '" + name + "': sample rate " + std::to_string(pcm.sample_rate) + " Hz is out of range");
  if (pcm.samples.empty() || pcm.samples.size() % static_cast<size_t>(pcm.channels) != 0)
    throw LoadError("sound '" + name + "': no samples, or not a whole number of frames");
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::move(pcm)));
}

std::vector<float> AudioClip::to_float() const {
  std::vector<float> out(pcm_.samples.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = pcm_.samples[i] / 32768.f;
  return out;
}

}  // namespace eng
