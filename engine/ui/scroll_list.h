#pragma once
// A viewport (the object with this component, usually with an image to catch touches) over a
// content rectangle (a direct child) that a finger drags, vertically, horizontally or both. The
// content stays within the viewport: a content larger than the viewport cannot leave a gap at
// either end, a smaller one cannot leave the viewport. on_drag_begin runs when a drag starts
// (code that scrolls the list itself stops then). With inertia the list coasts after release,
// losing speed by deceleration_rate per second (0.135 keeps 13.5 % of the speed after a second);
// a press stops it. It runs on unscaled time, so lists scroll while the game is paused. With
// clip_content the content is drawn and touched only inside the viewport.
#include "engine/core/component.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace eng::ui {

class ScrollList : public Component, public DragHandler {
  ENGINE_COMPONENT(ScrollList)
 public:
  Ref<RectTransform> content;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float deceleration_rate = 0.135f;
  bool clip_content = true;
  UiEvent<> on_drag_begin;

  Vec2 velocity() const { return velocity_; }  // content units per second
  bool dragging() const { return dragging_; }
  void stop() { velocity_ = Vec2(0.f); }

  void on_initialize_drag(const PointerEventData& e) override { velocity_ = Vec2(0.f); }
  void on_begin_drag(const PointerEventData& e) override;
  void on_drag(const PointerEventData& e) override;
  void on_end_drag(const PointerEventData& e) override;
  void update() override;
  void on_disable() override;
  static void describe(TypeBuilder<ScrollList>& t);

 private:
  Vec2 axes() const { return Vec2(horizontal ? 1.f : 0.f, vertical ? 1.f : 0.f); }
  // Moves the content by `delta` (viewport units), kept in bounds; returns the move made.
  Vec2 move_content(Vec2 delta);
  Vec2 local_point(Vec2 pixel) const;

  bool dragging_ = false;
  int drag_finger_ = -1;
  Vec2 drag_start_pointer_{0.f};
  Vec2 drag_start_content_{0.f};
  double last_drag_time_ = 0;
  Vec2 velocity_{0.f};
};

}  // namespace eng::ui
