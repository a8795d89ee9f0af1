#pragma once
// The headless renderer: takes every draw, draws nothing, counts what a real one would issue.
// Textures live on as ids in RenderSystem; nothing is uploaded anywhere.
#include "engine/render/backend.h"

namespace eng::render {

class NullBackend final : public RenderBackend {
 public:
  std::string name() const override { return "null"; }
  void begin_frame(int width, int height) override;
  void begin_view(const ViewSetup& view, const Lighting& lighting) override;
  void draw_sky(const SkyDraw& sky) override;
  void draw_mesh(const MeshDraw& draw) override;
  void draw_billboards(std::span<const Billboard> billboards, bool additive) override;
  void draw_overlay(const DrawList2D& list, std::span<const OverlayBatch> batches,
                    const TextureTable& textures) override;
  void end_frame() override {}
};

}  // namespace eng::render
