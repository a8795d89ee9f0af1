#pragma once
// Small sound files made in code for the audio tests: WAV bytes written field by field, Ogg Vorbis
// bytes through the reference encoder, and tones to fill them with.
#include <cstdint>
#include <string>
#include <vector>

namespace sound_files {

// Interleaved 16-bit sine tone.
std::vector<int16_t> sine(int rate, int channels, double seconds, double hz, double amplitude);

// A canonical WAV: "RIFF" size "WAVE", a 16-byte fmt chunk, then the data chunk at byte 36.
// For 8 bits the 16-bit samples are reduced to unsigned bytes (high byte + 128).
std::string wav(int channels, int rate, int bits, const std::vector<int16_t>& samples);

// Byte offsets of the fields in wav()'s output.
namespace at {
inline constexpr size_t riff_size = 4, format = 20, channels = 22, rate = 24, byte_rate = 28, block_align = 32,
                        bits = 34, fmt_id = 12, fmt_size = 16, data_id = 36, data_size = 40, samples = 44;
}

void put_u16(std::string& b, size_t at, uint16_t v);
void put_u32(std::string& b, size_t at, uint32_t v);
// A RIFF chunk: id, little-endian size, body, pad byte when the size is odd.
std::string chunk(const std::string& id, const std::string& body);
// "RIFF" + size + "WAVE" + the given chunks.
std::string riff(const std::string& chunks);
std::string fmt_body(int channels, int rate, int bits);

// Ogg Vorbis of interleaved float samples in [-1, 1].
std::string ogg(int channels, int rate, const std::vector<float>& samples, float quality = 0.6f);
// The same Ogg bytes with the granule position of the last page (the announced length in frames)
// rewritten and its checksum made right again: pages and header pass, the audio disagrees.
std::string ogg_with_end_granule(const std::string& bytes, int64_t granule);
// A well-formed Ogg stream (start and end pages, right checksums) whose packets are not Vorbis.
std::string ogg_not_vorbis();

std::vector<float> to_float(const std::vector<int16_t>& s);

}  // namespace sound_files
