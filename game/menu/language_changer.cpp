/*
 * Copies the entries at the shared `language_number` into the linked text and image, each only if
 * its widget and entry exist.
 */
#include "game/menu/language_changer.h"

#include "game/menu/Language_Changer_Manager.h"

namespace game {

ENGINE_REGISTER(language_changer)

int language_changer::language_number = 0;

void language_changer::describe(eng::TypeBuilder<language_changer>& t) {
  t.field("texts", &language_changer::texts);
  t.field("textures", &language_changer::textures);
  t.field("my_image", &language_changer::my_image);
  t.field("my_text", &language_changer::my_text);
  t.op("change_runtime", &language_changer::change_runtime);
}

void language_changer::change_runtime() {
  const int n = language_number;
  // Negative numbers must leave before the cast, which would turn them into huge positions.
  if (n < 0) return;
  const auto at = static_cast<size_t>(n);
  // Each list has its own bound: with three texts and one sprite, number 1 changes the text and
  // leaves the image.
  if (eng::ui::Text* t = my_text.get(); t && at < texts.size())
    t->text = n == Language_Changer_Manager::right_to_left_language ? eng::ui::shape_right_to_left(texts[at]) : texts[at];
  if (eng::ui::Image* i = my_image.get(); i && at < textures.size()) i->sprite = textures[at];
}

}  // namespace game
