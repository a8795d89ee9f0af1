#pragma once
// A part that spins about one of its own axes (the machine gun's barrel).
#include <string>

#include "engine/core/core.h"

namespace game {

class rotate : public eng::Component {
  ENGINE_COMPONENT(rotate)
 public:
  std::string rotate_along = "y";  // "x", "y", "z", "-x" or "-z"
  float speed = 10;                // degrees per second

  void update() override;
  static void describe(eng::TypeBuilder<rotate>& t);
};

}  // namespace game
