/*
 * Renders glyphs on demand into one shared atlas and remembers them per font and size.
 * FontLibrary::get opens a Font once per name; Font::glyph then answers from its cache, borrows
 * from a fallback face, or renders with FreeType and packs the bitmap. Fonts write the atlas, the
 * missing set and the overflow flag through a pointer back to their library, so they must not
 * outlive it. A full atlas stays full until reset_glyphs empties it together with the glyph
 * caches.
 */
#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/asset_db.h"
#include "engine/core/log.h"

namespace eng::ui {

// ---- atlas ----

GlyphAtlas::GlyphAtlas(int size) : size_(size) {}

void GlyphAtlas::allocate() {
  image_.width = image_.height = size_;
  // White everywhere: glyphs only write coverage into alpha. One row made, then copied.
  const size_t row = static_cast<size_t>(size_) * 4;
  // On a second call the size is unchanged and resize keeps the old pixels; it is the fill and the
  // row copies below that wipe old coverage.
  image_.rgba.resize(row * static_cast<size_t>(size_));
  uint8_t* first = image_.rgba.data();
  for (size_t i = 0; i < row; i += 4) {
    first[i] = first[i + 1] = first[i + 2] = 255;
    first[i + 3] = 0;
  }
  for (size_t y = 1; y < static_cast<size_t>(size_); ++y) std::memcpy(first + y * row, first, row);
}

const render::Image& GlyphAtlas::image() {
  if (image_.rgba.empty()) allocate();
  return image_;
}

void GlyphAtlas::clear() {
  // An atlas that was never drawn to stays unallocated here.
  if (!image_.rgba.empty()) allocate();
  shelf_x_ = shelf_y_ = shelf_h_ = 0;
  dirty_ = true;
  ++generation_;
}

bool GlyphAtlas::insert(int w, int h, const uint8_t* rows, int pitch, int& x, int& y) {
  const int pad = 1;  // keeps neighbours out of each other's filtering
  // A glyph too large for even an empty atlas is turned away before it can disturb the current
  // shelf.
  if (w + pad > size_ || h + pad > size_) return false;
  // Shelves fill left to right and stack upwards. With size 1024 and shelf_x_ at 1000, a glyph 30
  // wide needs 1031, so a new shelf starts above the tallest glyph of this one.
  if (shelf_x_ + w + pad > size_) {
    shelf_y_ += shelf_h_;
    shelf_x_ = 0;
    shelf_h_ = 0;
  }
  if (shelf_y_ + h + pad > size_) return false;
  if (image_.rgba.empty()) allocate();
  x = shelf_x_;
  y = shelf_y_;
  for (int r = 0; r < h; ++r) {
    // Bitmap row 0 is the glyph's top; atlas rows run bottom to top.
    const uint8_t* src = rows + static_cast<ptrdiff_t>(r) * pitch;
    // For h = 3 and y = 10, source row 0 lands in atlas row 12 and row 2 in row 10.
    size_t dst_row = static_cast<size_t>(y + h - 1 - r);
    uint8_t* dst = image_.rgba.data() + (dst_row * static_cast<size_t>(size_) + static_cast<size_t>(x)) * 4;
    for (int c = 0; c < w; ++c) dst[c * 4 + 3] = src[c];
  }
  shelf_x_ += w + pad;
  shelf_h_ = std::max(shelf_h_, h + pad);
  dirty_ = true;
  return true;
}

// ---- FreeType handles ----

struct FontLibrary::Lib {
  FT_Library ft = nullptr;
};

struct Font::Face {
  FT_Face face = nullptr;
};

Font::~Font() {
  // The face is released in the destructor body, while bytes_ still exists, because a face opened
  // from memory reads from that buffer. A null face marks a font that failed to open.
  if (face_ && face_->face) FT_Done_Face(face_->face);
}

bool Font::has_kerning() const { return FT_HAS_KERNING(face_->face); }

bool Font::has_glyph(char32_t cp) const { return FT_Get_Char_Index(face_->face, cp) != 0; }

namespace {

// Characters that draw nothing in any font (controls, joiners, direction marks, the byte-order
// mark): no fallback face is looked for and they are never "missing".
bool draws_nothing(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
         (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF;
}

}  // namespace

void Font::set_size(int px) {
  // One FreeType face serves every pixel size, so its current size is shared state: metrics, glyph
  // and kerning each set it before reading anything that depends on it.
  if (px == current_size_) return;
  FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(px));
  current_size_ = px;
}

FontMetrics Font::metrics(int px) {
  set_size(std::max(1, px));
  const FT_Size_Metrics& m = face_->face->size->metrics;
  // FreeType gives these in 1/64 pixel: an ascender of 1152 is 18 pixels.
  return FontMetrics{static_cast<float>(m.ascender) / 64.f, static_cast<float>(m.descender) / 64.f,
                     static_cast<float>(m.height) / 64.f};
}

// The returned reference holds until reset_glyphs, since unordered_map does not move its elements
// when it grows.
const Glyph& Font::glyph(char32_t cp, int px) {
  px = std::max(1, px);
  // Size in the upper 32 bits, codepoint in the lower: the same character at 18 and 24 pixels
  // makes two entries.
  uint64_t key = (static_cast<uint64_t>(px) << 32) | static_cast<uint64_t>(cp);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) {
    // Noted again on a cache hit, because clear_missing_glyphs may have emptied the set while the
    // glyph stayed cached.
    if (it->second.missing) library_->missing_.insert(cp);
    return it->second;
  }
  FT_UInt index = FT_Get_Char_Index(face_->face, cp);
  // Index 0 is FreeType's "no such glyph".
  if (index == 0 && !draws_nothing(cp)) {
    if (Font* other = library_->fallback_for(cp, *this); other && other != this) {
      Glyph borrowed = other->glyph(cp, px);  // same atlas: its place there is valid for this font too
      // Stored under this font's own key, so the fallback is not searched for again at this size.
      return glyphs_.emplace(key, borrowed).first->second;
    }
  }
  // Set only now, after the fallback branch, which needs no size on this face. With index 0 the
  // load below renders the font's missing box.
  set_size(px);
  Glyph g;
  g.missing = index == 0 && !draws_nothing(cp);
  if (FT_Load_Glyph(face_->face, index, FT_LOAD_RENDER) == 0) {
    FT_GlyphSlot s = face_->face->glyph;
    g.advance = static_cast<float>(s->advance.x) / 64.f;
    g.left = s->bitmap_left;
    g.top = s->bitmap_top;
    g.width = static_cast<int>(s->bitmap.width);
    g.height = static_cast<int>(s->bitmap.rows);
    if (g.width > 0 && g.height > 0) {
      g.in_atlas = library_->atlas_.insert(g.width, g.height, s->bitmap.buffer, s->bitmap.pitch, g.x, g.y);
      // The glyph is cached even without a place, so it is not tried again until reset_glyphs
      // clears the cache and this flag.
      if (!g.in_atlas) library_->overflowed_ = true;
    }
  }
  return glyphs_.emplace(key, g).first->second;
}

float Font::kerning(char32_t left, char32_t right, int px) {
  if (!FT_HAS_KERNING(face_->face)) return 0.f;
  set_size(std::max(1, px));
  FT_Vector d{0, 0};
  FT_Get_Kerning(face_->face, FT_Get_Char_Index(face_->face, left), FT_Get_Char_Index(face_->face, right),
                 FT_KERNING_DEFAULT, &d);
  return static_cast<float>(d.x) / 64.f;
}

// ---- library ----

FontLibrary::FontLibrary(int atlas_size) : lib_(std::make_unique<Lib>()), atlas_(atlas_size) {
  if (FT_Init_FreeType(&lib_->ft) != 0) {
    lib_->ft = nullptr;
    log::error("text: FreeType could not start; texts will not show");
  }
}

FontLibrary::~FontLibrary() {
  // Fonts go first: FT_Done_FreeType also destroys the faces still open, and ~Font would then
  // release them a second time.
  fonts_.clear();
  if (lib_->ft) FT_Done_FreeType(lib_->ft);
}

namespace {

char hex_digit(unsigned v) { return "0123456789ABCDEF"[v & 0xF]; }

std::string codepoint_name(char32_t cp) {
  std::string s = "U+";
  bool started = false;
  for (int shift = 20; shift >= 0; shift -= 4) {
    unsigned d = (static_cast<unsigned>(cp) >> shift) & 0xF;
    // Leading zeros are skipped only above the lowest four digits: 0x41 gives U+0041 and 0x1F600
    // gives U+1F600.
    if (d || started || shift < 16) {
      s += hex_digit(d);
      started = true;
    }
  }
  return s;
}

}  // namespace

Font* FontLibrary::open_file(const std::string& file, int face_index) {
  // The face index is part of the key because one font file can hold several faces.
  std::string key = "file:" + file + "#" + std::to_string(face_index);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  if (!lib_->ft || std::find(failed_.begin(), failed_.end(), key) != failed_.end()) return nullptr;
  std::unique_ptr<Font> f(new Font());
  f->face_ = std::make_unique<Font::Face>();
  f->library_ = this;
  f->family_ = key;
  f->file_ = file;
  if (FT_New_Face(lib_->ft, file.c_str(), face_index, &f->face_->face) != 0 || !f->face_->face ||
      !FT_IS_SCALABLE(f->face_->face)) {
    if (f->face_->face) FT_Done_Face(f->face_->face);
    // Nulled after release so that ~Font does not release it again when f goes out of scope.
    f->face_->face = nullptr;
    failed_.push_back(key);
    log::error("text: fallback font '" + file + "' cannot be read");
    return nullptr;
  }
  Font* raw = f.get();
  fonts_.emplace(key, std::move(f));
  return raw;
}

Font* FontLibrary::fallback_for(char32_t cp, const Font& primary) {
  if (auto it = fallback_by_cp_.find(cp); it != fallback_by_cp_.end()) {
    // A stored null is an answer too: it spares another search and warning, but the codepoint is
    // still noted as missing.
    if (!it->second) missing_.insert(cp);
    return it->second;
  }
  Font* found = nullptr;
  for (Font* f : fallback_faces_)
    if (f != &primary && f->has_glyph(cp)) {
      found = f;
      break;
    }
  if (!found) {
    auto [file, index] = find_font_file_with(primary.family(), cp);
    // The primary's own file is skipped, as that face was already found to lack the character.
    if (!file.empty() && file != primary.file()) found = open_file(file, index);
    // A lookup may return a font without this character, so the opened face itself is asked before
    // it is accepted.
    if (found && !found->has_glyph(cp)) found = nullptr;
    if (found && std::find(fallback_faces_.begin(), fallback_faces_.end(), found) == fallback_faces_.end())
      fallback_faces_.push_back(found);
  }
  fallback_by_cp_.emplace(cp, found);
  if (!found) {
    missing_.insert(cp);
    log::warn("text: no installed font has " + codepoint_name(cp) + "; it shows as a box");
  }
  return found;
}

Font* FontLibrary::get(std::string_view name, AssetDb* assets) {
  if (auto it = fonts_.find(name); it != fonts_.end()) return it->second.get();
  std::string key(name);
  if (std::find(failed_.begin(), failed_.end(), key) != failed_.end()) return nullptr;
  // Remembering the name makes later calls return null without retrying or logging again. The
  // half-built font is freed by its unique_ptr.
  auto fail = [&](const std::string& why) -> Font* {
    failed_.push_back(key);
    log::error("text: font '" + key + "': " + why);
    return nullptr;
  };
  if (!lib_->ft) return fail("FreeType is not available");

  std::unique_ptr<Font> f(new Font());
  f->face_ = std::make_unique<Font::Face>();
  f->library_ = this;
  f->family_ = key;
  auto ends_with = [&](const char* s) {
    size_t n = std::strlen(s);
    // Only the name's side is lowered, so the suffix passed in must be lower case; "A.TTF" then
    // matches ".ttf".
    return key.size() >= n && std::equal(key.end() - static_cast<long>(n), key.end(), s,
                                         [](char a, char b) { return std::tolower(a) == b; });
  };
  FT_Error err = 0;
  if (ends_with(".ttf") || ends_with(".otf")) {
    if (!assets) return fail("a font file needs the asset folder");
    try {
      // FreeType does not copy the buffer given to FT_New_Memory_Face, so the bytes live in the
      // Font as long as its face.
      f->bytes_ = assets->read_bytes(key);
    } catch (const std::exception& e) {
      return fail(e.what());
    }
    f->file_ = assets->path_of(key).string();
    err = FT_New_Memory_Face(lib_->ft, reinterpret_cast<const FT_Byte*>(f->bytes_.data()),
                             static_cast<FT_Long>(f->bytes_.size()), 0, &f->face_->face);
  } else {
    f->file_ = find_font_file(key);
    if (f->file_.empty()) return fail("no font file for that family");
    err = FT_New_Face(lib_->ft, f->file_.c_str(), 0, &f->face_->face);
  }
  if (err != 0 || !f->face_->face) {
    f->face_->face = nullptr;
    return fail("FreeType cannot read '" + f->file_ + "' (error " + std::to_string(err) + ")");
  }
  if (!FT_IS_SCALABLE(f->face_->face)) return fail("'" + f->file_ + "' is not a scalable font");
  Font* raw = f.get();
  fonts_.emplace(key, std::move(f));
  return raw;
}

void FontLibrary::reset_glyphs() {
  atlas_.clear();
  // Cached glyphs hold atlas positions, so they must go together with the atlas, or texts would
  // show whatever is packed there next.
  for (auto& [name, f] : fonts_) f->glyphs_.clear();
  overflowed_ = false;
}

}  // namespace eng::ui
