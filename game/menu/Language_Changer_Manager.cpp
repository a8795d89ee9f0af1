/*
 * Answers text lookups from one table that is rebuilt when the stored language number no longer
 * matches the loaded one. A lookup goes through `Instance`, which claims a manager if none is live
 * yet, and then `GetText`. Loading reads the stored number, tries that language's document, falls
 * back to English, and sets the layout direction from the outcome. `change_language` also pushes
 * the new texts to the active labels, while a label shown later translates itself when enabled.
 */
#include "game/menu/Language_Changer_Manager.h"

#include "engine/platform/device_info.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/ui.h"
#include "game/menu/Langauge_Changer_UI_Text.h"
#include "game/menu/language_document.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(Language_Changer_Manager)

bool Language_Changer_Manager::objCreated = false;
eng::Ref<Language_Changer_Manager> Language_Changer_Manager::instance_;

void Language_Changer_Manager::describe(eng::TypeBuilder<Language_Changer_Manager>& t) {
  t.field("languageFiles", &Language_Changer_Manager::languageFiles);
  t.field("english_file", &Language_Changer_Manager::english_file);
  t.op("language_has_been_changed", &Language_Changer_Manager::language_has_been_changed);
  t.op("change_language", &Language_Changer_Manager::change_language);
}

Language_Changer_Manager* Language_Changer_Manager::Instance() {
  if (Language_Changer_Manager* m = instance_.get()) return m;
  eng::World* w = eng::World::current_or_null();
  if (!w) return nullptr;
  // A text of the same scene may be enabled before the manager's own creation call.
  if (auto* m = w->find_object_of_type<Language_Changer_Manager>(true)) {
    // This loads the table at once. When `awake` runs later it finds itself already the instance
    // and does nothing, so the table is not loaded twice.
    m->become_instance();
    return m;
  }
  return nullptr;
}

void Language_Changer_Manager::awake() {
  Language_Changer_Manager* live = instance_.get();
  if (live && live != this) {
    // An earlier manager lives on; this scene's copy goes.
    world().destroy(object());
    return;
  }
  if (!live) become_instance();
}

void Language_Changer_Manager::on_destroy() {
  // A duplicate removed by `awake` is not the instance, so its end leaves the surviving manager
  // registered.
  if (instance_.get() == this) {
    instance_ = eng::Ref<Language_Changer_Manager>();
    objCreated = false;
  }
}

void Language_Changer_Manager::become_instance() {
  instance_ = eng::Ref<Language_Changer_Manager>(this);
  objCreated = true;
  world().keep_across_scenes(object());
  load();
}

// The dictionaries are written only after the reading, the parsing and the ID check have
// succeeded, so a false return leaves them untouched. A negative `expected_id` skips the ID check.
bool Language_Changer_Manager::load_document(const std::string& file, int expected_id) {
  std::string bytes;
  try {
    bytes = world().assets().read_bytes(file);
  } catch (const std::exception& e) {
    eng::log::error(std::string("language: ") + e.what() + "; showing English");
    return false;
  }
  language_document_result r = parse_language_document(bytes, file);
  if (!r.ok) {
    eng::log::error("language: " + r.error + "; showing English");
    return false;
  }
  if (expected_id >= 0 && r.document.id != expected_id) {
    eng::log::error("language: " + file + ": ID: " + std::to_string(r.document.id) + " at position " +
                    std::to_string(expected_id) + "; showing English");
    return false;
  }
  lang_dictionary.emplace(r.document.id, r.document.name);
  key_text_dictionary = std::move(r.document.texts);
  loaded_file_ = file;
  return true;
}

void Language_Changer_Manager::load() {
  // The table comes first because `right_to_left` depends on the number and the `own_language_`
  // flag it sets.
  read_table();
  // The screens read the way the serving table is written: mirrored for a right-to-left language.
  eng::ui::UiSystem::of(world()).set_layout_direction(right_to_left() ? eng::ui::LayoutDirection::RightToLeft
                                                                      : eng::ui::LayoutDirection::LeftToRight);
}

void Language_Changer_Manager::read_table() {
  Current_Language_Number = eng::prefs().get_int(keys::language_selected, 0);
  lang_dictionary.clear();
  key_text_dictionary.clear();
  loaded_file_.clear();
  // Set before any document is tried, so a failed load is not repeated by every `GetText`.
  loaded_ = true;
  own_language_ = false;
  const int n = Current_Language_Number;
  // With the six default entries, 0 to 5 are listed, while 6 or -1 is logged and gets English.
  // Entry 0 is empty, so neither branch below runs and English loads silently. If document 5
  // fails, `own_language_` stays false and the English texts are neither shaped nor mirrored.
  const bool listed = n >= 0 && static_cast<size_t>(n) < languageFiles.size();
  if (listed && !languageFiles[static_cast<size_t>(n)].empty()) {
    own_language_ = load_document(languageFiles[static_cast<size_t>(n)], n);
    if (own_language_) return;
  } else if (!listed) {
    eng::log::error("language: no document for language " + std::to_string(n) + "; showing English");
  }
  // English, whatever its own number: it stands in for the language asked for.
  if (!load_document(english_file, -1)) {
    lang_dictionary.clear();
    key_text_dictionary.clear();
  }
}

std::string Language_Changer_Manager::GetText(const std::string& key) {
  // Comparing with the stored number catches a change made without `change_language`. Labels
  // already on screen are not repainted by this reload.
  if (!loaded_ || eng::prefs().get_int(keys::language_selected, 0) != Current_Language_Number) load();
  auto it = key_text_dictionary.find(key);
  if (it == key_text_dictionary.end()) return eng::device::development_build() ? "Undefined" : key;
  if (right_to_left()) return eng::ui::shape_right_to_left(it->second);
  return it->second;
}

std::string translated(std::string_view key) {
  Language_Changer_Manager* m = Language_Changer_Manager::Instance();
  return m ? m->GetText(std::string(key)) : std::string(key);
}

std::string translated(std::string_view key, std::initializer_list<std::pair<std::string_view, int>> values) {
  std::string s = translated(key);
  // Repeated marks are all replaced: "{n}/{n}" with 3 for "{n}" gives "3/3".
  for (const auto& [mark, value] : values)
    for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at))
      s.replace(at, mark.size(), std::to_string(value));
  return s;
}

void Language_Changer_Manager::change_language(int number) {
  if (number < 0 || static_cast<size_t>(number) >= languageFiles.size()) {
    eng::log::error("language: no document for language " + std::to_string(number) + "; the choice is kept as it was");
    // A button may have stored it already: put back the language that is showing.
    eng::prefs().set_int(keys::language_selected, Current_Language_Number);
    return;
  }
  eng::prefs().set_int(keys::language_selected, number);
  language_has_been_changed();
}

void Language_Changer_Manager::language_has_been_changed() {
  // The reload comes first because each label reads the table in `translate`. Inactive labels are
  // skipped, since they translate when next enabled.
  load();
  for (Langauge_Changer_UI_Text* t : world().find_objects_of_type<Langauge_Changer_UI_Text>(false))
    if (t->is_active_and_enabled()) t->translate();
}

}  // namespace game
