/*
 * Turns UTF-8 text into glyph rectangles placed in a pixel box. The text is decoded to codepoints,
 * and each one gets a pen position measured along its paragraph. Paragraphs are then cut into
 * index ranges, one per line, whose widths come from subtracting pen positions; last, the anchor
 * places the ranges and their visible glyphs are emitted. These steps share indices into one
 * codepoint array, which must not change once the pens are computed.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng::ui {

// Anchors are numbered row by row in three columns, so i - column is the start of the row:
// MiddleLeft (3) gives 3 + 2 = 5, MiddleRight, and MiddleCenter (4) gives 3 + 1 = 4 again.
TextAnchor mirrored_anchor(TextAnchor a) {
  int i = static_cast<int>(a);
  int column = i % 3;
  return static_cast<TextAnchor>(i - column + (2 - column));
}


std::u32string decode_utf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = s.size(), i = 0;
  while (i < n) {
    unsigned char c = p[i];
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > n) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = p[i + static_cast<size_t>(k)];
      if ((cc >> 6) != 0x2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest codepoint each length may encode, indexed by len. Bytes C0 80 decode to 0, below
    // 0x80, so this overlong form is rejected; one byte is skipped and the 80 then yields a second
    // U+FFFD.
    static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(U'\uFFFD');
      ++i;  // resynchronise on the next byte
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

namespace {

struct LineRange {
  size_t begin, end;  // end excludes trailing blanks
  float width;
};

}  // namespace

TextLayout layout_text(Font& font, std::string_view utf8, int pixel_size, const Rect& box, TextAnchor anchor,
                       bool wrap, float line_spacing) {
  TextLayout out;
  out.pixel_size = std::max(1, pixel_size);
  out.metrics = font.metrics(out.pixel_size);
  std::u32string cps = decode_utf8(utf8);
  std::erase(cps, U'\r');
  for (char32_t& c : cps)
    if (c == U'\t') c = U' ';
  const int px = out.pixel_size;

  // Pen position of every codepoint from the start of its paragraph.
  std::vector<float> pen(cps.size(), 0.f), adv(cps.size(), 0.f);
  for (size_t i = 0; i < cps.size(); ++i) {
    if (cps[i] == U'\n') continue;
    adv[i] = font.glyph(cps[i], px).advance;
    bool continues = i > 0 && cps[i - 1] != U'\n';
    if (continues) pen[i] = pen[i - 1] + adv[i - 1] + font.kerning(cps[i - 1], cps[i], px);
  }
  // Subtracting pen[b] lets a line start anywhere in its paragraph: with advances 10 and 12 and
  // kerning -1 the pens are 0 and 9, so [0, 2) measures 9 + 12 = 21.
  auto width_of = [&](size_t b, size_t e) {  // [b, e), e past the last shown codepoint
    return e > b ? pen[e - 1] + adv[e - 1] - pen[b] : 0.f;
  };
  auto trim = [&](size_t b, size_t e) {
    while (e > b && cps[e - 1] == U' ') --e;
    return e;
  };

  const float max_w = box.size().x;
  std::vector<LineRange> lines;
  size_t p = 0;
  while (!cps.empty()) {
    size_t para_end = p;
    while (para_end < cps.size() && cps[para_end] != U'\n') ++para_end;
    size_t s = p, i = p, last_space = SIZE_MAX;
    while (i < para_end) {
      if (cps[i] == U' ') {
        last_space = i++;
        continue;
      }
      // i > s keeps at least one codepoint on a line, so the loop advances even in a box narrower
      // than a glyph. With advances of 10, no kerning and max_w 35, "aa bb" overflows at the first
      // b (40), closes the line at the blank with width 20 and restarts at that b.
      if (wrap && i > s && width_of(s, i + 1) > max_w) {
        // Break at the last blank of the line, or inside a word too long for a line of its own.
        size_t end = i, next = i;
        if (last_space != SIZE_MAX && last_space > s) {
          end = last_space;
          next = last_space + 1;
        }
        size_t e = trim(s, end);
        lines.push_back({s, e, width_of(s, e)});
        while (next < para_end && cps[next] == U' ') ++next;
        s = i = next;
        last_space = SIZE_MAX;
        continue;
      }
      ++i;
    }
    size_t e = trim(s, para_end);
    lines.push_back({s, e, width_of(s, e)});
    if (para_end >= cps.size()) break;
    p = para_end + 1;
  }
  if (cps.empty()) lines.clear();
  // Empty text leaves with no lines and zero size, but with pixel_size and metrics set.
  if (lines.empty()) return out;

  const FontMetrics& m = out.metrics;
  const float step = m.line_height * line_spacing;
  out.height = (m.ascender - m.descender) + step * static_cast<float>(lines.size() - 1);
  int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  float top = row == 0 ? box.max.y : row == 1 ? box.center().y + out.height * 0.5f : box.min.y + out.height;
  float first_baseline = top - m.ascender;

  for (size_t li = 0; li < lines.size(); ++li) {
    const LineRange& r = lines[li];
    TextLine line;
    line.width = r.width;
    line.baseline = first_baseline - step * static_cast<float>(li);
    line.x = col == 0 ? box.min.x : col == 1 ? box.min.x + (max_w - r.width) * 0.5f : box.max.x - r.width;
    line.first_glyph = out.glyphs.size();
    // The line origin and the pen offset inside the line are rounded separately; line.x keeps the
    // unrounded value.
    float x0 = std::round(line.x), y0 = std::round(line.baseline);
    for (size_t i = r.begin; i < r.end; ++i) {
      const Glyph& g = font.glyph(cps[i], px);
      if (g.width <= 0 || g.height <= 0 || !g.in_atlas) continue;
      PlacedGlyph pg;
      pg.codepoint = cps[i];
      float gx = x0 + std::round(pen[i] - pen[r.begin]) + static_cast<float>(g.left);
      float gt = y0 + static_cast<float>(g.top);
      pg.rect = Rect{{gx, gt - static_cast<float>(g.height)}, {gx + static_cast<float>(g.width), gt}};
      pg.atlas_x = g.x;
      pg.atlas_y = g.y;
      out.glyphs.push_back(pg);
    }
    line.glyph_count = out.glyphs.size() - line.first_glyph;
    out.width = std::max(out.width, r.width);
    out.lines.push_back(line);
  }
  return out;
}

}  // namespace eng::ui
