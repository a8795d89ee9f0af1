#pragma once
// Fonts over FreeType, found by family name through fontconfig ("DejaVu Sans") or loaded from a
// font file among the assets ("fonts/x.ttf"). Glyphs are rendered on first use at the pixel size
// asked for and packed into one shared atlas (an RGBA image: white, coverage in alpha) that the
// interface uploads as a texture.
//
// A codepoint the font lacks is drawn from a fallback face: the installed font fontconfig picks
// for that character (asked once per codepoint, the answer kept). Only when no installed font has
// it does the font's own "missing" box show; the library notes such codepoints.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_2d.h"

namespace eng {
class AssetDb;
}

namespace eng::ui {

struct Glyph {
  int x = 0, y = 0;          // place in the atlas (pixels, from the bottom-left)
  int width = 0, height = 0;  // bitmap size; 0 for blanks
  int left = 0, top = 0;      // bitmap offset from the pen position on the baseline
  float advance = 0;          // pixels to the next pen position
  bool in_atlas = true;       // false when the atlas had no room
  bool missing = false;       // no installed font has it: the primary font's box is shown
};

struct FontMetrics {
  float ascender = 0;    // above the baseline, pixels
  float descender = 0;   // below the baseline, negative
  float line_height = 0; // baseline to baseline
};

// Shelf-packed glyph images.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(int size = 1024);
  // Copies a coverage bitmap (top row first, as FreeType gives it); false when full.
  bool insert(int w, int h, const uint8_t* rows, int pitch, int& x, int& y);
  void clear();
  int size() const { return size_; }
  const render::Image& image();  // made on first use: many interfaces never show a text
  bool dirty() const { return dirty_; }
  void mark_clean() { dirty_ = false; }
  uint64_t generation() const { return generation_; }  // changes when cleared

 private:
  void allocate();
  int size_;
  render::Image image_;
  int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
  bool dirty_ = true;
  uint64_t generation_ = 1;
};

class FontLibrary;

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& file() const { return file_; }
  const std::string& family() const { return family_; }
  FontMetrics metrics(int pixel_size);
  const Glyph& glyph(char32_t codepoint, int pixel_size);
  // Extra advance between two glyphs (usually negative), pixels.
  float kerning(char32_t left, char32_t right, int pixel_size);
  bool has_kerning() const;
  // This face itself has a glyph for the codepoint (fallback faces not asked).
  bool has_glyph(char32_t codepoint) const;

 private:
  friend class FontLibrary;
  Font() = default;
  void set_size(int pixel_size);
  struct Face;
  std::unique_ptr<Face> face_;
  FontLibrary* library_ = nullptr;
  std::string file_, family_;
  std::string bytes_;  // font file held for FreeType when loaded from memory
  int current_size_ = 0;
  std::unordered_map<uint64_t, Glyph> glyphs_;
};

// Owns FreeType, the fonts and the atlas. One per interface system.
class FontLibrary {
 public:
  explicit FontLibrary(int atlas_size = 1024);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // A family name ("DejaVu Sans") looked up through fontconfig, or an asset id of a .ttf/.otf file
  // (needs `assets`). Null, with one error logged per name, when it cannot be had.
  Font* get(std::string_view name, AssetDb* assets = nullptr);
  // The font file fontconfig picks for a family name; empty when it has none.
  static std::string find_font_file(std::string_view family);
  // The file (and face index in it) of a font that has `cp`, preferring ones near `family`;
  // empty when the system knows none.
  static std::pair<std::string, int> find_font_file_with(std::string_view family, char32_t cp);

  // The face that draws `codepoint` in place of `primary`, which lacks it: a face already opened
  // for an earlier fallback, else the installed font fontconfig picks for that character (near
  // `primary`'s family). Null when no installed font has it. Answers are kept per codepoint.
  Font* fallback_for(char32_t codepoint, const Font& primary);
  // Codepoints asked for that no installed font has (drawn as the font's box), since the last clear.
  const std::set<char32_t>& missing_glyphs() const { return missing_; }
  void clear_missing_glyphs() { missing_.clear(); }

  GlyphAtlas& atlas() { return atlas_; }
  // The atlas ran out of room during this frame's drawing: glyphs are missing.
  bool atlas_overflowed() const { return overflowed_; }
  // Empties the atlas and every font's glyphs (they are rendered again on next use).
  void reset_glyphs();

 private:
  friend class Font;
  struct Lib;
  std::unique_ptr<Lib> lib_;
  std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts_;
  std::vector<std::string> failed_;
  Font* open_file(const std::string& file, int face_index);
  std::vector<Font*> fallback_faces_;                  // in the order they were first needed
  std::unordered_map<char32_t, Font*> fallback_by_cp_;  // null: no installed font has it
  std::set<char32_t> missing_;
  GlyphAtlas atlas_;
  bool overflowed_ = false;
};

}  // namespace eng::ui
