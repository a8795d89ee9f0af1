#pragma once
// A coloured rectangle, optionally showing a sprite, optionally filled only in part:
//   fill_method Horizontal (origin 0 left, 1 right), Vertical (0 bottom, 1 top): the shown part is
//     cut out of the rectangle (and the sprite) here;
//   Radial360 (origin 0 bottom, 1 right, 2 top, 3 left; clockwise or not): a pie of fill_amount
//     turns about the centre, handed to the renderer as the quad's fill fields.
// The image reports the touches that land on it to its own events, with the finger id and pixel
// position (pointer down, every move of that finger as drag, pointer up), besides the handler
// components found by the touch router.
#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_event.h"

namespace eng::ui {

class Image : public Graphic {
  ENGINE_COMPONENT(Image)
 public:
  std::shared_ptr<const Sprite> sprite;
  render::Fill fill_method = render::Fill::None;
  float fill_amount = 1.f;
  int fill_origin = 0;
  bool fill_clockwise = true;

  UiEvent<const PointerEventData&> on_pointer_down;
  UiEvent<const PointerEventData&> on_drag;
  UiEvent<const PointerEventData&> on_pointer_up;

  void emit(DrawContext& dc) override;
  static void describe(TypeBuilder<Image>& t);
};

// The quad for a filled image; nothing when the fill amount leaves nothing to show.
bool fill_quad(const Affine2& world, const Rect& r, Color color, render::Fill method, float amount, int origin,
               bool clockwise, render::Quad2D& out);

}  // namespace eng::ui
