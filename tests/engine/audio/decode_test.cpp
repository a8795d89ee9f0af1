// The sound decoders: round trips through files written here, and a table of broken files that
// must each be refused with a message that says what is wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_decode.h"
#include "engine/core/asset_db.h"
#include "engine/core/log.h"
#include "sound_files.h"

namespace {

using eng::LoadError;
using eng::audio::decode_audio;
using eng::audio::decode_ogg;
using eng::audio::decode_wav;
using eng::audio::probe_ogg;
namespace sf = sound_files;

std::string error_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const LoadError& e) {
    return e.what();
  }
  return "";
}

struct WavFormat {
  int channels, rate, bits;
};

class WavRoundTrip : public ::testing::TestWithParam<WavFormat> {};

TEST_P(WavRoundTrip, DecodesEverySampleAndTheLength) {
  WavFormat f = GetParam();
  auto samples = sf::sine(f.rate, f.channels, 0.25, 440, 0.8);
  eng::audio::Pcm pcm = decode_wav(sf::wav(f.channels, f.rate, f.bits, samples));
  EXPECT_EQ(pcm.channels, f.channels);
  EXPECT_EQ(pcm.sample_rate, f.rate);
  ASSERT_EQ(pcm.samples.size(), samples.size());
  EXPECT_DOUBLE_EQ(pcm.seconds(), static_cast<double>(samples.size() / f.channels) / f.rate);
  for (size_t i = 0; i < samples.size(); ++i) {
    // 8-bit files keep the high byte only.
    int16_t expected = f.bits == 8 ? static_cast<int16_t>((samples[i] >> 8) * 256) : samples[i];
    ASSERT_EQ(pcm.samples[i], expected) << "sample " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, WavRoundTrip,
                         ::testing::Values(WavFormat{1, 8000, 8}, WavFormat{2, 22050, 8}, WavFormat{1, 44100, 16},
                                           WavFormat{2, 48000, 16}));

TEST(WavDecode, EightBitSilenceAndExtremesMapToSigned) {
  std::string data = {static_cast<char>(128), static_cast<char>(0), static_cast<char>(255)};
  auto pcm = decode_wav(sf::riff(sf::chunk("fmt ", sf::fmt_body(1, 8000, 8)) + sf::chunk("data", data)));
  ASSERT_EQ(pcm.samples.size(), 3u);
  EXPECT_EQ(pcm.samples[0], 0);
  EXPECT_EQ(pcm.samples[1], -32768);
  EXPECT_EQ(pcm.samples[2], 127 * 256);
}

TEST(WavDecode, SkipsOtherChunksWithOddSizesAndReadsExtensibleFormat) {
  auto samples = sf::sine(16000, 2, 0.01, 300, 0.5);
  std::string data = sf::wav(2, 16000, 16, samples).substr(sf::at::samples);
  std::string ext = sf::fmt_body(2, 16000, 16);
  sf::put_u16(ext, 0, 0xFFFE);
  ext += std::string("\x16\x00\x10\x00\x03\x00\x00\x00", 8);  // cbSize 22, 16 valid bits, channel mask
  ext += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
  std::string file = sf::riff(sf::chunk("LIST", "odd") + sf::chunk("fmt ", ext) + sf::chunk("fact", "four") +
                              sf::chunk("data", data));
  auto pcm = decode_wav(file);
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(pcm.samples, samples);
}

struct BrokenWav {
  const char* name;
  std::function<std::string(std::string)> damage;  // gets a valid 16-bit mono 8 kHz file
  const char* says;
};

std::string set16(std::string b, size_t at, uint16_t v) {
  sf::put_u16(b, at, v);
  return b;
}
std::string set32(std::string b, size_t at, uint32_t v) {
  sf::put_u32(b, at, v);
  return b;
}

const BrokenWav kBrokenWavs[] = {
    {"empty", [](std::string) { return std::string(); }, "too short"},
    {"header only", [](std::string b) { return b.substr(0, 10); }, "too short"},
    {"not RIFF", [](std::string b) { return "RIFX" + b.substr(4); }, "\"RIFF\""},
    {"not WAVE", [](std::string b) { return b.replace(8, 4, "AVI "); }, "\"WAVE\""},
    {"cut short", [](std::string b) { return b.substr(0, b.size() - 100); }, "truncated"},
    {"data size beyond the file", [](std::string b) { return set32(b, sf::at::data_size, 1u << 30); },
     "truncated: chunk \"data\""},
    {"chunk header cut", [](std::string b) { return set32(b.substr(0, 40), sf::at::riff_size, 32); },
     "truncated chunk header"},
    {"float samples", [](std::string b) { return set16(b, sf::at::format, 3); }, "not PCM"},
    {"no channels", [](std::string b) { return set16(b, sf::at::channels, 0); }, "0 channels"},
    {"six channels", [](std::string b) { return set16(b, sf::at::channels, 6); }, "6 channels"},
    {"24 bits", [](std::string b) { return set16(b, sf::at::bits, 24); }, "24 bits"},
    {"zero rate", [](std::string b) { return set32(b, sf::at::rate, 0); }, "sample rate 0"},
    {"huge rate", [](std::string b) { return set32(b, sf::at::rate, 4000000000u); }, "sample rate"},
    {"wrong block align", [](std::string b) { return set16(b, sf::at::block_align, 4); }, "block align"},
    {"wrong byte rate", [](std::string b) { return set32(b, sf::at::byte_rate, 1234); }, "byte rate"},
    {"short fmt chunk", [](std::string b) { return set32(b, sf::at::fmt_size, 10); }, "fmt chunk is 10 bytes"},
    {"no fmt chunk", [](std::string b) { return b.replace(sf::at::fmt_id, 4, "junk"); }, "before the fmt chunk"},
    {"no data chunk", [](std::string b) { return b.replace(sf::at::data_id, 4, "junk"); }, "no data chunk"},
    {"half a frame",
     [](std::string) {
       return sf::riff(sf::chunk("fmt ", sf::fmt_body(2, 8000, 16)) + sf::chunk("data", std::string(6, '\0')));
     },
     "whole number"},
    {"no samples",
     [](std::string) { return sf::riff(sf::chunk("fmt ", sf::fmt_body(1, 8000, 16)) + sf::chunk("data", "")); },
     "no samples"},
    {"two fmt chunks",
     [](std::string) {
       std::string f = sf::chunk("fmt ", sf::fmt_body(1, 8000, 16));
       return sf::riff(f + f + sf::chunk("data", "ab"));
     },
     "more than one fmt"},
    {"compressed extensible",
     [](std::string) {
       std::string ext = sf::fmt_body(1, 8000, 16);
       sf::put_u16(ext, 0, 0xFFFE);
       ext += std::string(8, '\0') + std::string("\x03\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
       return sf::riff(sf::chunk("fmt ", ext) + sf::chunk("data", "ab"));
     },
     "not PCM"},
};

TEST(WavDecode, RefusesBrokenFilesSayingWhy) {
  const std::string good = sf::wav(1, 8000, 16, sf::sine(8000, 1, 0.1, 440, 0.5));
  ASSERT_NO_THROW(decode_wav(good));
  for (const BrokenWav& c : kBrokenWavs) {
    std::string bytes = c.damage(good);
    std::string error = error_of([&] { decode_wav(bytes); });
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": got \"" << error << "\"";
    EXPECT_EQ(error.rfind("WAV file: ", 0), 0u) << c.name << ": " << error;
  }
}

TEST(WavDecode, EveryTruncationOfAFileIsRefusedCleanly) {
  std::string good = sf::wav(2, 8000, 16, sf::sine(8000, 2, 0.01, 440, 0.5));
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_THROW(decode_wav(good.substr(0, n)), LoadError) << "cut at " << n;
}

// Signal-to-noise ratio of a lossy copy against the original, in dB.
double snr_db(const std::vector<float>& original, const std::vector<int16_t>& copy) {
  double signal = 0, noise = 0;
  for (size_t i = 0; i < original.size(); ++i) {
    double d = original[i] - copy[i] / 32768.0;
    signal += original[i] * original[i];
    noise += d * d;
  }
  return 10 * std::log10(signal / std::max(noise, 1e-20));
}

struct OggFormat {
  int channels, rate;
  double seconds;
};

class OggRoundTrip : public ::testing::TestWithParam<OggFormat> {};

TEST_P(OggRoundTrip, DecodesTheExactLengthAndACloseCopy) {
  OggFormat f = GetParam();
  auto tone = sf::to_float(sf::sine(f.rate, f.channels, f.seconds, 440, 0.5));
  eng::audio::Pcm pcm = decode_ogg(sf::ogg(f.channels, f.rate, tone));
  EXPECT_EQ(pcm.channels, f.channels);
  EXPECT_EQ(pcm.sample_rate, f.rate);
  ASSERT_EQ(pcm.samples.size(), tone.size());
  EXPECT_NEAR(pcm.seconds(), f.seconds, 1e-9);
  EXPECT_GT(snr_db(tone, pcm.samples), 20.0);
}

INSTANTIATE_TEST_SUITE_P(Formats, OggRoundTrip,
                         ::testing::Values(OggFormat{1, 22050, 0.3}, OggFormat{2, 44100, 0.5},
                                           OggFormat{1, 48000, 1.25}));

TEST(OggDecode, RefusesDamagedFilesSayingWhy) {
  const std::string good = sf::ogg(1, 22050, sf::to_float(sf::sine(22050, 1, 0.5, 440, 0.5)));
  ASSERT_NO_THROW(decode_ogg(good));
  std::string flipped = good;
  flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x5A);
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "\"OggS\""},
      {"not ogg", "RIFF1234WAVE", "\"OggS\""},
      {"first page cut", good.substr(0, 40), "truncated"},
      {"cut in the middle", good.substr(0, good.size() / 2), "truncated"},
      {"last byte missing", good.substr(0, good.size() - 1), "truncated"},
      {"a byte flipped", flipped, "checksum"},
      {"garbage after the end", good + std::string(40, 'j'), "checksum"},
      {"not vorbis", sf::ogg_not_vorbis(), "not Vorbis"},
  };
  for (const Case& c : cases) {
    std::string error = error_of([&] { decode_ogg(c.bytes); });
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": got \"" << error << "\"";
  }
}

TEST(OggDecode, EveryTruncationOfASmallFileIsRefusedCleanly) {
  std::string good = sf::ogg(1, 22050, sf::to_float(sf::sine(22050, 1, 0.05, 440, 0.5)));
  for (size_t n = 0; n < good.size(); n += 7) {
    EXPECT_THROW(decode_ogg(good.substr(0, n)), LoadError) << n;
    EXPECT_THROW(probe_ogg(good.substr(0, n)), LoadError) << n;
  }
}

// The quick check a clip gets at load must announce exactly what the decoder later delivers.
TEST_P(OggRoundTrip, TheProbeAnnouncesWhatTheDecoderDelivers) {
  OggFormat f = GetParam();
  std::string bytes = sf::ogg(f.channels, f.rate, sf::to_float(sf::sine(f.rate, f.channels, f.seconds, 440, 0.5)));
  eng::audio::SoundInfo probed = probe_ogg(bytes);
  eng::audio::Pcm pcm = decode_ogg(bytes);
  EXPECT_EQ(probed.channels, pcm.channels);
  EXPECT_EQ(probed.sample_rate, pcm.sample_rate);
  EXPECT_EQ(probed.frames, static_cast<int64_t>(pcm.frames()));
}

TEST(OggProbe, RefusesWhatThePageLayerOrTheHeaderGetsWrong) {
  const std::string good = sf::ogg(2, 44100, sf::to_float(sf::sine(44100, 2, 0.4, 440, 0.5)));
  std::string flipped = good;
  flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x5A);
  std::string three_channels = good;  // the identification header's channel byte, checksum now wrong
  three_channels[28 + 11] = 3;
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "\"OggS\""},
      {"cut in the middle", good.substr(0, good.size() / 2), "truncated"},
      {"a byte flipped", flipped, "checksum"},
      {"a header byte changed", three_channels, "checksum"},
      {"not vorbis", sf::ogg_not_vorbis(), "not Vorbis"},
      {"no frames announced", sf::ogg_with_end_granule(good, 0), "no audio samples"},
      {"far more announced than the packets make", sf::ogg_with_end_granule(good, int64_t{3600} * 44100),
       "granule position"},
  };
  for (const Case& c : cases) {
    std::string error = error_of([&] { probe_ogg(c.bytes); });
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": got \"" << error << "\"";
  }
}

TEST(DecodeAudio, PicksTheDecoderBySignatureAndRefusesOthers) {
  auto tone = sf::sine(22050, 1, 0.2, 440, 0.5);
  EXPECT_EQ(decode_audio(sf::wav(1, 22050, 16, tone)).samples, tone);
  EXPECT_EQ(decode_audio(sf::ogg(1, 22050, sf::to_float(tone))).frames(), tone.size());
  EXPECT_NE(error_of([] { decode_audio("ID3\x03 an mp3 file"); }).find("not a sound file"), std::string::npos);
}

TEST(AudioClipAsset, LoadsByIdAndNamesTheFileOnFailure) {
  auto dir = std::filesystem::temp_directory_path() / ("sniper_audio_assets_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "sounds");
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(dir / "sounds" / name, std::ios::binary) << bytes;
  };
  write("beep.wav", sf::wav(1, 8000, 16, sf::sine(8000, 1, 0.5, 440, 0.5)));
  write("theme.ogg", sf::ogg(2, 44100, sf::to_float(sf::sine(44100, 2, 1.0, 220, 0.4))));
  write("broken.wav", sf::wav(1, 8000, 16, sf::sine(8000, 1, 0.5, 440, 0.5)).substr(0, 300));

  eng::AssetDb db(dir);
  auto beep = db.load<eng::AudioClip>("sounds/beep.wav");
  EXPECT_FLOAT_EQ(beep->length(), 0.5f);
  EXPECT_EQ(beep->name(), "sounds/beep.wav");
  EXPECT_EQ(db.load<eng::AudioClip>("sounds/beep.wav"), beep);  // cached, shared
  auto theme = db.load<eng::AudioClip>("sounds/theme.ogg");
  EXPECT_EQ(theme->channels(), 2);
  EXPECT_NEAR(theme->length(), 1.0f, 1e-6);

  EXPECT_EQ(theme->samples().size(), theme->frames() * 2);

  std::string error = error_of([&] { db.load<eng::AudioClip>("sounds/broken.wav"); });
  EXPECT_NE(error.find("broken.wav"), std::string::npos) << error;
  EXPECT_NE(error.find("truncated"), std::string::npos) << error;
  EXPECT_NE(error_of([&] { db.load<eng::AudioClip>("sounds/missing.wav"); }).find("missing.wav"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// An Ogg clip is checked at load and decoded when its samples are first asked for. Its length is
// the announced one throughout; what the decoder makes of a damaged file shows only then.
TEST(AudioClipAsset, OggClipsDecodeOnFirstUse) {
  const auto tone = sf::to_float(sf::sine(22050, 1, 2.0, 440, 0.5));
  const std::string good = sf::ogg(1, 22050, tone);
  const int64_t n = static_cast<int64_t>(tone.size());

  auto clip = eng::AudioClip::decode("sounds/tone.ogg", good);
  EXPECT_FALSE(clip->decoded());
  EXPECT_NEAR(clip->length(), 2.0f, 1e-6);
  EXPECT_EQ(clip->frames(), tone.size());
  EXPECT_EQ(clip->samples(), decode_ogg(good).samples);
  EXPECT_TRUE(clip->decoded());

  struct Case {
    const char* name;
    int64_t end_granule;
    size_t frames_held;  // 0: none
    const char* log_says;
  } cases[] = {
      {"ends before its audio: the decoder refuses it", n / 2, 0, "cannot be played"},
      {"ends just past its audio: the decoder gives what there is", n + 200,
       decode_ogg(sf::ogg_with_end_granule(good, n + 200)).frames(), "holds"},
  };
  for (const Case& c : cases) {
    eng::log::Capture log;
    auto damaged = eng::AudioClip::decode("sounds/damaged.ogg", sf::ogg_with_end_granule(good, c.end_granule));
    EXPECT_EQ(damaged->frames(), static_cast<size_t>(c.end_granule)) << c.name;
    EXPECT_EQ(damaged->samples().size(), c.frames_held) << c.name;
    EXPECT_LT(c.frames_held, static_cast<size_t>(c.end_granule)) << c.name;
    EXPECT_EQ(damaged->sample(static_cast<size_t>(c.end_granule) - 1, 0), 0.f) << c.name;
    EXPECT_EQ(log.count("sounds/damaged.ogg"), 1) << c.name << ": " << log.text();
    EXPECT_TRUE(log.contains(c.log_says)) << c.name << ": " << log.text();
  }

  // What the quick check cannot follow goes to the decoder at once, which says what is wrong.
  EXPECT_NE(error_of([] { eng::AudioClip::decode("x.ogg", sf::ogg_not_vorbis()); }).find("not Vorbis"),
            std::string::npos);
  const std::string far_end = sf::ogg_with_end_granule(good, 2 * n);
  EXPECT_THROW(probe_ogg(far_end), LoadError);
  auto decoded_at_once = eng::AudioClip::decode("far.ogg", far_end);
  EXPECT_TRUE(decoded_at_once->decoded());
  EXPECT_EQ(decoded_at_once->frames(), decode_ogg(far_end).frames());
}

}  // namespace