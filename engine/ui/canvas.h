#pragma once
// The root of an interface: everything below a Canvas is laid out in its rectangle and drawn over
// the 3D view. Designed for a landscape reference resolution; on a real screen the canvas scales
// its units to pixels by
//
//   scale = 2 ^ lerp(log2(screen w / reference w), log2(screen h / reference h), match_width_or_height)
//
// so with match 0 the width decides, with 1 the height, in between a blend. With
// scale_with_screen_size off, one unit is scale_factor pixels. Canvases draw (and take touches) by
// sort_order, higher on top; equal orders keep the order they were enabled in.
#include "engine/core/component.h"

namespace eng::ui {

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas)
 public:
  Vec2 reference_resolution{1280.f, 720.f};
  float match_width_or_height = 0.5f;
  bool scale_with_screen_size = true;
  float scale_factor = 1.f;
  int sort_order = 0;
  bool mirror_right_to_left = true;  // off: keeps its layout when the interface runs right to left

  // Pixels per canvas unit on a screen of this size.
  float scale_for(Vec2 screen) const;

  void on_enable() override;
  void on_disable() override;
  static void describe(TypeBuilder<Canvas>& t);
};

}  // namespace eng::ui
