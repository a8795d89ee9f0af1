#pragma once
// A panel is just a group of interface objects shown and hidden together through the object's
// active flag. This component gives scene wiring named operations for that; being on the panel
// object itself, call it with "component": "Panel" so it also reaches a hidden panel.
#include "engine/core/component.h"

namespace eng::ui {

class Panel : public Component {
  ENGINE_COMPONENT(Panel)
 public:
  void show();
  void hide();
  void toggle();
  bool shown() const;
  static void describe(TypeBuilder<Panel>& t);
};

}  // namespace eng::ui
