#pragma once
// One language document of the text table, read with pugixml:
//
//   <Language ID="3" LANG="Русский">
//     <text key="PAUSED">ПАУЗА</text>
//     ...
//   </Language>
//
// The root is "Language" with the decimal language number "ID" and the language's name "LANG";
// every child element carries the text's "key" attribute and the translation as its content.
// Anything else (not XML, another root, an "ID" that is not a whole number, a child without a
// key, a key given twice, text that is not UTF-8) refuses the whole document with a message that
// names the document and the field.
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

struct language_document {
  int id = 0;
  std::string name;
  std::unordered_map<std::string, std::string> texts;  // key -> translation
};

struct language_document_result {
  bool ok = false;
  language_document document;
  std::string error;  // "<source>: <field>: <what is wrong>" when refused
};

language_document_result parse_language_document(std::string_view xml, std::string_view source);

}  // namespace game
