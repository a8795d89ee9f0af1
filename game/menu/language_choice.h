#pragma once
// A language button: stores its language under "language_selected" and has the text table
// reload, so every translated label on screen switches at once. The menu's own handler (markers,
// panels) is wired beside it in the scene.
#include "engine/core/core.h"

namespace game {

class language_choice : public eng::Component {
  ENGINE_COMPONENT(language_choice)
 public:
  int language = 1;

  void choose();                    // this button's language
  void choose_language(int number);  // any listed language; others are refused with a log line
  static void describe(eng::TypeBuilder<language_choice>& t);
};

}  // namespace game
