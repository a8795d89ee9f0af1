#pragma once
// Lays out a UTF-8 string in a box: lines (explicit "\n", and greedy word wrapping when asked),
// horizontal alignment per line, vertical alignment of the block. Everything in pixels; the box
// is given in the same frame the glyph rectangles come out in.
//
// A line's width is the sum of its glyph advances plus kerning, without trailing blanks. The
// block's height is ascender - descender of the first line plus one line height per further line.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/ui_math.h"

namespace eng::ui {

// Horizontal x vertical, numbered as scene files give them.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

// The same vertical place with left and right swapped (centred anchors stay).
TextAnchor mirrored_anchor(TextAnchor a);

struct PlacedGlyph {
  char32_t codepoint = 0;
  Rect rect;  // pixels, in the box's frame
  int atlas_x = 0, atlas_y = 0;
};

struct TextLine {
  float x = 0;         // pen start, before snapping to a whole pixel
  float baseline = 0;
  float width = 0;
  size_t first_glyph = 0, glyph_count = 0;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;  // only glyphs with pixels (blanks take room but no quad)
  std::vector<TextLine> lines;
  float width = 0;   // widest line
  float height = 0;  // the block
  FontMetrics metrics;
  int pixel_size = 0;
  uint64_t atlas_generation = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decode_utf8(std::string_view s);

TextLayout layout_text(Font& font, std::string_view utf8, int pixel_size, const Rect& box, TextAnchor anchor,
                       bool wrap, float line_spacing = 1.f);

}  // namespace eng::ui
