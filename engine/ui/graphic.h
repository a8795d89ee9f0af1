#pragma once
// Something drawn on a canvas (an image or a text): its colour, whether touches can land on it,
// and the tint a button lays over it while pressed. Touches land on raycast targets whatever
// their alpha, so a transparent image makes an invisible touch area.
#include "engine/core/component.h"
#include "engine/render/draw_2d.h"
#include "engine/ui/ui_math.h"

namespace eng::ui {

class UiSystem;

// Everything a graphic needs to emit its quads: where it sits and how it is clipped.
struct DrawContext {
  UiSystem& ui;
  render::DrawList2D& out;
  Affine2 world;        // local space to pixels
  Rect rect;            // local rectangle (canvas units)
  Rect clip;            // pixels; empty: no clipping
  bool clipped = false;
  bool mirrored = false;  // laid out right to left: left and right alignments and fills swap
};

class Graphic : public Component {
  ENGINE_COMPONENT(Graphic)
 public:
  Color color{1.f};
  bool raycast_target = true;

  // Multiplied into the colour when drawn; buttons use it for their pressed look.
  Color tint{1.f};
  Color drawn_color() const { return color * tint; }

  virtual void emit(DrawContext& dc) = 0;
  // Hidden or gone graphics leave the hit tests at once, not at the next layout pass. Subclasses
  // that override these call them too.
  void on_disable() override;
  void on_destroy() override;
  static void describe(TypeBuilder<Graphic>& t);
};

// A quad covering `r` (local units) placed by `world`: min/max around the pivot before rotation,
// rotated about the pivot, as the renderer's quads are given.
render::Quad2D make_quad(const Affine2& world, const Rect& r, Color color);
void apply_clip(render::Quad2D& q, const DrawContext& dc);

}  // namespace eng::ui
