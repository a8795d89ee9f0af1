#pragma once
// A JPEG's segments, walked before the bytes go to the image decoder: the decoder reads Huffman and
// quantisation tables a scan names even when the file never defined them (from memory it never
// filled in), which a damaged file turns into reads far outside any buffer. Header-only: every JPEG
// reader of the engine uses it. Segments are found the way the decoder finds them.
#include <cstdint>
#include <string_view>

namespace eng::render {

// True when every scan uses only tables defined before it, and the segments up to the last scan
// are whole.
inline bool jpeg_tables_defined(std::string_view jpg) {
  const auto at = [&](size_t i) { return static_cast<unsigned>(static_cast<uint8_t>(jpg[i])); };
  const size_t n = jpg.size();
  unsigned dqt = 0, dc = 0, ac = 0;  // bit t: table t defined
  unsigned frame_quant = 0;          // tables the frame's components name
  bool frame = false, progressive = false;
  size_t i = 2;  // after SOI
  while (i + 1 < n) {
    if (at(i) != 0xFF) {  // padding between segments: skipped, as the decoder does
      ++i;
      continue;
    }
    const unsigned m = at(i + 1);
    if (m == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (m == 0xD9) return true;                              // end of image
    if (m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {  // no length
      i += 2;
      continue;
    }
    if (i + 4 > n) return false;
    const size_t len = at(i + 2) << 8 | at(i + 3);
    if (len < 2 || i + 2 + len > n) return false;
    const size_t body = i + 4, end = i + 2 + len;
    if (m == 0xDB) {  // quantisation tables
      for (size_t p = body; p < end;) {
        const unsigned pq = at(p) >> 4, tq = at(p) & 15;
        if (pq > 1 || tq > 3) return false;
        p += 1 + (pq ? 128 : 64);
        if (p > end) return false;
        dqt |= 1u << tq;
      }
    } else if (m == 0xC4) {  // Huffman tables
      for (size_t p = body; p < end;) {
        if (p + 17 > end) return false;
        const unsigned tc = at(p) >> 4, th = at(p) & 15;
        if (tc > 1 || th > 3) return false;
        size_t count = 0;
        for (size_t k = 1; k <= 16; ++k) count += at(p + k);
        p += 17 + count;
        if (p > end) return false;
        (tc ? ac : dc) |= 1u << th;
      }
    } else if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {  // frame header
      // Baseline, extended and progressive are what the decoder reads, once per file.
      if (m > 0xC2 || frame || len < 8) return false;
      const size_t components = at(body + 5);
      if (len != 8 + 3 * components) return false;
      for (size_t c = 0; c < components; ++c) {
        const unsigned tq = at(body + 6 + 3 * c + 2);
        if (tq > 3) return false;
        frame_quant |= 1u << tq;
      }
      frame = true;
      progressive = m == 0xC2;
    } else if (m == 0xDA) {  // a scan: every table it uses must exist by now
      if (!frame || len < 6) return false;
      const size_t components = at(body);
      if (len != 6 + 2 * components) return false;
      const unsigned spectral_start = at(body + 1 + 2 * components);
      const unsigned spectral_end = at(body + 2 + 2 * components);
      if ((frame_quant & ~dqt) != 0) return false;
      for (size_t c = 0; c < components; ++c) {
        const unsigned tables = at(body + 2 + 2 * c), td = tables >> 4, ta = tables & 15;
        if (td > 3 || ta > 3) return false;
        // A sequential scan always decodes both (the decoder takes its end as 63 whatever it says).
        if ((!progressive || spectral_start == 0) && !(dc & 1u << td)) return false;
        if ((!progressive || spectral_end > 0) && !(ac & 1u << ta)) return false;
      }
      // The entropy-coded data runs to the next marker that is neither a stuffed 0xFF nor a restart.
      i = end;
      while (i + 1 < n && !(at(i) == 0xFF && at(i + 1) != 0x00 && !(at(i + 1) >= 0xD0 && at(i + 1) <= 0xD7))) ++i;
      continue;
    }
    i = end;
  }
  return true;  // cut short: the decoder reports that itself
}

}  // namespace eng::render
