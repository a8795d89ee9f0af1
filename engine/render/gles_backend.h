#pragma once
// The real renderer, for whatever OpenGL context is current when it is built and used: GLES 3.x
// (phones, EGL offscreen) or desktop GL 3.3+ core (SDL windows). Uses only what both have.
//
// Mesh and texture data are uploaded on first use and kept on the card while their owners live;
// a texture whose version changes is uploaded again.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/backend.h"

namespace eng::render {

class GlesBackend final : public RenderBackend {
 public:
  // Compiles the shaders in the current context; throws std::runtime_error with the driver's log
  // when that fails (or when no context is current).
  GlesBackend();
  ~GlesBackend() override;
  GlesBackend(const GlesBackend&) = delete;
  GlesBackend& operator=(const GlesBackend&) = delete;

  std::string name() const override;
  // True for a GLES context, false for desktop GL.
  bool is_es() const { return es_; }

  void begin_frame(int width, int height) override;
  void begin_view(const ViewSetup& view, const Lighting& lighting) override;
  void draw_sky(const SkyDraw& sky) override;
  void draw_mesh(const MeshDraw& draw) override;
  void draw_billboards(std::span<const Billboard> billboards, bool additive) override;
  void draw_overlay(const DrawList2D& list, std::span<const OverlayBatch> batches,
                    const TextureTable& textures) override;
  void end_frame() override;

  size_t meshes_on_card() const;
  size_t textures_on_card() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
  bool es_ = true;
};

}  // namespace eng::render
