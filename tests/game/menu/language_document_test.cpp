// The language document reader: what it takes, and that every kind of damage is refused with a
// message naming the document and the field.
#include <gtest/gtest.h>

#include "game/menu/language_document.h"

namespace {

TEST(LanguageDocument, ReadsNumberNameAndEveryKeyedChild) {
  // The literal opens directly with the XML declaration because XML allows nothing before it, not
  // even a line break.
  auto r = game::parse_language_document(R"(<?xml version="1.0" encoding="UTF-8"?>
<Language ID="3" LANG="Русский">
  <text key="PAUSED">ПАУЗА</text>
  <word key="A &amp; B">A &amp; B &#x263A;</word>
  <!-- a comment is not a text -->
  <text key="EMPTY"></text>
</Language>)",
                                         "lang/ru.xml");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.document.id, 3);
  EXPECT_EQ(r.document.name, "Русский");
  // Three entries: both `text` and `word` elements count, the comment adds none, and an element
  // with an empty text is still kept as an entry.
  ASSERT_EQ(r.document.texts.size(), 3u);
  EXPECT_EQ(r.document.texts.at("PAUSED"), "ПАУЗА");
  // Entities are decoded in the key as well as in the text, so `A &amp; B` is looked up as "A & B"
  // and `&#x263A;` becomes the character U+263A.
  EXPECT_EQ(r.document.texts.at("A & B"), "A & B \u263A");
  EXPECT_EQ(r.document.texts.at("EMPTY"), "");
}

TEST(LanguageDocument, RefusesDamageNamingTheField) {
  struct Case {
    const char* what;
    std::string xml;
    // A piece the message must contain. For a child without a usable key it is the element name
    // and its position counted from 1, so the second child `b` is "b #2".
    const char* field;
  };
  // "99999999999" does not fit a 32-bit int. In the last case \xC3 opens a two-byte sequence that
  // \x28 cannot continue.
  const Case cases[] = {
      {"empty", "", "XML"},
      {"not XML", "ID=1 LANG=English", "XML"},
      {"cut short", R"(<Language ID="1" LANG="English"><text key="A">a</te)", "XML"},
      {"another root", R"(<Lang ID="1" LANG="English"/>)", "root"},
      {"no ID", R"(<Language LANG="English"/>)", "ID"},
      {"ID not a number", R"(<Language ID="one" LANG="English"/>)", "ID"},
      {"ID with trailing junk", R"(<Language ID="1x" LANG="English"/>)", "ID"},
      {"ID negative", R"(<Language ID="-1" LANG="English"/>)", "ID"},
      {"ID too large", R"(<Language ID="99999999999" LANG="English"/>)", "ID"},
      {"ID empty", R"(<Language ID="" LANG="English"/>)", "ID"},
      {"no LANG", R"(<Language ID="1"/>)", "LANG"},
      {"child without key", R"(<Language ID="1" LANG="English"><text>a</text></Language>)", "text #1"},
      {"empty key", R"(<Language ID="1" LANG="English"><a key="x">x</a><b key="">y</b></Language>)", "b #2"},
      {"key twice", R"(<Language ID="1" LANG="English"><t key="OK">OK</t><t key="OK">Ok</t></Language>)",
       "key \"OK\""},
      {"text not UTF-8", std::string(R"(<Language ID="1" LANG="English"><t key="OK">)") + "\xC3\x28" + "</t></Language>",
       "key \"OK\""},
  };
  for (const Case& c : cases) {
    auto r = game::parse_language_document(c.xml, "lang/xx.xml");
    EXPECT_FALSE(r.ok) << c.what;
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the document's name.
    EXPECT_EQ(r.error.rfind("lang/xx.xml: ", 0), 0u) << c.what << ": " << r.error;
    EXPECT_NE(r.error.find(c.field), std::string::npos) << c.what << ": " << r.error;
  }
}

}  // namespace
