/*
 * Works out how many pixels a canvas unit takes on a given screen, and keeps the canvas joined to
 * the UiSystem while it is enabled.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_system.h"

namespace eng::ui {

ENGINE_REGISTER(Canvas)

void Canvas::describe(TypeBuilder<Canvas>& t) {
  t.field("reference_resolution", &Canvas::reference_resolution);
  t.field("match_width_or_height", &Canvas::match_width_or_height);
  t.field("scale_with_screen_size", &Canvas::scale_with_screen_size);
  t.field("scale_factor", &Canvas::scale_factor);
  t.field("sort_order", &Canvas::sort_order);
  t.field("mirror_right_to_left", &Canvas::mirror_right_to_left);
}

float Canvas::scale_for(Vec2 screen) const {
  if (!scale_with_screen_size || reference_resolution.x <= 0 || reference_resolution.y <= 0)
    return scale_factor > 0 ? scale_factor : 1.f;
  float m = std::clamp(match_width_or_height, 0.f, 1.f);
  // On a 2560 x 720 screen with a 1280 x 720 reference and match 0.5, lw is 1 and lh is 0, so the
  // scale is 2^0.5, about 1.41. Raising the screen size to at least 1 keeps log2 finite when a
  // side is zero.
  float lw = std::log2(std::max(screen.x, 1.f) / reference_resolution.x);
  float lh = std::log2(std::max(screen.y, 1.f) / reference_resolution.y);
  return std::exp2(lw + (lh - lw) * m);
}

void Canvas::on_enable() { join_system<UiSystem>(*this); }
void Canvas::on_disable() { leave_system<UiSystem>(*this); }

}  // namespace eng::ui
