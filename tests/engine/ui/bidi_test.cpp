// Right-to-left shaping: Arabic letters in their joined forms, screen order, numbers and Latin
// words kept left to right, lines kept in their order.
#include "ui_fixture.h"

namespace uitest {
namespace {

std::u32string shaped(const char* utf8) { return ui::decode_utf8(ui::shape_right_to_left(utf8)); }

TEST(RightToLeft, ShapesJoinsAndOrdersForScreen) {
  struct Case {
    const char* what;
    const char* in;
    std::u32string out;
  };
  const Case cases[] = {
      // seen (initial) + lam-alef (final ligature) + meem (isolated), drawn from the left: m, la, s
      {"one word", "سلام", U"\uFEE1\uFEFC\uFEB3"},
      // ba isolated; two words swap places, the blank stays between
      {"two words", "ب سلام", U"\uFEE1\uFEFC\uFEB3 \uFE8F"},
      {"digits keep their order", "ب 12", U"12 \uFE8F"},
      {"a Latin word keeps its order", "ب OK", U"OK \uFE8F"},
      {"the end mark goes to the left", "ب!", U"!\uFE8F"},
      {"lines keep their order", "ب\nسلام", U"\uFE8F\n\uFEE1\uFEFC\uFEB3"},
      {"nothing", "", U""},
      {"Latin alone is as written", "HOME", U"HOME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(shaped(c.in), c.out);
  }
}

TEST(RightToLeft, DamagedUtf8IsShownAsReplacementNotLost) {
  std::u32string s = shaped("\xC3(");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_NE(s.find(U'\uFFFD'), std::u32string::npos);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

TEST_F(UiFixture, RightToLeftLabelIsShapedWhenDrawnAndKeepsItsLogicalText) {
  RecordingRenderer r;
  ui_sys.set_renderer(&r);
  eng::Object& c = canvas();
  eng::Object& label = element(c, "label", {640, 360}, {600, 100});
  auto* text = label.add_component<ui::Text>();
  text->text = "سلام";
  text->wrap = false;
  r.frame();
  const size_t unshaped = text->last_layout().glyphs.size();
  EXPECT_EQ(unshaped, 4u);  // four letters, none joined
  text->right_to_left = true;
  r.frame();
  const auto& shown = text->last_layout().glyphs;
  ASSERT_EQ(shown.size(), 3u);  // lam-alef is one glyph
  EXPECT_EQ(shown[0].codepoint, U'\uFEE1');  // meem, the last letter, leftmost
  EXPECT_EQ(shown[2].codepoint, U'\uFEB3');  // seen, the first letter, rightmost
  EXPECT_EQ(text->text, "سلام");
  ui_sys.set_renderer(nullptr);
}

}  // namespace
}  // namespace uitest
