#pragma once
// What a widget learns about a finger, and the interfaces a component implements to hear it.
//
// A component that wants pointer events derives from the handler interfaces it needs next to
// eng::Component:
//
//   class radial_slider_zoom : public eng::Component, public eng::ui::PointerDownHandler {
//     void on_pointer_down(const eng::ui::PointerEventData& e) override { can_save_value = true; }
//   };
//
// The touch router finds the top-most raycast target under the finger, then, for each kind of
// event, the nearest object from there upwards (the target itself first) that has an enabled
// handler of that kind; every such handler on that object hears it.
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class Object;
}

namespace eng::ui {

struct PointerEventData {
  int finger = 0;
  Vec2 position{0.f};        // pixels, bottom-left origin
  Vec2 delta{0.f};           // pixels since this finger's previous event
  Vec2 press_position{0.f};  // where the finger went down
  Ref<Object> hit;           // the raycast target under the finger at the press
  Ref<Object> current;       // the raycast target under the finger now (may be none)
  bool dragging = false;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void on_pointer_down(const PointerEventData& e) = 0;
};

// Heard by the object that got the press, when that finger lifts or is cancelled, wherever it is.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void on_pointer_up(const PointerEventData& e) = 0;
};

// Press and release on the same object, without a drag taking the finger in between.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void on_pointer_click(const PointerEventData& e) = 0;
};

// A held finger entering or leaving an object's raycast targets.
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void on_pointer_enter(const PointerEventData& e) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void on_pointer_exit(const PointerEventData& e) = 0;
};

// Drags. The drag handler is looked up at the press (on_initialize_drag); the drag begins once
// the finger has moved drag_threshold pixels (or at its first move when uses_drag_threshold is
// false). When the dragged object is not the one that got the press, that one hears pointer-up
// at once and no click follows.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void on_initialize_drag(const PointerEventData& e) {}
  virtual void on_begin_drag(const PointerEventData& e) {}
  virtual void on_drag(const PointerEventData& e) = 0;
  virtual void on_end_drag(const PointerEventData& e) {}
  virtual bool uses_drag_threshold() const { return true; }
};

}  // namespace eng::ui
