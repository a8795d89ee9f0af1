// Glyphs the font lacks come from a fallback face found through fontconfig; glyphs no installed
// font has are noted (and drawn as the font's box), once per codepoint.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "ui_fixture.h"

namespace uitest {
namespace {

float freetype_advance(const std::string& file, char32_t cp, int px) {
  FT_Library lib;
  FT_Init_FreeType(&lib);
  FT_Face face;
  float adv = -1;
  if (FT_New_Face(lib, file.c_str(), 0, &face) == 0) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, cp), FT_LOAD_RENDER) == 0) adv = face->glyph->advance.x / 64.f;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  return adv;
}

TEST(TextFallback, CharactersTheFontLacksAreDrawnFromAnotherInstalledFont) {
  ui::FontLibrary fonts;
  ui::Font* font = fonts.get("DejaVu Sans");
  ASSERT_NE(font, nullptr);
  struct Case {
    const char* what;
    char32_t cp;
  };
  const Case cases[] = {{"Han", U'\u4E2D'}, {"Han", U'\u6587'}, {"full-width comma", U'\uFF0C'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(font->has_glyph(c.cp)) << "the test needs a character DejaVu Sans lacks";
    ui::Font* other = fonts.fallback_for(c.cp, *font);
    ASSERT_NE(other, nullptr) << "no installed font has it (scripts/install-deps.sh installs one)";
    EXPECT_TRUE(other->has_glyph(c.cp));
    const ui::Glyph& g = font->glyph(c.cp, 32);
    EXPECT_FALSE(g.missing);
    EXPECT_GT(g.width, 0);
    EXPECT_NEAR(g.advance, freetype_advance(other->file(), c.cp, 32), 1e-3f) << other->file();
  }
  // One face serves all of them, opened once.
  EXPECT_EQ(fonts.fallback_for(U'\u4E2D', *font), fonts.fallback_for(U'\u6587', *font));
  EXPECT_TRUE(fonts.missing_glyphs().empty());

  // Mixed with the font's own letters, in one line, left to right.
  ui::TextLayout t = ui::layout_text(*font, "A\u4E2DB", 32, ui::Rect{{0, 0}, {400, 100}}, ui::TextAnchor::UpperLeft,
                                     false);
  ASSERT_EQ(t.glyphs.size(), 3u);
  EXPECT_LT(t.glyphs[0].rect.max.x, t.glyphs[1].rect.min.x + 1);
  EXPECT_LT(t.glyphs[1].rect.max.x, t.glyphs[2].rect.min.x + 1);
}

TEST(TextFallback, CharactersNoFontHasAreNotedOnceAndInvisibleOnesNever) {
  ui::FontLibrary fonts;
  ui::Font* font = fonts.get("DejaVu Sans");
  ASSERT_NE(font, nullptr);
  eng::log::Capture log;
  const char32_t nowhere = 0x10FFFD;  // private use: no font has it
  for (int i = 0; i < 3; ++i) ui::layout_text(*font, "x\U0010FFFDx", 20, ui::Rect{{0, 0}, {400, 100}},
                                              ui::TextAnchor::UpperLeft, false);
  EXPECT_EQ(fonts.missing_glyphs(), std::set<char32_t>{nowhere});
  EXPECT_EQ(log.count("U+10FFFD"), 1) << log.text();
  EXPECT_TRUE(font->glyph(nowhere, 20).missing);

  fonts.clear_missing_glyphs();
  // Joiners, direction marks and the byte-order mark draw nothing and are never missing.
  ui::layout_text(*font, "a\u200Db\u200Fc\uFEFFd", 20, ui::Rect{{0, 0}, {400, 100}}, ui::TextAnchor::UpperLeft, false);
  EXPECT_TRUE(fonts.missing_glyphs().empty());
  // Once noted, a later use is noted again after a clear (the glyph itself is kept).
  ui::layout_text(*font, "\U0010FFFD", 20, ui::Rect{{0, 0}, {400, 100}}, ui::TextAnchor::UpperLeft, false);
  EXPECT_EQ(fonts.missing_glyphs().size(), 1u);
}

TEST(TextFallback, FallbackGlyphsSurviveAnAtlasReset) {
  ui::FontLibrary fonts(256);
  ui::Font* font = fonts.get("DejaVu Sans");
  ASSERT_NE(font, nullptr);
  const ui::Glyph before = font->glyph(U'\u4E2D', 24);
  fonts.reset_glyphs();
  const ui::Glyph& after = font->glyph(U'\u4E2D', 24);
  EXPECT_EQ(after.width, before.width);
  EXPECT_TRUE(after.in_atlas);
  EXPECT_FALSE(after.missing);
}

}  // namespace
}  // namespace uitest
