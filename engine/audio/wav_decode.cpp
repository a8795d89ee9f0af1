// RIFF/WAVE reader for uncompressed PCM (8-bit unsigned or 16-bit signed, mono or stereo). Every
// size field is checked against the bytes actually present before it is used, so a truncated or
// lying header is reported rather than read past.
#include <cstring>
#include <string>

#include "engine/audio/audio_decode.h"

namespace eng::audio {
namespace {

// Turns a WAV file held in memory into 16-bit samples and throws LoadError for input it does not
// accept. decode_audio() picks the decoder by the first four bytes. decode_wav() walks the chunks,
// lets read_format() check the fmt chunk, notes where the data lies and passes both to convert()
// once the walk is done. The data stays a view into the caller's bytes until convert() fills its
// own samples. Chunks with other ids are skipped.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The tail every WAVE_FORMAT_EXTENSIBLE sub-format GUID shares after its two-byte format code.
constexpr uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

[[noreturn]] void fail(const std::string& why) { throw LoadError("WAV file: " + why); }

// Little-endian: the bytes 0x44 0xAC give 0xAC44, which is 44100. The cast to uint8_t stops a
// signed char from spreading its sign into the high bits. Nothing is checked here, so callers make
// sure that at + 1 lies inside the view.
uint16_t u16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t u32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(u16(b, at)) | static_cast<uint32_t>(u16(b, at + 2)) << 16;
}

struct Format {
  int channels = 0;
  int sample_rate = 0;
  int bits = 0;
  int block_align = 0;
};

Format read_format(std::string_view chunk) {
  if (chunk.size() < 16) fail("fmt chunk is " + std::to_string(chunk.size()) + " bytes, needs at least 16");
  uint16_t tag = u16(chunk, 0);
  Format f;
  f.channels = u16(chunk, 2);
  uint32_t rate = u32(chunk, 4);
  uint32_t byte_rate = u32(chunk, 8);
  f.block_align = u16(chunk, 12);
  f.bits = u16(chunk, 14);

  if (tag == kFormatExtensible) {
    // The sub-format tail starts at byte 26 and is 14 bytes long, so the reads below need 40
    // bytes.
    if (chunk.size() < 40) fail("extensible fmt chunk is " + std::to_string(chunk.size()) + " bytes, needs 40");
    uint16_t valid_bits = u16(chunk, 18);
    uint16_t sub = u16(chunk, 24);
    if (std::memcmp(chunk.data() + 26, kGuidTail, sizeof kGuidTail) != 0 || sub != kFormatPcm)
      fail("extensible sub-format is not PCM (compressed WAV is not supported)");
    // Zero counts as not stated and passes.
    if (valid_bits != 0 && valid_bits > f.bits)
      fail("valid bits per sample (" + std::to_string(valid_bits) + ") exceed the container size");
  } else if (tag != kFormatPcm) {
    fail("format code " + std::to_string(tag) + " is not PCM (compressed WAV is not supported)");
  }
  if (f.channels != 1 && f.channels != 2)
    fail(std::to_string(f.channels) + " channels; only mono and stereo are supported");
  if (f.bits != 8 && f.bits != 16)
    fail(std::to_string(f.bits) + " bits per sample; only 8 and 16 are supported");
  if (rate < static_cast<uint32_t>(kMinSampleRate) || rate > static_cast<uint32_t>(kMaxSampleRate))
    fail("sample rate " + std::to_string(rate) + " Hz is outside " + std::to_string(kMinSampleRate) + ".." +
         std::to_string(kMaxSampleRate));
  f.sample_rate = static_cast<int>(rate);
  // 16-bit stereo gives 2 * 16 / 8 = 4 bytes per frame, and at 44100 Hz the byte rate must then be
  // 176400. After these checks block_align is 1, 2 or 4, so convert() can divide by it.
  int expected_align = f.channels * f.bits / 8;
  if (f.block_align != expected_align)
    fail("block align " + std::to_string(f.block_align) + " does not match " + std::to_string(f.channels) +
         " channels of " + std::to_string(f.bits) + " bits");
  if (byte_rate != rate * static_cast<uint32_t>(expected_align))
    fail("byte rate " + std::to_string(byte_rate) + " does not match sample rate times block align");
  return f;
}

Pcm convert(const Format& f, std::string_view data) {
  if (data.empty()) fail("data chunk holds no samples");
  if (data.size() % static_cast<size_t>(f.block_align) != 0)
    fail("data chunk of " + std::to_string(data.size()) + " bytes is not a whole number of " +
         std::to_string(f.block_align) + "-byte frames");
  Pcm pcm;
  pcm.sample_rate = f.sample_rate;
  pcm.channels = f.channels;
  // Counts samples over all channels, not frames: 352800 bytes of 16-bit stereo are 176400
  // samples, or 88200 frames, which last 2 s at 44100 Hz.
  size_t count = data.size() / static_cast<size_t>(f.bits / 8);
  if (static_cast<double>(count / static_cast<size_t>(f.channels)) / f.sample_rate > kMaxSeconds)
    fail("longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds");
  pcm.samples.resize(count);
  // The 8-bit range is stretched to 16 bits: 0 becomes -32768, 128 becomes 0 and 255 becomes
  // 32512.
  if (f.bits == 8) {
    // 8-bit WAV is unsigned with silence at 128.
    for (size_t i = 0; i < count; ++i)
      pcm.samples[i] = static_cast<int16_t>((static_cast<int>(static_cast<uint8_t>(data[i])) - 128) * 256);
  } else {
    for (size_t i = 0; i < count; ++i) pcm.samples[i] = static_cast<int16_t>(u16(data, i * 2));
  }
  return pcm;
}

}  // namespace

Pcm decode_wav(std::string_view bytes) {
  if (bytes.size() < 12) fail("only " + std::to_string(bytes.size()) + " bytes, too short for a RIFF header");
  if (bytes.substr(0, 4) != "RIFF") fail("does not start with \"RIFF\"");
  if (bytes.substr(8, 4) != "WAVE") fail("RIFF form is not \"WAVE\"");
  // The size field leaves out the first 8 bytes. The sum is 64-bit because a field near the 32-bit
  // maximum would otherwise wrap to a small number and pass the check.
  uint64_t riff_end = 8ull + u32(bytes, 4);
  if (riff_end > bytes.size())
    fail("truncated: header says " + std::to_string(riff_end) + " bytes, file has " + std::to_string(bytes.size()));
  // Bytes after the stated end are ignored.
  std::string_view body = bytes.substr(0, static_cast<size_t>(riff_end));

  bool have_format = false;
  Format format;
  bool have_data = false;
  std::string_view data;
  size_t at = 12;
  // A missing final pad byte can carry at one past the end, so the test is < rather than !=, and
  // the subtraction below cannot wrap.
  while (at < body.size()) {
    if (body.size() - at < 8) fail("truncated chunk header at byte " + std::to_string(at));
    std::string id(body.substr(at, 4));
    uint32_t size = u32(body, at + 4);
    at += 8;
    // Compares with what remains instead of adding size to at, so a huge size cannot overflow.
    if (size > body.size() - at)
      fail("truncated: chunk \"" + id + "\" says " + std::to_string(size) + " bytes, " +
           std::to_string(body.size() - at) + " remain");
    std::string_view chunk = body.substr(at, size);
    if (id == "fmt ") {
      if (have_format) fail("more than one fmt chunk");
      format = read_format(chunk);
      have_format = true;
    } else if (id == "data") {
      if (!have_format) fail("data chunk comes before the fmt chunk");
      if (have_data) fail("more than one data chunk");
      // Only remembered here, so the chunks after it are still checked before anything is
      // converted.
      data = chunk;
      have_data = true;
    }
    // Chunks are padded to an even size; a missing pad after the last chunk is harmless.
    at += size + (size & 1u);
  }
  if (!have_format) fail("no fmt chunk");
  if (!have_data) fail("no data chunk");
  return convert(format, data);
}

// The length tests keep input shorter than four bytes, empty included, on the path to the error
// below.
Pcm decode_audio(std::string_view bytes) {
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "RIFF") return decode_wav(bytes);
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return decode_ogg(bytes);
  throw LoadError("not a sound file: expected a WAV (\"RIFF\") or Ogg Vorbis (\"OggS\") signature");
}

}  // namespace eng::audio
