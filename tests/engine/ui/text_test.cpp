// Text: metrics checked against FreeType directly, alignment, wrapping, UTF-8, and the Text
// component's glyph quads and atlas texture.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ui_fixture.h"

namespace uitest {
namespace {

// What FreeType itself says about a one-line string: the advance sum with kerning, and the
// vertical extent, computed here without the layout code.
struct Measured {
  // The pen's total advance, blanks and side bearings included, so it is not the width of the ink.
  float width = 0;
  int visible = 0;
  float ascender = 0, descender = 0, line_height = 0;
  int first_left = 0;
};

// Walks the string once as a pen would: kerning against the previous glyph, then the glyph's own
// advance. FreeType gives both in 1/64 pixel, so an advance of 640 adds 10 pixels. The checks are
// EXPECT because gtest's ASSERT macros need a function returning void.
Measured measure_with_freetype(const std::string& file, const std::u32string& s, int px) {
  Measured m;
  FT_Library lib;
  EXPECT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  EXPECT_EQ(FT_New_Face(lib, file.c_str(), 0, &face), 0);
  FT_Set_Pixel_Sizes(face, 0, px);
  m.ascender = face->size->metrics.ascender / 64.f;
  m.descender = face->size->metrics.descender / 64.f;
  m.line_height = face->size->metrics.height / 64.f;
  FT_UInt prev = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    FT_UInt gi = FT_Get_Char_Index(face, s[i]);
    if (prev && FT_HAS_KERNING(face)) {
      FT_Vector k;
      FT_Get_Kerning(face, prev, gi, FT_KERNING_DEFAULT, &k);
      m.width += k.x / 64.f;
    }
    // Rendering, not just loading, produces the bitmap whose width tells a visible glyph from a
    // blank.
    FT_Load_Glyph(face, gi, FT_LOAD_RENDER);
    m.width += face->glyph->advance.x / 64.f;
    if (face->glyph->bitmap.width > 0) ++m.visible;
    if (i == 0) m.first_left = face->glyph->bitmap_left;
    prev = gi;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return m;
}

class Texts : public ::testing::Test {
 protected:
  // Must stay above font, whose initialiser calls it. That lookup can give null, so the tests
  // assert font first.
  ui::FontLibrary fonts;
  ui::Font* font = fonts.get("DejaVu Sans");
};

TEST_F(Texts, FontconfigFindsDejaVuSans) {
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font->file().find("DejaVuSans"), std::string::npos) << font->file();
  eng::log::Capture cap;
  EXPECT_EQ(fonts.get("fonts/missing.ttf"), nullptr);  // a font file needs the asset folder
  // Asked for a second time on purpose: the failure is logged once, not at each lookup.
  EXPECT_EQ(fonts.get("fonts/missing.ttf"), nullptr);
  EXPECT_EQ(cap.count("font 'fonts/missing.ttf'"), 1);
}

TEST_F(Texts, KnownStringMatchesFreeTypeMetricsInEveryAlignment) {
  ASSERT_NE(font, nullptr);
  const std::string s = "Kill them all";
  Measured m = measure_with_freetype(font->file(), ui::decode_utf8(s), 32);
  ASSERT_EQ(m.visible, 11);  // 13 characters, two blanks

  const ui::Rect box{{100, 50}, {1100, 250}};  // 1000 x 200
  struct Case {
    ui::TextAnchor anchor;
    float x;         // where the pen starts
    float baseline;
  };
  const float h = m.ascender - m.descender;
  // y grows upwards, so the top of the box is 250. The baseline lies one ascender below the top of
  // the text: for MiddleCenter that top is the box's middle, 150, plus half the text height; for
  // LowerRight it is the bottom, 50, plus the full height.
  const Case cases[] = {
      {ui::TextAnchor::UpperLeft, 100, 250 - m.ascender},
      {ui::TextAnchor::MiddleCenter, 100 + (1000 - m.width) / 2, 150 + h / 2 - m.ascender},
      {ui::TextAnchor::LowerRight, 1100 - m.width, 50 + h - m.ascender},
      {ui::TextAnchor::UpperCenter, 100 + (1000 - m.width) / 2, 250 - m.ascender},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    ui::TextLayout t = ui::layout_text(*font, s, 32, box, c.anchor, false);
    EXPECT_EQ(t.glyphs.size(), 11u);
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_NEAR(t.width, m.width, 1e-3f);
    EXPECT_NEAR(t.height, h, 1e-3f);
    EXPECT_NEAR(t.lines[0].x, c.x, 1e-3f);
    EXPECT_NEAR(t.lines[0].baseline, c.baseline, 1e-3f);
    // The first glyph's bitmap starts at the (whole-pixel) pen plus FreeType's left bearing.
    EXPECT_FLOAT_EQ(t.glyphs[0].rect.min.x, std::round(c.x) + m.first_left);
    // Glyphs go left to right and stay on the line.
    for (size_t i = 1; i < t.glyphs.size(); ++i) EXPECT_GT(t.glyphs[i].rect.min.x, t.glyphs[i - 1].rect.min.x);
    EXPECT_EQ(t.glyphs.back().codepoint, U'l');
  }
}

TEST_F(Texts, WrapsAtBlanksAndBreaksWordsTooLongForALine) {
  ASSERT_NE(font, nullptr);
  Measured first = measure_with_freetype(font->file(), U"Kill them", 32);
  Measured rest = measure_with_freetype(font->file(), U"all", 32);
  // One pixel wider than "Kill them", so the first two words fit and "all" has to go to the next
  // line.
  ui::Rect box{{0, 0}, {first.width + 1, 500}};
  ui::TextLayout t = ui::layout_text(*font, "Kill them all", 32, box, ui::TextAnchor::UpperLeft, true);
  ASSERT_EQ(t.lines.size(), 2u);
  EXPECT_EQ(t.lines[0].glyph_count, 8u);
  EXPECT_EQ(t.lines[1].glyph_count, 3u);
  // The blank at which the line breaks is not part of its width: first was measured without it.
  EXPECT_NEAR(t.lines[0].width, first.width, 1e-3f);
  EXPECT_NEAR(t.lines[1].width, rest.width, 1e-3f);
  EXPECT_NEAR(t.lines[0].baseline - t.lines[1].baseline, first.line_height, 1e-3f);
  // line_height counts only between baselines, so n lines take ascender - descender + (n - 1) *
  // line_height; here n is 2.
  EXPECT_NEAR(t.height, first.ascender - first.descender + first.line_height, 1e-3f);

  // A box narrower than any word: lines of single letters, never empty ones, never too wide
  // unless one letter alone is.
  ui::TextLayout narrow = ui::layout_text(*font, "Kill them", 32, {{0, 0}, {25, 500}}, ui::TextAnchor::UpperLeft, true);
  size_t glyphs = 0;
  for (const ui::TextLine& l : narrow.lines) {
    EXPECT_GE(l.glyph_count, 1u);
    if (l.glyph_count > 1) {
      EXPECT_LE(l.width, 25.f);
    }
    glyphs += l.glyph_count;
  }
  EXPECT_EQ(glyphs, 8u);
  EXPECT_GE(narrow.lines.size(), 5u);

  // Line breaks in the text are kept with wrapping off too; a CR LF counts once.
  ui::TextLayout lines = ui::layout_text(*font, "a\r\nbb\n\nc", 20, box, ui::TextAnchor::UpperLeft, false);
  // The lines are "a", "bb", an empty one and "c": two breaks in a row keep the empty line between
  // them.
  ASSERT_EQ(lines.lines.size(), 4u);
  EXPECT_EQ(lines.lines[2].glyph_count, 0u);
  EXPECT_EQ(lines.glyphs.size(), 4u);
  EXPECT_EQ(ui::layout_text(*font, "", 20, box, ui::TextAnchor::UpperLeft, true).lines.size(), 0u);
}

TEST_F(Texts, FontFilesAmongTheAssetsLoadAndBadOnesAreRefused) {
  ASSERT_NE(font, nullptr);
  auto dir = std::filesystem::temp_directory_path() / ("ui_fonts_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "fonts");
  std::filesystem::copy_file(font->file(), dir / "fonts" / "body.ttf");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the font library reads it.
  std::ofstream(dir / "fonts" / "broken.ttf") << "this is no font";
  eng::AssetDb db(dir);
  ui::Font* body = fonts.get("fonts/body.ttf", &db);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->metrics(32).line_height, font->metrics(32).line_height);
  EXPECT_EQ(body->glyph(U'K', 32).advance, font->glyph(U'K', 32).advance);
  eng::log::Capture cap;
  EXPECT_EQ(fonts.get("fonts/broken.ttf", &db), nullptr);
  EXPECT_TRUE(cap.contains("FreeType cannot read"));
  std::filesystem::remove_all(dir);
}

// Bad input costs one U+FFFD per byte in these cases: the three bytes of an encoded surrogate give
// three. Decoding goes on at the next byte, so the b after \xFF survives. That literal is split in
// two because the hex escape would otherwise take the b as another digit.
TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  const std::pair<std::string, std::u32string> cases[] = {
      {"Kill", U"Kill"},
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a\xC3", U"a\uFFFD"},                  // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xFF" "b", U"\uFFFDb"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(ui::decode_utf8(in), want) << in;
}

TEST_F(UiFixture, TextComponentDrawsSharpGlyphsFromTheAtlas) {
  RecordingRenderer r;
  ui_sys.set_renderer(&r);
  input.set_screen_size(2560, 1440);  // canvas scale 2
  eng::Object& c = canvas();
  eng::Object& label = element(c, "label", {640, 360}, {600, 100});
  auto* text = label.add_component<ui::Text>();
  text->text = "Kill them all";
  text->font_size = 16;
  text->alignment = ui::TextAnchor::MiddleCenter;
  text->color = eng::Color(1, 1, 0, 1);
  auto q = r.frame().quads;
  ASSERT_EQ(q.size(), 11u);
  EXPECT_EQ(text->last_layout().pixel_size, 32);  // 16 units at scale 2
  ASSERT_NE(q[0].texture, 0u);
  for (const auto& g : q) {
    EXPECT_EQ(g.texture, q[0].texture);
    EXPECT_EQ(g.color, eng::Color(1, 1, 0, 1));
    EXPECT_EQ(g.min, glm::round(g.min));  // whole pixels
    // The quad's size in pixels is its size in the atlas.
    Vec2 uv = (g.uv_max - g.uv_min) * float(ui_sys.fonts().atlas().size());
    // uv runs from 0 to 1 across the atlas, so times its side it gives texels. Equal sizes mean
    // one texel per pixel, with no scaling to blur the glyphs.
    EXPECT_NEAR(uv.x, g.max.x - g.min.x, 1e-3f);
    EXPECT_NEAR(uv.y, g.max.y - g.min.y, 1e-3f);
  }
  // Centred on the label's centre (pixels 1280, 720).
  float left = q.front().min.x, right = q.back().max.x;
  // Centring goes by the pen's advance, not the ink, and glyphs sit on whole pixels, so the
  // visible edges may be a few pixels off centre.
  EXPECT_NEAR((left + right) / 2, 1280, 3.f);
  EXPECT_EQ(r.creates, 1);
  int updates = r.updates;
  r.frame();
  EXPECT_EQ(r.updates, updates);  // nothing new to upload
  text->text = "XYZ";
  r.frame();
  // X, Y and Z are new to the atlas, yet all three go up in a single update.
  EXPECT_EQ(r.updates, updates + 1);
  EXPECT_FALSE(text->raycast_target);
  // r dies at the end of this body while the fixture's ui_sys lives on, so it has to be detached
  // here.
  ui_sys.set_renderer(nullptr);
}

TEST(GlyphAtlas, RunsOutOfRoomAndStartsAfresh) {
  ui::FontLibrary small(64);
  ui::Font* f = small.get("DejaVu Sans");
  ASSERT_NE(f, nullptr);
  for (char32_t c = U'A'; c <= U'Z'; ++c) f->glyph(c, 40);
  EXPECT_TRUE(small.atlas_overflowed());
  uint64_t gen = small.atlas().generation();
  small.reset_glyphs();
  EXPECT_FALSE(small.atlas_overflowed());
  // The changed generation is how a reset shows from outside. f stays usable across it and puts
  // its glyphs into the emptied atlas again.
  EXPECT_NE(small.atlas().generation(), gen);
  EXPECT_TRUE(f->glyph(U'A', 40).in_atlas);
}

}  // namespace
}  // namespace uitest
