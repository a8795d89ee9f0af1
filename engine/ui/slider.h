#pragma once
// A horizontal slider from min_value to max_value (0..1 by default). Pressing or dragging on it
// moves the value to the finger (grabbing the handle keeps the finger's offset on it); the fill
// rectangle's right anchor and the handle's anchors follow the value.
//
// on_value_changed runs when the value really changes through set_value or a finger. A handler
// that sets the value again (to clamp it, say) does not re-enter itself: the change is noted and,
// when the running notification is over, listeners hear the newest value; this repeats until the
// value settles, at most kMaxRounds times (a handler that never settles is reported).
// set_value_without_notify changes the value and the look and tells nobody.
#include "engine/core/component.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace eng::ui {

class Slider : public Component, public PointerDownHandler, public DragHandler {
  ENGINE_COMPONENT(Slider)
 public:
  static constexpr int kMaxRounds = 16;

  float min_value = 0.f;
  float max_value = 1.f;
  bool interactable = true;
  Ref<RectTransform> fill_rect;
  Ref<RectTransform> handle_rect;
  UiEvent<float> on_value_changed;

  float value() const { return value_; }
  float normalized_value() const;
  void set_value(float v);
  void set_value_without_notify(float v);

  void on_pointer_down(const PointerEventData& e) override;
  void on_initialize_drag(const PointerEventData& e) override {}
  void on_drag(const PointerEventData& e) override;
  bool uses_drag_threshold() const override { return false; }
  void awake() override { update_look(); }
  static void describe(TypeBuilder<Slider>& t);

 private:
  void set(float v, bool notify);
  void update_look();
  void follow_finger(const PointerEventData& e, bool pressing);
  RectTransform* track() const;

  float value_ = 0.f;
  float grab_offset_ = 0.f;  // finger to handle centre, track units
  bool notifying_ = false;
  bool changed_while_notifying_ = false;
};

}  // namespace eng::ui
