#pragma once
// A translated label: the label's text as written in the scene is its key; whenever the object
// is shown (on enable), the label shows that key's translation in the current language. The key
// is saved the first time, so showing the label again after a language change shows the new one.
#include <string>

#include "engine/core/core.h"

namespace game {

class Langauge_Changer_UI_Text : public eng::Component {
  ENGINE_COMPONENT(Langauge_Changer_UI_Text)
 public:
  std::string temp;                // the original text: the key
  bool save_orignal_word = false;  // the key was saved

  void on_enable() override { translate(); }
  // Saves the key the first time, then shows its translation (when there is a manager).
  void translate();
  static void describe(eng::TypeBuilder<Langauge_Changer_UI_Text>& t);
};

}  // namespace game
