/*
 * Turns anchors, pivot and offsets into a local rectangle plus a map to the parent's space, and
 * answers screen queries from the cached layout_. place() keeps no state and writes nothing back,
 * so its caller has to store the result.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace eng::ui {

ENGINE_REGISTER(RectTransform)

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
  t.field("anchor_min", &RectTransform::anchor_min);
  t.field("anchor_max", &RectTransform::anchor_max);
  t.field("pivot", &RectTransform::pivot);
  t.field("anchored_position", &RectTransform::anchored_position);
  t.field("size_delta", &RectTransform::size_delta);
  t.field("keep_direction", &RectTransform::keep_direction);
}

std::array<Vec2, 4> RectTransform::screen_corners() const {
  const Rect& r = layout_.rect;
  const Affine2& w = layout_.world;
  return {w.apply(r.min), w.apply({r.min.x, r.max.y}), w.apply(r.max), w.apply({r.max.x, r.min.y})};
}

Rect RectTransform::screen_rect() const {
  auto c = screen_corners();
  Rect out{c[0], c[0]};
  for (const Vec2& p : c) {
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

// Only this element's cached pivot and origin are patched, so a read before the next pass sees the
// move; elements below it keep their old placement until then.
void RectTransform::set_screen_position(Vec2 pixel) {
  Vec2 in_parent = layout_.parent_world.inverse().apply(pixel);
  anchored_position += as_drawn(in_parent - layout_.pivot_in_parent);
  layout_.pivot_in_parent = in_parent;
  layout_.world.origin = pixel;
}

Placement place(const RectTransform* rt, const Rect& parent, float rotation_deg, Vec2 scale, bool mirrored) {
  Vec2 amin{0.f}, amax{1.f}, pivot{0.5f}, pos{0.f}, delta{0.f};
  if (rt) {
    amin = rt->anchor_min;
    amax = rt->anchor_max;
    pivot = rt->pivot;
    pos = rt->anchored_position;
    delta = rt->size_delta;
  }
  // Anchors 0 to 0.25 become 0.75 to 1. Their distance is unchanged, so the size is too.
  if (mirrored) {
    float min_x = amin.x;
    amin.x = 1.f - amax.x;
    amax.x = 1.f - min_x;
    pivot.x = 1.f - pivot.x;
    pos.x = -pos.x;
    rotation_deg = -rotation_deg;
  }
  Vec2 psize = parent.size();
  Vec2 a0 = parent.min + amin * psize;
  Vec2 a1 = parent.min + amax * psize;
  // A size_delta of -120 on a stretched 100-wide parent gives width 0, not an inverted rectangle.
  Vec2 size = glm::max(Vec2(0.f), (amax - amin) * psize + delta);
  Placement p;
  p.pivot_in_parent = a0 + (a1 - a0) * pivot + pos;
  p.rect = Rect{-pivot * size, (Vec2(1.f) - pivot) * size};
  p.to_parent = Affine2::trs(p.pivot_in_parent, rotation_deg, scale);
  return p;
}

}  // namespace eng::ui
