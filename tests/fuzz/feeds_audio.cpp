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

// The decoder, and the quick check clips get at load: that one may refuse what the decoder takes
// (the clip then decodes at once), but what both take they must describe alike.
Outcome feed_ogg(std::string_view bytes) {
  audio::SoundInfo probed;
  const bool probe_took = parses<eng::LoadError>([&] { probed = audio::probe_ogg(bytes); }, "Ogg Vorbis file");
  if (probe_took) {
    require(probed.channels == 1 || probed.channels == 2, "the probe announced " + std::to_string(probed.channels) + " channels");
    require(probed.frames > 0 && probed.seconds() <= audio::kMaxSeconds, "the probe announced a length past the limits");
  }
  audio::Pcm pcm;
  if (!parses<eng::LoadError>([&] { pcm = audio::decode_ogg(bytes); }, "Ogg Vorbis file")) return Outcome::Refused;
  check_pcm(pcm);
  // A last granule position past the audio makes the decoder deliver less than announced, never more.
  if (probe_took)
    require(probed.channels == pcm.channels && probed.sample_rate == pcm.sample_rate &&
                static_cast<int64_t>(pcm.frames()) <= probed.frames,
            "the probe announced another sound than the decoder delivered");
  return Outcome::Parsed;
}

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
  // An Ogg clip decodes when first played: whole frames, never more than it announced.
  const size_t samples = clip->samples().size();
  require(samples % static_cast<size_t>(clip->channels()) == 0 &&
              samples <= clip->frames() * static_cast<size_t>(clip->channels()),
          "the clip decoded to more than it announced, or to a partial frame");
  return Outcome::Parsed;
}

}  // namespace fuzz
