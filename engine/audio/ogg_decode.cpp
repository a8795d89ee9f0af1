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

void check_pages(std::string_view bytes) {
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

  std::map<long, bool> ended;  // logical stream serial -> its end-of-stream page was seen
  ogg_page page;
  int pages = 0;
  for (;;) {
    int r = ogg_sync_pageout(&sync, &page);
    if (r == 0) break;
    if (r < 0) fail("damaged: bad page or checksum after page " + std::to_string(pages));
    ++pages;
    long serial = ogg_page_serialno(&page);
    auto [it, first] = ended.try_emplace(serial, false);
    if (!first && it->second) fail("damaged: a page follows the end of its stream");
    if (first && !ogg_page_bos(&page)) fail("damaged: stream does not begin with a start page");
    if (ogg_page_eos(&page)) it->second = true;
  }
  if (sync.fill > sync.returned) fail("truncated: the last page is cut short");
  if (pages == 0) fail("no Ogg pages");
  for (const auto& [serial, done] : ended)
    if (!done) fail("truncated: stream ends without its end-of-stream page");
}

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

std::string open_error(int code) {
  switch (code) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not Vorbis audio";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "damaged Vorbis header";
    default: return "cannot be opened (error " + std::to_string(code) + ")";
  }
}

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
  if (pcm.channels != 1 && pcm.channels != 2)
    fail(std::to_string(pcm.channels) + " channels; only mono and stereo are supported");
  if (info->rate < kMinSampleRate || info->rate > kMaxSampleRate)
    fail("sample rate " + std::to_string(info->rate) + " Hz is outside " + std::to_string(kMinSampleRate) + ".." +
         std::to_string(kMaxSampleRate));
  pcm.sample_rate = static_cast<int>(info->rate);
  const int64_t max_frames = static_cast<int64_t>(kMaxSeconds * pcm.sample_rate);

  ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (total > max_frames) fail("longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds");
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
    if (static_cast<int64_t>(pcm.frames()) > max_frames)
      fail("longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds");
  }
  if (pcm.samples.size() % static_cast<size_t>(pcm.channels) != 0) fail("damaged: ends inside a frame");
  if (pcm.samples.empty()) fail("holds no audio samples");
  if (total >= 0 && static_cast<ogg_int64_t>(pcm.frames()) != total)
    fail("damaged: decoded " + std::to_string(pcm.frames()) + " of " + std::to_string(total) + " frames");
  return pcm;
}

}  // namespace eng::audio
