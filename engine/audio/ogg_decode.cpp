// Ogg Vorbis reader. The page layer is checked first with libogg (every page whole, every checksum
// right, the stream closed by its end-of-stream page) because the Vorbis decoder quietly stops at
// the last whole page of a cut file; only then does vorbisfile decode, from memory.
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "engine/audio/audio_decode.h"

namespace eng::audio {
namespace {

[[noreturn]] void fail(const std::string& why) { throw LoadError("Ogg Vorbis file: " + why); }

std::string open_error(int code) {
  switch (code) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not Vorbis audio";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "damaged Vorbis header";
    default: return "cannot be opened (error " + std::to_string(code) + ")";
  }
}

// Per logical stream: whether its end page was seen, what its identification header says, and the
// granule position (frames decoded so far) of its last page that carries one. `plain` stays true
// while the pages follow one another without a gap and every granule position is one the packets
// before it can have produced; only then does the last one tell the decoded length.
struct StreamPages {
  bool ended = false;
  bool vorbis = false;
  bool plain = true;
  int channels = 0;
  long rate = 0;
  int large_block = 0;
  long next_page = 0;
  int64_t last_granule = 0;
  int64_t packets_since_granule = 0;
};

// Packets that end on a page: segments shorter than 255 bytes close one.
int64_t packets_ending_on(const ogg_page& page) {
  const int segments = page.header[26];
  int64_t n = 0;
  for (int i = 0; i < segments; ++i) n += page.header[27 + i] < 255;
  return n;
}

void follow_granules(const ogg_page& page, StreamPages& s) {
  if (ogg_page_pageno(&page) != s.next_page) s.plain = false;
  s.next_page = ogg_page_pageno(&page) + 1;
  s.packets_since_granule += packets_ending_on(page);
  const ogg_int64_t g = ogg_page_granulepos(&page);
  if (g < 0) return;
  // A Vorbis packet yields at most half a long block of frames.
  if (g < s.last_granule || g - s.last_granule > s.packets_since_granule * (s.large_block / 2)) s.plain = false;
  s.last_granule = g;
  s.packets_since_granule = 0;
}

uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The first packet of a Vorbis stream, alone on its start page: type 1, "vorbis", version 0,
// channels, rate, three bitrates, the two block sizes, the framing bit. False for anything else.
bool read_identification(const ogg_page& page, StreamPages& s) {
  const auto* b = static_cast<const unsigned char*>(page.body);
  if (page.body_len < 30 || b[0] != 1 || std::memcmp(b + 1, "vorbis", 6) != 0 || le32(b + 7) != 0) return false;
  s.channels = b[11];
  s.rate = static_cast<long>(le32(b + 12));
  const int small = b[28] & 0x0f, large = b[28] >> 4;
  s.large_block = 1 << large;
  return s.channels > 0 && s.rate > 0 && small >= 6 && large <= 13 && small <= large && (b[29] & 1) != 0;
}

std::map<long, StreamPages> check_pages(std::string_view bytes) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  struct Clear {
    ogg_sync_state* s;
    ~Clear() { ogg_sync_clear(s); }
  } clear{&sync};

  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
  if (!buffer) fail("too large to read");
  std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));

  std::map<long, StreamPages> streams;  // by logical stream serial
  ogg_page page;
  int pages = 0;
  for (;;) {
    int r = ogg_sync_pageout(&sync, &page);
    if (r == 0) break;
    if (r < 0) fail("damaged: bad page or checksum after page " + std::to_string(pages));
    ++pages;
    long serial = ogg_page_serialno(&page);
    auto [it, first] = streams.try_emplace(serial);
    StreamPages& s = it->second;
    if (!first && s.ended) fail("damaged: a page follows the end of its stream");
    if (first && !ogg_page_bos(&page)) fail("damaged: stream does not begin with a start page");
    if (first) s.vorbis = read_identification(page, s);
    follow_granules(page, s);
    if (ogg_page_eos(&page)) s.ended = true;
  }
  if (sync.fill > sync.returned) fail("truncated: the last page is cut short");
  if (pages == 0) fail("no Ogg pages");
  for (const auto& [serial, s] : streams)
    if (!s.ended) fail("truncated: stream ends without its end-of-stream page");
  return streams;
}

void check_format(int channels, long rate) {
  if (channels != 1 && channels != 2)
    fail(std::to_string(channels) + " channels; only mono and stereo are supported");
  if (rate < kMinSampleRate || rate > kMaxSampleRate)
    fail("sample rate " + std::to_string(rate) + " Hz is outside " + std::to_string(kMinSampleRate) + ".." +
         std::to_string(kMaxSampleRate));
}

[[noreturn]] void fail_too_long() { fail("longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds"); }

struct Memory {
  std::string_view bytes;
  size_t pos = 0;
};

size_t read_memory(void* out, size_t size, size_t count, void* source) {
  auto* m = static_cast<Memory*>(source);
  if (size == 0) return 0;
  size_t want = std::min(count, (m->bytes.size() - m->pos) / size);
  std::memcpy(out, m->bytes.data() + m->pos, want * size);
  m->pos += want * size;
  return want;
}

int seek_memory(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(source);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                                                                   : static_cast<ogg_int64_t>(m->bytes.size());
  ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(m->bytes.size())) return -1;
  m->pos = static_cast<size_t>(to);
  return 0;
}

long tell_memory(void* source) { return static_cast<long>(static_cast<Memory*>(source)->pos); }


}  // namespace

Pcm decode_ogg(std::string_view bytes) {
  if (bytes.size() < 4 || bytes.substr(0, 4) != "OggS") fail("does not start with \"OggS\"");
  check_pages(bytes);

  Memory memory{bytes};
  ov_callbacks callbacks{read_memory, seek_memory, nullptr, tell_memory};
  OggVorbis_File vf;
  int opened = ov_open_callbacks(&memory, &vf, nullptr, 0, callbacks);
  if (opened < 0) fail(open_error(opened));
  struct Close {
    OggVorbis_File* f;
    ~Close() { ov_clear(f); }
  } close{&vf};

  const vorbis_info* info = ov_info(&vf, -1);
  if (!info) fail("no stream information");
  Pcm pcm;
  pcm.channels = info->channels;
  check_format(pcm.channels, info->rate);
  pcm.sample_rate = static_cast<int>(info->rate);
  const int64_t max_frames = static_cast<int64_t>(kMaxSeconds * pcm.sample_rate);

  ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (total > max_frames) fail_too_long();
  if (total > 0) pcm.samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(pcm.channels));

  char chunk[8192];
  for (;;) {
    int link = 0;
    long got = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &link);
    if (got == 0) break;
    if (got < 0) fail(got == OV_HOLE ? "damaged: audio data is missing" : "damaged audio data");
    const vorbis_info* li = ov_info(&vf, link);
    if (!li || li->channels != pcm.channels || li->rate != pcm.sample_rate)
      fail("chained streams change the channel count or sample rate");
    size_t n = static_cast<size_t>(got) / 2;
    size_t old = pcm.samples.size();
    pcm.samples.resize(old + n);
    std::memcpy(pcm.samples.data() + old, chunk, n * 2);
    if (static_cast<int64_t>(pcm.frames()) > max_frames) fail_too_long();
  }
  if (pcm.samples.size() % static_cast<size_t>(pcm.channels) != 0) fail("damaged: ends inside a frame");
  if (pcm.samples.empty()) fail("holds no audio samples");
  if (total >= 0 && static_cast<ogg_int64_t>(pcm.frames()) != total)
    fail("damaged: decoded " + std::to_string(pcm.frames()) + " of " + std::to_string(total) + " frames");
  return pcm;
}

SoundInfo probe_ogg(std::string_view bytes) {
  if (bytes.size() < 4 || bytes.substr(0, 4) != "OggS") fail("does not start with \"OggS\"");
  SoundInfo f;
  // Chained streams play one after the other; like the decoder, every link must match the first.
  for (const auto& [serial, s] : check_pages(bytes)) {
    if (!s.vorbis) fail(open_error(OV_ENOTVORBIS));
    if (!s.plain) fail("damaged: a page is missing or a granule position does not follow from the packets");
    if (f.channels == 0) {
      check_format(s.channels, s.rate);
      f.channels = s.channels;
      f.sample_rate = static_cast<int>(s.rate);
    } else if (s.channels != f.channels || s.rate != f.sample_rate) {
      fail("chained streams change the channel count or sample rate");
    }
    f.frames += s.last_granule;
    if (f.frames > static_cast<int64_t>(kMaxSeconds * f.sample_rate)) fail_too_long();
  }
  if (f.frames <= 0) fail("holds no audio samples");
  return f;
}

}  // namespace eng::audio
