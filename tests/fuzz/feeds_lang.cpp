// The language documents of the game's text table (XML, read with pugixml).
#include "game/menu/language_document.h"
#include "tests/fuzz/feed.h"

namespace fuzz {

// Reads one language document and checks that the result agrees with itself: a refusal carries a
// message, an acceptance a usable document. Errors are expected in the result, so any exception
// goes to unexpected.
Outcome feed_language_document(std::string_view bytes) {
  const std::string name = "lang/fuzz.xml";
  game::language_document_result r;
  try {
    r = game::parse_language_document(bytes, name);
  } catch (const std::exception& e) {
    unexpected(e);
  }
  if (!r.ok) {
    require(r.error.rfind(name + ": ", 0) == 0, "refused without naming the document: " + r.error);
    // The prefix takes 15 characters here, so a reason starts at the sixteenth.
    require(r.error.size() > name.size() + 2, "refused without saying why");
    return Outcome::Refused;
  }
  require(r.error.empty(), "accepted with an error: " + r.error);
  require(r.document.id >= 0, "accepted a negative language number");
  require(!r.document.name.empty(), "accepted a document without a language name");
  for (const auto& [key, text] : r.document.texts) require(!key.empty(), "accepted an empty key");
  return Outcome::Parsed;
}

}  // namespace fuzz
