/*
 * Turns the XML text of one language into a number, a name and a key-to-translation map, or into
 * an error that names the source and the field. Checks run from the outside in (XML syntax, root
 * element, ID, LANG, then the children in order), and the first failure ends the parse. ok is set
 * only after the last child has passed, so a refused result can still hold entries read earlier,
 * and callers must test ok first.
 */
#include "game/menu/language_document.h"

#include <pugixml.hpp>

#include <charconv>
#include <string>

namespace game {

namespace {

bool valid_utf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = s.size(), i = 0;
  while (i < n) {
    unsigned char c = p[i];
    // The high bits of the lead byte give the sequence length. A continuation byte in lead
    // position (10xxxxxx) or a byte from 0xF8 up gives 0 and is refused.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > n) return false;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] >> 6) != 0x2) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin refuses overlong forms: C0 80 decodes to 0 in two bytes, below the minimum of 0x80.
    // Surrogates and values above 0x10FFFF are refused too.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

}  // namespace

language_document_result parse_language_document(std::string_view xml, std::string_view source) {
  language_document_result r;
  const std::string where(source);
  auto refuse = [&](const std::string& field, const std::string& what) {
    r.ok = false;
    r.error = where + ": " + field + ": " + what;
    return r;
  };

  pugi::xml_document doc;
  // Entities and character references are expanded; nothing is fetched from outside the text.
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed)
    return refuse("XML", std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset));

  pugi::xml_node root = doc.document_element();
  if (!root || std::string_view(root.name()) != "Language")
    return refuse("root", std::string("expected the element \"Language\", found \"") + (root ? root.name() : "") + "\"");

  pugi::xml_attribute id = root.attribute("ID");
  if (!id) return refuse("ID", "missing");
  std::string_view id_text = id.value();
  int number = 0;
  auto [end, ec] = std::from_chars(id_text.data(), id_text.data() + id_text.size(), number);
  // from_chars stops at the first character it cannot use, so "3a" leaves end short of the text's
  // end. "-1" parses and is caught by the sign test.
  if (id_text.empty() || ec != std::errc() || end != id_text.data() + id_text.size() || number < 0)
    return refuse("ID", "\"" + std::string(id_text) + "\" is not a language number");

  pugi::xml_attribute lang = root.attribute("LANG");
  if (!lang || std::string_view(lang.value()).empty()) return refuse("LANG", "missing");
  if (!valid_utf8(lang.value())) return refuse("LANG", "not UTF-8 text");

  r.document.id = number;
  r.document.name = lang.value();
  size_t index = 0;
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    ++index;
    const std::string field = std::string(child.name()) + " #" + std::to_string(index);
    pugi::xml_attribute key = child.attribute("key");
    if (!key) return refuse(field, "no \"key\" attribute");
    std::string k = key.value();
    if (k.empty()) return refuse(field, "empty \"key\"");
    if (!valid_utf8(k)) return refuse(field, "key is not UTF-8 text");
    // A child without text yields an empty string, which is accepted as its translation.
    std::string text = child.text().get();
    if (!valid_utf8(text)) return refuse("key \"" + k + "\"", "text is not UTF-8");
    // emplace does not overwrite: for a key already present, second is false and the first
    // translation stays.
    if (!r.document.texts.emplace(k, std::move(text)).second) return refuse("key \"" + k + "\"", "given twice");
  }
  r.ok = true;
  return r;
}

}  // namespace game
