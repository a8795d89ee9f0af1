// Sound files: the WAV and Ogg Vorbis decoders, and the front door that picks between them.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_decode.h"
#include "engine/core/asset_db.h"
#include "tests/fuzz/feed.h"

namespace fuzz {
namespace {

namespace audio = eng::audio;

// What every decoder promises of a sound it returns.
void check_pcm(const audio::Pcm& pcm) {
  require(pcm.channels == 1 || pcm.channels == 2, "decoded " + std::to_string(pcm.channels) + " channels");
  require(pcm.sample_rate >= audio::kMinSampleRate && pcm.sample_rate <= audio::kMaxSampleRate,
          "decoded a sample rate of " + std::to_string(pcm.sample_rate));
  require(!pcm.samples.empty(), "decoded no samples");
  require(pcm.samples.size() % static_cast<size_t>(pcm.channels) == 0, "decoded a partial frame");
  require(pcm.seconds() <= audio::kMaxSeconds, "decoded " + std::to_string(pcm.seconds()) + " s, past the limit");
}

Outcome decode_with(audio::Pcm (*decode)(std::string_view), std::string_view bytes, std::string_view name) {
  audio::Pcm pcm;
  if (!parses<eng::LoadError>([&] { pcm = decode(bytes); }, name)) return Outcome::Refused;
  check_pcm(pcm);
  return Outcome::Parsed;
}

}  // namespace

Outcome feed_wav(std::string_view bytes) { return decode_with(audio::decode_wav, bytes, "WAV file"); }

Outcome feed_ogg(std::string_view bytes) { return decode_with(audio::decode_ogg, bytes, "Ogg Vorbis file"); }

// The asset path: a file among the assets, decode_audio picking the decoder by signature, the
// sound wrapped in a clip. Refusals must name the file.
Outcome feed_audio(std::string_view bytes) {
  static eng::AssetDb db(scratch_assets());
  write_file(scratch_assets() / "sounds/fuzz_input", bytes);
  std::shared_ptr<const eng::AudioClip> clip;
  if (!parses<eng::LoadError>([&] { clip = eng::AudioClip::load_asset(db, "sounds/fuzz_input"); },
                              "sounds/fuzz_input"))
    return Outcome::Refused;
  require(clip != nullptr, "load_asset returned no clip");
  require(clip->frames() > 0 && (clip->channels() == 1 || clip->channels() == 2), "the clip holds no usable sound");
  require(clip->length() <= audio::kMaxSeconds, "the clip is longer than the limit");
  return Outcome::Parsed;
}

}  // namespace fuzz
