#include "engine/audio/audio_clip.h"

#include "engine/core/asset_db.h"
#include "engine/core/log.h"

namespace eng {

namespace {
void check_format(const std::string& name, int channels, int sample_rate, size_t frames) {
  if (channels != 1 && channels != 2)
    throw LoadError("sound '" + name + "': " + std::to_string(channels) + " channels; only mono and stereo");
  if (sample_rate < audio::kMinSampleRate || sample_rate > audio::kMaxSampleRate)
    throw LoadError("sound '" + name + "': sample rate " + std::to_string(sample_rate) + " Hz is out of range");
  if (frames == 0) throw LoadError("sound '" + name + "': no samples, or not a whole number of frames");
}
}  // namespace

AudioClip::AudioClip(std::string name, audio::Pcm pcm) : name_(std::move(name)), pcm_(std::move(pcm)) {
  format_ = {pcm_.sample_rate, pcm_.channels, static_cast<int64_t>(pcm_.frames())};
  std::call_once(decode_once_, [] {});
  decoded_ = true;
}

AudioClip::AudioClip(std::string name, audio::SoundInfo format, std::string encoded)
    : name_(std::move(name)), format_(format), encoded_(std::move(encoded)) {}

std::shared_ptr<const AudioClip> AudioClip::load_asset(AssetDb& db, const std::string& id) {
  std::string bytes = db.read_bytes(id);
  try {
    return decode(id, bytes);
  } catch (const LoadError& e) {
    throw LoadError(db.path_of(id).string() + ": " + e.what());
  }
}

std::shared_ptr<const AudioClip> AudioClip::decode(std::string name, std::string_view bytes) {
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") {
    audio::SoundInfo f;
    try {
      f = audio::probe_ogg(bytes);
    } catch (const LoadError&) {
      // Whatever the quick check does not follow (a stream of another codec beside the sound, a
      // damaged page...) goes to the full decoder, which accepts it or says exactly what is wrong.
      return from_pcm(std::move(name), audio::decode_ogg(bytes));
    }
    check_format(name, f.channels, f.sample_rate, static_cast<size_t>(f.frames));
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), f, std::string(bytes)));
  }
  return from_pcm(std::move(name), audio::decode_audio(bytes));
}

std::shared_ptr<const AudioClip> AudioClip::from_pcm(std::string name, audio::Pcm pcm) {
  check_format(name, pcm.channels, pcm.sample_rate, pcm.samples.size());
  if (pcm.samples.size() % static_cast<size_t>(pcm.channels) != 0)
    throw LoadError("sound '" + name + "': no samples, or not a whole number of frames");
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::move(pcm)));
}

void AudioClip::decode_deferred() const {
  std::call_once(decode_once_, [this] {
    std::string bytes = std::move(encoded_);
    encoded_.clear();
    encoded_.shrink_to_fit();
    try {
      audio::Pcm pcm = audio::decode_ogg(bytes);
      // The quick check already held every stream to these; the decoder reads them again.
      if (pcm.channels != format_.channels || pcm.sample_rate != format_.sample_rate)
        throw LoadError("the decoded sound has another channel count or sample rate than its header");
      // A last granule position past the audio: the decoder delivers what is there, as it would
      // have at load. The clip keeps the length it announced, so timing does not change later.
      if (static_cast<int64_t>(pcm.frames()) != format_.frames)
        log::warn("sound '" + name_ + "' announces " + std::to_string(format_.frames) + " frames and holds " +
                  std::to_string(pcm.frames()));
      pcm_ = std::move(pcm);
    } catch (const LoadError& e) {
      log::error("sound '" + name_ + "' cannot be played: " + e.what());
    }
    decoded_ = true;
  });
}

const std::vector<int16_t>& AudioClip::samples() const {
  decode_deferred();
  return pcm_.samples;
}

bool AudioClip::decoded() const { return decoded_; }

float AudioClip::sample(size_t frame, int channel) const {
  const auto& s = samples();
  size_t i = frame * static_cast<size_t>(format_.channels) + static_cast<size_t>(channel);
  return i < s.size() ? s[i] / 32768.f : 0.f;
}

std::vector<float> AudioClip::to_float() const {
  const auto& s = samples();
  std::vector<float> out(s.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = s[i] / 32768.f;
  return out;
}

}  // namespace eng
