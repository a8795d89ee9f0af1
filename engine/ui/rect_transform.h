#pragma once
// Rectangle layout of an interface element, relative to its parent's rectangle:
//
//   anchor points   = parent rect min + anchor_min / anchor_max * parent size
//   size            = (anchor_max - anchor_min) * parent size + size_delta
//   pivot position  = lerp(anchor point min, anchor point max, pivot) + anchored_position
//
// Units are the canvas's reference pixels (see canvas.h). The object's local rotation about z and
// its local scale (x, y) turn and scale the element about its pivot; its local position is not
// used (anchored_position places the element). The layout pass of the UiSystem fills in the
// computed rectangles; they hold what the last pass saw (each input step and each render).
//
// An object under a canvas with no RectTransform takes its parent's whole rectangle.
//
// Layout direction. When the interface is laid out right to left (UiSystem::set_layout_direction)
// every rectangle is placed as in a mirror along x: anchors, pivot and anchored position are
// flipped (anchor x a becomes 1 - a, position x becomes -x), so what the scene puts on the left
// shows on the right and a row of buttons reads the other way; sizes are unchanged and pictures and
// glyphs are not mirrored. Texts aligned left or right swap sides, horizontal fills grow from the
// other edge, sliders and scroll lists follow the finger as drawn. An element with keep_direction
// set (or a canvas with mirror_right_to_left off) keeps its scene layout, with everything below it.
#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/ui/ui_math.h"

namespace eng::ui {

class RectTransform : public Component {
  ENGINE_COMPONENT(RectTransform)
 public:
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{0.f};
  Vec2 size_delta{100.f, 100.f};
  bool keep_direction = false;  // this element and those below it are never mirrored

  // Convenience setters for code-built interfaces.
  RectTransform& set_anchors(Vec2 min, Vec2 max) { anchor_min = min; anchor_max = max; return *this; }
  RectTransform& stretch() { return set_anchors({0, 0}, {1, 1}).set_size({0, 0}); }
  RectTransform& set_size(Vec2 s) { size_delta = s; return *this; }
  RectTransform& set_position(Vec2 p) { anchored_position = p; return *this; }
  RectTransform& set_pivot(Vec2 p) { pivot = p; return *this; }

  // ---- results of the last layout pass ----
  // The rectangle in its own local space (origin at the pivot), in canvas units.
  Rect rect() const { return layout_.rect; }
  // Local space to screen pixels.
  const Affine2& local_to_screen() const { return layout_.world; }
  Vec2 screen_to_local(Vec2 pixel) const { return layout_.world.inverse().apply(pixel); }
  // Corners in pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> screen_corners() const;
  // Smallest upright pixel rectangle around the element.
  Rect screen_rect() const;
  // The pivot on screen, in pixels.
  Vec2 screen_position() const { return layout_.world.origin; }
  // Moves the element so that its pivot lands on a pixel (changes anchored_position).
  void set_screen_position(Vec2 pixel);
  bool contains_screen_point(Vec2 pixel) const { return rect().contains(screen_to_local(pixel)); }
  // Pivot position in the parent's local space, in canvas units.
  Vec2 local_pivot_position() const { return layout_.pivot_in_parent; }
  bool laid_out() const { return layout_.pass != 0; }
  // The last pass placed this element mirrored (right-to-left layout).
  bool mirrored() const { return layout_.mirrored; }
  // An x offset in the scene's terms (anchored_position) as it moves the element on screen, and
  // back: the same value left to right, negated when mirrored.
  Vec2 as_drawn(Vec2 offset) const { return layout_.mirrored ? Vec2(-offset.x, offset.y) : offset; }

  struct Layout {
    Rect rect;
    Affine2 world;
    Affine2 parent_world;
    Vec2 pivot_in_parent{0.f};
    uint64_t pass = 0;
    bool mirrored = false;
  };
  Layout layout_;  // written by the layout pass

  static void describe(TypeBuilder<RectTransform>& t);
};

// Where an element sits in its parent's rectangle: its local rectangle and the map from its local
// space to the parent's local space. `rotation_deg` and `scale` come from the object. `mirrored`
// places it as in a mirror along x (right-to-left layout; a turn goes the other way).
struct Placement {
  Rect rect;
  Affine2 to_parent;
  Vec2 pivot_in_parent{0.f};
};
Placement place(const RectTransform* rt, const Rect& parent_rect, float rotation_deg, Vec2 scale,
                bool mirrored = false);

}  // namespace eng::ui
