#pragma once
// The colours the level's soldiers wear, set by the level's content (its layout carries one) so the
// uniforms suit the ground they fight on: tan in the desert, green in the forest, white and grey in
// the snow, and so on. Every soldier_outfit takes the dress of the level it appears in; a scene
// without one leaves each outfit with its own colours.
#include "engine/core/core.h"

namespace game {

class soldier_dress : public eng::Component {
  ENGINE_COMPONENT(soldier_dress)
 public:
  eng::Color uniform{0.33f, 0.36f, 0.24f, 1.f};   // jacket and sleeves
  eng::Color trousers{0.28f, 0.3f, 0.2f, 1.f};
  eng::Color vest{0.18f, 0.19f, 0.14f, 1.f};      // the plate carrier and the pack
  eng::Color helmet{0.26f, 0.28f, 0.2f, 1.f};
  eng::Color boots{0.1f, 0.09f, 0.08f, 1.f};
  eng::Color skin{0.78f, 0.6f, 0.47f, 1.f};

  // The dress that applies to `soldier`: one among its ancestors, else the one of the running level.
  static const soldier_dress* for_soldier(const eng::Object& soldier);
  static void describe(eng::TypeBuilder<soldier_dress>& t);
};

}  // namespace game
