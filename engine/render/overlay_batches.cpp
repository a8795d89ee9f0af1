/*
 * Prepares overlay quads for drawing: hidden ones are dropped, neighbours are merged into batches,
 * and corners are rotated. Batches refer to quads by index, so drop_hidden has to run before
 * batch_overlay.
 */
#include "engine/render/internal/overlay_batches.h"

#include <cmath>

namespace eng::render {

namespace {
bool same_clip(const OverlayBatch& b, const Quad2D& q) { return b.clip_min == q.clip_min && b.clip_max == q.clip_max; }
bool fully_hidden(const Quad2D& q) {
  return q.color.a <= 0.f || (q.fill != Fill::None && q.fill_amount <= 0.f) || q.max.x <= q.min.x || q.max.y <= q.min.y;
}
}  // namespace

void drop_hidden(DrawList2D& list) { std::erase_if(list.quads, fully_hidden); }

std::vector<OverlayBatch> batch_overlay(const DrawList2D& list) {
  std::vector<OverlayBatch> out;
  for (size_t i = 0; i < list.quads.size(); ++i) {
    const Quad2D& q = list.quads[i];
    if (!out.empty()) {
      OverlayBatch& b = out.back();
      // Looking only at the last batch keeps the drawing order: textures A, A, B, A give three
      // batches, (first 0, count 2), (2, 1) and (3, 1).
      if (b.first + b.count == i && b.texture == q.texture && same_clip(b, q)) {
        ++b.count;
        continue;
      }
    }
    out.push_back(OverlayBatch{q.texture, q.clip_min, q.clip_max, i, 1});
  }
  return out;
}

std::array<Vec2, 4> quad_corners(const Quad2D& q) {
  std::array<Vec2, 4> c = {Vec2(q.min.x, q.min.y), Vec2(q.max.x, q.min.y), Vec2(q.max.x, q.max.y),
                           Vec2(q.min.x, q.max.y)};
  if (q.rotation_deg != 0.f) {
    float a = q.rotation_deg * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    for (Vec2& p : c) {
      Vec2 d = p - q.pivot;
      // Rotates the offset from the pivot: at 90 degrees, (1, 0) becomes (0, 1).
      p = q.pivot + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
    }
  }
  return c;
}

}  // namespace eng::render
