/*
 * Passes a chosen language number to the manager, or stores it directly when there is none.
 */
#include "game/menu/language_choice.h"

#include "engine/platform/prefs_store.h"
#include "game/menu/Language_Changer_Manager.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(language_choice)

void language_choice::describe(eng::TypeBuilder<language_choice>& t) {
  t.field("language", &language_choice::language);
  t.op("choose", &language_choice::choose);
  t.op("choose_language", &language_choice::choose_language);
}

void language_choice::choose() { choose_language(language); }

void language_choice::choose_language(int number) {
  if (Language_Changer_Manager* m = Language_Changer_Manager::Instance())
    m->change_language(number);
  else
    eng::prefs().set_int(keys::language_selected, number);
}

}  // namespace game
