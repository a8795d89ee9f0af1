/*
 * Swaps a label's text for its translation, using the text it first held as the key.
 */
#include "game/menu/Langauge_Changer_UI_Text.h"

#include "engine/ui/ui.h"
#include "game/menu/Language_Changer_Manager.h"

namespace game {

ENGINE_REGISTER(Langauge_Changer_UI_Text)

void Langauge_Changer_UI_Text::describe(eng::TypeBuilder<Langauge_Changer_UI_Text>& t) {
  t.op("translate", &Langauge_Changer_UI_Text::translate);
}

void Langauge_Changer_UI_Text::translate() {
  auto* label = object().get_component<eng::ui::Text>();
  if (!label) return;
  // The key must be saved before the label is overwritten, or the next call would look up a
  // translation.
  if (!save_orignal_word) {
    temp = label->text;
    save_orignal_word = true;
  }
  if (Language_Changer_Manager* m = Language_Changer_Manager::Instance()) label->text = m->GetText(temp);
}

}  // namespace game
