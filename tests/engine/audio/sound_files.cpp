/*
 * Builds audio test data in memory, as byte strings and sample vectors, without touching the disk.
 * The WAV side works from the inside out: a format body and the sample bytes are wrapped as
 * chunks, and the chunks are wrapped in the RIFF header, with sizes patched in once the contents
 * are known. The Ogg side lets libogg frame the packets and copies each finished page into a
 * string. One function then edits such a string, so a test can have a stream whose stated length
 * is wrong.
 */
#include "sound_files.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace sound_files {

// Rounds to whole frames, so 0.25 s at 48000 gives 12000. Amplitude is a fraction of full scale
// and must stay within 1, or the peak no longer fits 16 bits.
std::vector<int16_t> sine(int rate, int channels, double seconds, double hz, double amplitude) {
  size_t frames = static_cast<size_t>(std::llround(seconds * rate));
  std::vector<int16_t> out(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) {
      // The right channel a fifth above, so a swapped channel order shows.
      double f = hz * (c == 0 ? 1.0 : 1.5);
      out[i * channels + c] = static_cast<int16_t>(std::lround(32767 * amplitude * std::sin(2 * M_PI * f * i / rate)));
    }
  return out;
}

// Writes low byte first over bytes that already exist: the string must be at least `at` + 2 long,
// as nothing here grows it.
void put_u16(std::string& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
void put_u32(std::string& b, size_t at, uint32_t v) {
  put_u16(b, at, static_cast<uint16_t>(v & 0xFFFF));
  put_u16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

// The id must be four characters, since the size is patched in at byte 4. The size leaves out the
// pad byte: a 3-byte body states 3 but takes 12 bytes in all.
std::string chunk(const std::string& id, const std::string& body) {
  std::string c = id + std::string(4, '\0') + body;
  put_u32(c, 4, static_cast<uint32_t>(body.size()));
  if (body.size() % 2) c.push_back('\0');
  return c;
}

// The size leaves out the first 8 bytes, the "RIFF" id and the size field itself, so a 44-byte
// file states 36.
std::string riff(const std::string& chunks) {
  std::string r = "RIFF" + std::string(4, '\0') + "WAVE" + chunks;
  put_u32(r, 4, static_cast<uint32_t>(r.size() - 8));
  return r;
}

// Format tag 1 is plain PCM. Stereo at 16 bits gives 4 bytes per frame, and at 44100 Hz a byte
// rate of 176400.
std::string fmt_body(int channels, int rate, int bits) {
  std::string f(16, '\0');
  int align = channels * bits / 8;
  put_u16(f, 0, 1);
  put_u16(f, 2, static_cast<uint16_t>(channels));
  put_u32(f, 4, static_cast<uint32_t>(rate));
  put_u32(f, 8, static_cast<uint32_t>(rate * align));
  put_u16(f, 12, static_cast<uint16_t>(align));
  put_u16(f, 14, static_cast<uint16_t>(bits));
  return f;
}

// For 8 bits, -32768 becomes 0, 0 becomes 128 and 32767 becomes 255. Any other bit count stores
// 16-bit samples, while the header states the count it was given.
std::string wav(int channels, int rate, int bits, const std::vector<int16_t>& samples) {
  std::string data;
  if (bits == 8) {
    for (int16_t s : samples) data.push_back(static_cast<char>(static_cast<uint8_t>((s >> 8) + 128)));
  } else {
    data.resize(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) put_u16(data, i * 2, static_cast<uint16_t>(samples[i]));
  }
  return riff(chunk("fmt ", fmt_body(channels, rate, bits)) + chunk("data", data));
}

namespace {
// Copies the bytes out at once, because a page only points into libogg's own buffers, which later
// calls reuse.
void append_page(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}
}  // namespace

std::string ogg(int channels, int rate, const std::vector<float>& samples, float quality) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) throw std::runtime_error("vorbis encoder setup");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);

  std::string out;
  ogg_page page;
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  // Vorbis needs its three header packets in this order, and the flush below them makes the audio
  // start on a fresh page.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  while (ogg_stream_flush(&os, &page)) append_page(out, page);

  // Samples that don't fill a whole frame at the end are dropped.
  size_t frames = samples.size() / static_cast<size_t>(channels);
  size_t done = 0;
  bool wrote_end = false, eos = false;
  // Each round feeds up to 1024 frames, then drains what the encoder has ready. With 2500 frames
  // the rounds feed 1024, 1024 and 452, and a fourth signals the end of input.
  while (!eos) {
    if (done < frames) {
      size_t n = std::min<size_t>(1024, frames - done);
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = samples[(done + i) * channels + c];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    } else if (!wrote_end) {
      vorbis_analysis_wrote(&vd, 0);  // end of input: the encoder flushes and marks the last page
      wrote_end = true;
    } else {
      break;  // everything flushed
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        // Yields a page only once enough data has gathered or the stream has ended, so many
        // packets add nothing to `out` right away.
        while (ogg_stream_pageout(&os, &page)) {
          append_page(out, page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  // Cleared in reverse order of setup, as the block and encoder state refer to `vi`, which has to
  // go last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

std::string ogg_not_vorbis() {
  ogg_stream_state os;
  ogg_stream_init(&os, 99);
  std::string out;
  const char* texts[] = {"hello, not a codec", "second packet", "last"};
  for (int i = 0; i < 3; ++i) {
    ogg_packet p{};
    // The cast only satisfies libogg's non-const field; the packet bytes are copied in, not
    // changed.
    p.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(texts[i]));
    p.bytes = static_cast<long>(std::strlen(texts[i]));
    p.b_o_s = i == 0;
    p.e_o_s = i == 2;
    p.granulepos = i;
    p.packetno = i;
    ogg_stream_packetin(&os, &p);
  }
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) append_page(out, page);
  ogg_stream_clear(&os);
  return out;
}

std::string ogg_with_end_granule(const std::string& bytes, int64_t granule) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
  std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
  std::vector<std::string> pages;
  ogg_page page;
  // Stops at the first result that is not a whole page, so trailing bytes that form no page are
  // left out of the result.
  while (ogg_sync_pageout(&sync, &page) == 1) {
    std::string p;
    append_page(p, page);
    pages.push_back(std::move(p));
  }
  ogg_sync_clear(&sync);
  if (pages.empty()) throw std::runtime_error("no Ogg pages");
  std::string& last = pages.back();
  // The granule position is 8 bytes, low byte first, at offset 6 of the page header. A granule of
  // -1 writes eight 0xFF bytes.
  for (int i = 0; i < 8; ++i) last[6 + i] = static_cast<char>((static_cast<uint64_t>(granule) >> (8 * i)) & 0xFF);
  ogg_page fixed{};
  fixed.header = reinterpret_cast<unsigned char*>(last.data());
  // The header is 27 fixed bytes plus a segment table whose length is in byte 26. The unsigned
  // cast keeps counts above 127 from turning negative.
  fixed.header_len = 27 + static_cast<unsigned char>(last[26]);
  fixed.body = fixed.header + fixed.header_len;
  fixed.body_len = static_cast<long>(last.size()) - fixed.header_len;
  // Writes the new checksum through `fixed` into `last` itself, so it must come after the granule
  // edit and before the pages are joined.
  ogg_page_checksum_set(&fixed);
  std::string out;
  for (const auto& p : pages) out += p;
  return out;
}

// Dividing by 32768 maps -32768 to exactly -1 and keeps 32767 just below 1.
std::vector<float> to_float(const std::vector<int16_t>& s) {
  std::vector<float> f(s.size());
  for (size_t i = 0; i < s.size(); ++i) f[i] = s[i] / 32768.f;
  return f;
}

}  // namespace sound_files
