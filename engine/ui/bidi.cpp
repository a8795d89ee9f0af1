/*
 * Turns logical-order UTF-8 into shaped text in screen order, one line at a time, with FriBidi
 * doing the work. The text is decoded to code points, split at newlines, shaped, reordered and
 * encoded again. Each line is a paragraph of its own, so nothing in one line affects the direction
 * of the next.
 */
#include "engine/ui/bidi.h"

#include <fribidi.h>

#include <vector>

#include "engine/ui/text_layout.h"

namespace eng::ui {

namespace {

// For example U+0628 becomes D8 A8, and its joined form U+FE91 becomes EF BA 91.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// One line, logical order in, screen order out.
std::u32string shape_line(const std::u32string& line) {
  const auto n = static_cast<FriBidiStrIndex>(line.size());
  if (n == 0) return {};
  std::vector<FriBidiChar> text(line.begin(), line.end());
  std::vector<FriBidiCharType> types(line.size());
  std::vector<FriBidiBracketType> brackets(line.size());
  std::vector<FriBidiLevel> levels(line.size());
  std::vector<FriBidiArabicProp> joining(line.size());
  fribidi_get_bidi_types(text.data(), n, types.data());
  fribidi_get_bracket_types(text.data(), n, types.data(), brackets.data());
  // Fixed, not detected, so a line that starts with a Latin word still runs from the right.
  FriBidiParType direction = FRIBIDI_PAR_RTL;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
    return line;  // out of memory in FriBidi: show the text unshaped rather than nothing
  fribidi_get_joining_types(text.data(), n, joining.data());
  fribidi_join_arabic(types.data(), n, levels.data(), joining.data());
  const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
  // Works on the text in place and must come before reordering, because joining depends on
  // neighbours in logical order.
  fribidi_shape(flags, levels.data(), n, joining.data(), text.data());
  // Runs are reversed from the highest level down. With letters A B, a space and 12, the levels
  // are 1 1 1 2 2: first the digits flip, then the whole line, giving 12, a space, B A. On failure
  // the untouched input is returned, not the half-finished text.
  if (fribidi_reorder_line(flags, types.data(), n, 0, direction, levels.data(), text.data(), nullptr) == 0)
    return line;
  std::u32string out;
  out.reserve(line.size());
  // A ligature leaves a filler where its second letter was; explicit direction marks draw nothing.
  for (FriBidiChar c : text)
    if (c != FRIBIDI_CHAR_FILL && !FRIBIDI_IS_EXPLICIT_OR_BN(fribidi_get_bidi_type(c))) out.push_back(c);
  return out;
}

}  // namespace

std::string shape_right_to_left(std::string_view utf8) {
  std::u32string all = decode_utf8(utf8);
  std::string out;
  // Only a starting size: joined forms take three bytes where the plain letters took two.
  out.reserve(utf8.size());
  size_t begin = 0;
  while (true) {
    size_t end = all.find(U'\n', begin);
    std::u32string line = all.substr(begin, end == std::u32string::npos ? std::u32string::npos : end - begin);
    for (char32_t c : shape_line(line)) append_utf8(out, c);
    if (end == std::u32string::npos) break;
    out += '\n';
    // After a final newline this equals the length, which substr accepts, so the last empty line
    // is kept.
    begin = end + 1;
  }
  return out;
}

}  // namespace eng::ui
