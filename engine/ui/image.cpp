/*
 * Draws an image as one quad, cropped or turned into a pie by its fill settings. Image::emit picks
 * the colour and fill edge, fill_quad works out the geometry and texture coordinates, and emit
 * then adds texture and clip before appending the quad to the draw list.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/ui/ui_system.h"

namespace eng::ui {

ENGINE_REGISTER(Image)

void Image::describe(TypeBuilder<Image>& t) {
  t.base<Graphic>();
  t.field("sprite", &Image::sprite);
  t.field("fill_method", &Image::fill_method);
  t.field("fill_amount", &Image::fill_amount);
  t.field("fill_origin", &Image::fill_origin);
  t.field("fill_clockwise", &Image::fill_clockwise);
  t.field("on_pointer_down", &Image::on_pointer_down);
  t.field("on_drag", &Image::on_drag);
  t.field("on_pointer_up", &Image::on_pointer_up);
}

bool fill_quad(const Affine2& world, const Rect& r, Color color, render::Fill method, float amount, int origin,
               bool clockwise, render::Quad2D& out) {
  float a = std::clamp(amount, 0.f, 1.f);
  if (method != render::Fill::None && a <= 0.f) return false;
  Rect shown = r;
  Vec2 uv0{0.f}, uv1{1.f};
  if (method == render::Fill::Horizontal) {
    float w = r.size().x * a;
    // The sprite is cropped by the same share as the rectangle, so it is not squeezed: width 200,
    // amount 0.25 and origin 1 leave the right 50 units, with u from 0.75 to 1.
    if (origin == 1) shown.min.x = r.max.x - w, uv0.x = 1.f - a;
    else shown.max.x = r.min.x + w, uv1.x = a;
  } else if (method == render::Fill::Vertical) {
    float h = r.size().y * a;
    if (origin == 1) shown.min.y = r.max.y - h, uv0.y = 1.f - a;
    else shown.max.y = r.min.y + h, uv1.y = a;
  }
  out = make_quad(world, shown, color);
  out.uv_min = uv0;
  out.uv_max = uv1;
  // A full pie goes out as a plain quad.
  if (method == render::Fill::Radial360 && a < 1.f) {
    out.fill = render::Fill::Radial360;
    out.fill_amount = a;
    out.fill_origin = std::clamp(origin, 0, 3);
    out.fill_clockwise = clockwise;
  }
  return true;
}

void Image::emit(DrawContext& dc) {
  Color c = drawn_color();
  if (c.a <= 0.f) return;
  render::Quad2D q;
  // Laid out right to left, a horizontal bar grows from the other edge.
  int origin = fill_origin;
  // An origin other than 1 counts as left, so it becomes 1.
  if (dc.mirrored && fill_method == render::Fill::Horizontal) origin = origin == 1 ? 0 : 1;
  if (!fill_quad(dc.world, dc.rect, c, fill_method, fill_amount, origin, fill_clockwise, q)) return;
  q.texture = sprite ? dc.ui.texture_for(sprite) : 0;
  apply_clip(q, dc);
  dc.out.quads.push_back(q);
}

}  // namespace eng::ui
