/*
 * Counts the triangles of each draw without drawing anything. begin_frame clears the statistics,
 * and the draw calls that follow add to them through count_draw.
 */
#include "engine/render/null_backend.h"

namespace eng::render {

void NullBackend::begin_frame(int, int) { stats_ = {}; }

void NullBackend::begin_view(const ViewSetup&, const Lighting&) {}

// The real sky is one screen-covering triangle.
void NullBackend::draw_sky(const SkyDraw&) { count_draw(1); }

void NullBackend::draw_mesh(const MeshDraw& d) {
  if (d.mesh && *d.mesh && !(*d.mesh)->indices.empty()) count_draw(static_cast<int64_t>((*d.mesh)->triangle_count()));
}

// The whole span counts as one draw with two triangles per billboard: 5 billboards make 10
// triangles.
void NullBackend::draw_billboards(std::span<const Billboard> b, bool) {
  if (!b.empty()) count_draw(static_cast<int64_t>(b.size()) * 2);
}

void NullBackend::draw_overlay(const DrawList2D&, std::span<const OverlayBatch> batches, const TextureTable&) {
  for (const OverlayBatch& b : batches)
    if (b.count) count_draw(static_cast<int64_t>(b.count) * 2);
}

}  // namespace eng::render
