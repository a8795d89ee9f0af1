// The packaged content against the packaged language documents: every visible word of every scene
// and template goes through the text table, every document has every key, and every translation
// draws with the installed fonts without a single missing-glyph box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/menu/Language_Changer_Manager.h"
#include "game/menu/language_document.h"
#include "game/names.h"

namespace {

namespace fs = std::filesystem;

// The engine's demonstration scene is not part of the game: its labels are the engine's own.
const std::set<std::string> kNotGameContent = {"scenes/engine_showcase.json"};

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Numbers, signs and blanks are the same in every language; a text with a letter of any script
// is a word that needs translating.
bool has_letter(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalpha(u);
  });
}

struct Document {
  std::string file;
  game::language_document doc;
};

std::vector<Document> packaged_documents() {
  game::Language_Changer_Manager defaults;
  std::vector<Document> out;
  for (size_t i = 0; i < defaults.languageFiles.size(); ++i) {
    const std::string& id = defaults.languageFiles[i];
    if (id.empty()) continue;
    auto r = game::parse_language_document(read_file(fs::path(SNIPER_ASSET_DIR) / id), id);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.document.id, static_cast<int>(i)) << id << ": its ID must be its position in the list";
    out.push_back({id, r.document});
  }
  return out;
}

struct Found {
  std::string file, object, text;
  bool translated;
  float width = -1;  // canvas units the label has, where its rectangle says so; -1 when unknown
  int font_size = 14;
  bool wrap = true;
};

// The width of an object's rectangle in canvas units: a fixed size (both anchors at one point), or
// the parent's width for a rectangle stretched over it; -1 when the layout alone cannot tell.
float rect_width(const eng::Json& components, float parent_width) {
  for (const auto& c : components) {
    if (!c.is_object() || c.value("type", "") != "RectTransform") continue;
    auto amin = c.value("anchor_min", std::vector<float>{0.5f, 0.5f});
    auto amax = c.value("anchor_max", std::vector<float>{0.5f, 0.5f});
    auto size = c.value("size_delta", std::vector<float>{100.f, 100.f});
    if (amin.size() < 2 || amax.size() < 2 || size.size() < 2) return -1;
    if (amin[0] == amax[0]) return size[0];
    if (amin[0] == 0 && amax[0] == 1 && parent_width > 0) return parent_width + size[0];
    return -1;
  }
  return parent_width;  // no rectangle: the parent's whole one
}

void collect_texts(const eng::Json& o, const std::string& file, const std::string& path, std::vector<Found>& out,
                   float parent_width = -1) {
  if (o.is_array()) {
    for (const auto& x : o) collect_texts(x, file, path, out, parent_width);
    return;
  }
  if (!o.is_object()) return;
  std::string here = path;
  float width = parent_width;
  if (auto n = o.find("name"); n != o.end() && n->is_string()) here += "/" + n->get<std::string>();
  if (auto comps = o.find("components"); comps != o.end() && comps->is_array()) {
    width = rect_width(*comps, parent_width);
    bool translated = false;
    const eng::Json* text = nullptr;
    for (const auto& c : *comps) {
      if (!c.is_object() || !c.contains("type")) continue;
      const std::string type = c["type"].get<std::string>();
      if (type == "Text") text = &c;
      if (type == "Langauge_Changer_UI_Text") translated = true;
      if (type == "language_changer") translated = true;  // swaps its own texts per language
      if (type == "Canvas") width = 1280;                   // the landscape reference width
    }
    if (text && text->contains("text") && (*text)["text"].is_string())
      out.push_back({file, here, (*text)["text"].get<std::string>(), translated, width,
                     text->value("font_size", 14), text->value("wrap", true)});
  }
  // A scene may set a template's label text in its overrides.
  if (auto ov = o.find("overrides"); ov != o.end() && ov->is_object())
    for (auto it = ov->begin(); it != ov->end(); ++it)
      if (it.key().ends_with(":Text") && it.value().is_object() && it.value().contains("text"))
        out.push_back({file, here + "/" + it.key(), it.value()["text"].get<std::string>(), true});
  for (auto it = o.begin(); it != o.end(); ++it)
    if (it.key() != "components" && it.key() != "overrides") collect_texts(it.value(), file, here, out, width);
}

std::vector<Found> packaged_texts() {
  std::vector<Found> out;
  const fs::path root(SNIPER_ASSET_DIR);
  for (const char* dir : {"scenes", "templates"})
    for (const auto& e : fs::recursive_directory_iterator(root / dir)) {
      if (e.path().extension() != ".json") continue;
      std::string rel = fs::relative(e.path(), root).generic_string();
      if (kNotGameContent.count(rel)) continue;
      collect_texts(eng::Json::parse(read_file(e.path())), rel, "", out);
    }
  return out;
}

TEST(TranslatedContent, EveryVisibleWordHasATranslationComponentAndAnEntryInEveryLanguage) {
  std::vector<Document> docs = packaged_documents();
  ASSERT_GE(docs.size(), 5u) << "English and at least four more languages";
  std::vector<Found> texts = packaged_texts();
  ASSERT_FALSE(texts.empty());
  std::set<std::string> language_names;  // a language button shows its language's own name
  for (const Document& d : docs) language_names.insert(d.doc.name);
  size_t words = 0;
  for (const Found& f : texts) {
    if (!has_letter(f.text)) continue;  // numbers and values written at run time
    if (!f.translated && language_names.count(f.text)) continue;
    ++words;
    EXPECT_TRUE(f.translated) << f.file << ": " << f.object << ": \"" << f.text
                              << "\" has no Langauge_Changer_UI_Text";
    if (!f.translated) continue;
    for (const Document& d : docs)
      EXPECT_TRUE(d.doc.texts.count(f.text)) << f.file << ": " << f.object << ": \"" << f.text
                                             << "\" has no entry in " << d.file;
  }
  EXPECT_GT(words, 0u);
  // Words the game writes into labels itself.
  for (std::string_view term : game::terms::written_at_run_time)
    for (const Document& d : docs)
      EXPECT_TRUE(d.doc.texts.count(std::string(term))) << "\"" << term << "\" has no entry in " << d.file;
}

TEST(TranslatedContent, EveryDocumentHasTheKeysOfEnglishAndNoOthers) {
  std::vector<Document> docs = packaged_documents();
  auto en = std::find_if(docs.begin(), docs.end(), [](const Document& d) { return d.doc.name == "English"; });
  ASSERT_NE(en, docs.end());
  for (const Document& d : docs) {
    for (const auto& [key, text] : en->doc.texts) {
      EXPECT_TRUE(d.doc.texts.count(key)) << d.file << " lacks \"" << key << "\"";
      if (auto it = d.doc.texts.find(key); it != d.doc.texts.end()) {
        EXPECT_FALSE(it->second.empty()) << d.file << ": \"" << key << "\" is empty";
      }
    }
    for (const auto& [key, text] : d.doc.texts)
      EXPECT_TRUE(en->doc.texts.count(key)) << d.file << " has \"" << key << "\", which English lacks";
  }
}

TEST(TranslatedContent, EveryTranslationDrawsWithoutAMissingGlyph) {
  std::vector<Document> docs = packaged_documents();
  eng::ui::FontLibrary fonts;
  eng::ui::Font* font = fonts.get("DejaVu Sans");
  ASSERT_NE(font, nullptr);
  std::set<std::string> scripts_needing_fallback;
  for (const Document& d : docs)
    for (const auto& [key, text] : d.doc.texts) {
      const bool rtl = d.doc.id == game::Language_Changer_Manager::right_to_left_language;
      const std::string shown = rtl ? eng::ui::shape_right_to_left(text) : text;
      fonts.clear_missing_glyphs();
      eng::ui::TextLayout l = eng::ui::layout_text(*font, shown, 24, eng::ui::Rect{{0, 0}, {2000, 200}},
                                                   eng::ui::TextAnchor::MiddleCenter, false);
      EXPECT_TRUE(fonts.missing_glyphs().empty()) << d.file << ": \"" << key << "\" shows "
                                                  << fonts.missing_glyphs().size() << " missing glyph(s)";
      for (char32_t c : eng::ui::decode_utf8(shown))
        if (!font->has_glyph(c) && c > 0x20) scripts_needing_fallback.insert(d.file);
      EXPECT_FALSE(l.glyphs.empty()) << d.file << ": \"" << key << "\" draws nothing";
    }
  // The table includes a language the default face cannot draw alone: the fallback is exercised.
  EXPECT_FALSE(scripts_needing_fallback.empty());
}

// One-line labels must hold every translation. Wrapped labels may take more lines, except in a
// right-to-left language: its texts are laid out in screen order, so a wrapped line break would
// put the end of the sentence first (such a text carries its own line breaks instead).
TEST(TranslatedContent, EveryTranslationFitsItsOneLineLabel) {
  std::vector<Document> docs = packaged_documents();
  eng::ui::FontLibrary fonts;
  eng::ui::Font* font = fonts.get("DejaVu Sans");
  ASSERT_NE(font, nullptr);
  size_t measured = 0;
  for (const Found& f : packaged_texts()) {
    if (!f.translated || f.width <= 0) continue;  // a size the layout decides
    for (const Document& d : docs) {
      auto it = d.doc.texts.find(f.text);
      if (it == d.doc.texts.end()) continue;  // reported by the test above
      const bool rtl = d.doc.id == game::Language_Changer_Manager::right_to_left_language;
      if (f.wrap && !rtl) continue;
      eng::ui::TextLayout l = eng::ui::layout_text(*font, rtl ? eng::ui::shape_right_to_left(it->second) : it->second,
                                                   f.font_size, eng::ui::Rect{{0, 0}, {f.width, 200}},
                                                   eng::ui::TextAnchor::MiddleCenter, false);
      ++measured;
      EXPECT_LE(l.width, f.width) << f.file << ": " << f.object << ": \"" << it->second << "\" (" << d.file
                                  << ") is " << l.width << " wide in a label of " << f.width;
    }
  }
  EXPECT_GT(measured, 0u);
}

}  // namespace
