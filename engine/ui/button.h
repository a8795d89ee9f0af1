#pragma once
// A pressable widget. A click is a press and a release over the button by the same finger; a
// finger that slides off before lifting does not click (sliding back on before lifting does). A
// button is held from the press until that finger lifts or is cancelled, wherever it has gone
// meanwhile (a fire button keeps firing while held). While a holding finger is over it the button
// shows its pressed look: its target graphic (the graphic on the same object unless set) is tinted
// with pressed_color. A button that is not interactable takes presses away from what is under it
// but does nothing with them.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_event.h"

namespace eng::ui {

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler,
               public PointerEnterHandler,
               public PointerExitHandler {
  ENGINE_COMPONENT(Button)
 public:
  bool interactable = true;
  Ref<Graphic> target_graphic;
  Color normal_color{1.f};
  Color pressed_color{0.78f, 0.78f, 0.78f, 1.f};
  Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};
  UiEvent<> on_click;
  UiEvent<> on_press;    // a finger went down on it
  UiEvent<> on_release;  // a holding finger lifted (clicked or not)

  bool is_held() const { return !holding_.empty(); }
  // Held, with a holding finger over the button.
  bool shows_pressed() const;
  // Clicks the button as a finger would (for keyboard shortcuts and tests of game code).
  void click();

  void on_pointer_down(const PointerEventData& e) override;
  void on_pointer_up(const PointerEventData& e) override;
  void on_pointer_click(const PointerEventData& e) override;
  void on_pointer_enter(const PointerEventData& e) override;
  void on_pointer_exit(const PointerEventData& e) override;
  void awake() override;
  void on_disable() override;
  void late_update() override { refresh_look(); }
  static void describe(TypeBuilder<Button>& t);

 private:
  void refresh_look();
  Graphic* graphic() const;
  std::vector<int> holding_, inside_;
};

}  // namespace eng::ui
