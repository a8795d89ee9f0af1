#pragma once
// The text table: one persistent manager loads the language document of the current language
// (the number stored under "language_selected"; the document at position n of `languageFiles` is
// language n) and answers translations by key. Language 5 is written right to left: its texts
// come out shaped and in screen order, and while its table serves the interface is laid out
// mirrored (right to left).
//
// One manager per run: the first one created becomes the instance and is kept across scene loads;
// a manager created later (the next scene's copy) destroys its own object and the first one stays
// the instance.
//
// When the current language's document cannot be used (no such position, an empty position, a
// missing or damaged file, an "ID" other than its position) the English document serves instead;
// a document that is there but unusable logs one line. An empty position is language 0, the one
// in force before a language has been chosen: it is English without complaint.
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/core.h"

namespace game {

class Language_Changer_Manager : public eng::Component {
  ENGINE_COMPONENT(Language_Changer_Manager)
 public:
  // Language documents by language number (asset ids; "" takes the English document).
  std::vector<std::string> languageFiles = {"", "lang/en.xml", "lang/fr.xml", "lang/ru.xml", "lang/zh.xml",
                                            "lang/ar.xml"};
  // The document that serves whenever the current language's own cannot.
  std::string english_file = "lang/en.xml";

  int Current_Language_Number = 0;
  std::map<int, std::string> lang_dictionary;                     // loaded language's number -> name
  std::unordered_map<std::string, std::string> key_text_dictionary;  // key -> translated text

  static constexpr int right_to_left_language = 5;
  static bool objCreated;

  // The manager of this run: the live instance, else the one in the loaded scenes (which then
  // becomes the instance, even before its own creation call). Null when there is none.
  static Language_Changer_Manager* Instance();

  // The translation of `key` in the stored language. A key the table lacks gives "Undefined" in
  // development builds and the key itself in release builds. A change of the stored language
  // since the last load is picked up here.
  std::string GetText(const std::string& key);
  // Reloads after the stored language changed and refreshes every translated text on screen.
  void language_has_been_changed();
  // Stores `number` under "language_selected" and reloads, when a document position exists for it;
  // otherwise logs a line and keeps the stored language.
  void change_language(int number);

  // Which document the loaded table came from, and whether it is the current language's own.
  const std::string& loaded_file() const { return loaded_file_; }
  bool serving_own_language() const { return own_language_; }
  // The serving table is a right-to-left language's own: its texts are shaped and the interface
  // is laid out mirrored (eng::ui::UiSystem's layout direction, set on every load).
  bool right_to_left() const { return own_language_ && Current_Language_Number == right_to_left_language; }

  void awake() override;
  void on_destroy() override;
  static void describe(eng::TypeBuilder<Language_Changer_Manager>& t);

 private:
  void become_instance();
  void load();
  void read_table();
  bool load_document(const std::string& file, int expected_id);

  static eng::Ref<Language_Changer_Manager> instance_;
  bool loaded_ = false;
  bool own_language_ = false;
  std::string loaded_file_;
};

// A word the game writes into a label at run time, in the current language (the word itself when
// the run has no text table).
std::string translated(std::string_view key);
// The same with its {x} marks replaced by numbers ("{n} LEFT" with {{"{n}", 3}}).
std::string translated(std::string_view key, std::initializer_list<std::pair<std::string_view, int>> values);

}  // namespace game
