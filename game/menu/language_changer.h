#pragma once
// A text or a sprite chosen by language number: `texts[n]` on `my_text`, `textures[n]` on
// `my_image`, for the class-wide `language_number`. It disables itself on creation and acts
// only when `change_runtime` is called. A number with no entry in a list leaves that widget as
// it is.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game {

class language_changer : public eng::Component {
  ENGINE_COMPONENT(language_changer)
 public:
  static int language_number;  // 0; nothing in the game changes it

  std::vector<std::string> texts;                                    // by language
  std::vector<std::shared_ptr<const eng::ui::Sprite>> textures;      // by language
  eng::Ref<eng::ui::Image> my_image;
  eng::Ref<eng::ui::Text> my_text;

  void awake() override { set_enabled(false); }
  void change_runtime();
  static void describe(eng::TypeBuilder<language_changer>& t);
};

}  // namespace game
