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
