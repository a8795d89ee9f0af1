/*
 * Gives graphics their shared drawing helpers and tells the UiSystem, when there is one, that the
 * layout is stale once a graphic is disabled or destroyed.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/ui_system.h"

namespace eng::ui {

ENGINE_REGISTER(Graphic)

void Graphic::describe(TypeBuilder<Graphic>& t) {
  t.field("color", &Graphic::color);
  t.field("raycast_target", &Graphic::raycast_target);
}

void Graphic::on_disable() {
  if (UiSystem* ui = world().system<UiSystem>()) ui->invalidate_layout();
}
void Graphic::on_destroy() {
  if (UiSystem* ui = world().system<UiSystem>()) ui->invalidate_layout();
}

render::Quad2D make_quad(const Affine2& world, const Rect& r, Color color) {
  render::Quad2D q;
  Vec2 s = world.scale();
  Vec2 a = world.origin + r.min * s;
  Vec2 b = world.origin + r.max * s;
  // With origin (100, 50) and scale 2, a rectangle from (-10, -5) to (10, 5) covers (80, 40) to
  // (120, 60). Sorting the corners keeps min below max under a negative scale.
  q.min = glm::min(a, b);
  q.max = glm::max(a, b);
  q.pivot = world.origin;
  q.rotation_deg = world.rotation_deg();
  q.color = color;
  return q;
}

void apply_clip(render::Quad2D& q, const DrawContext& dc) {
  if (!dc.clipped) return;
  q.clip_min = dc.clip.min;
  q.clip_max = dc.clip.max;
}

}  // namespace eng::ui
