#pragma once
// The renderer interface: what RenderSystem asks of a graphics backend, one call per draw.
// Backends: GlesBackend (GLES 3 or desktop GL 3.3 core, whatever context is current) and
// NullBackend (draws nothing, counts everything). Both count draw calls and triangles the same
// way: one draw call per draw_* call, the triangles it would rasterise.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/render/draw_2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace eng::render {

class Texture;

struct FrameStats {
  int draw_calls = 0;
  int64_t triangles = 0;
  int views = 0;  // cameras drawn
  int meshes_drawn = 0;
  int meshes_culled = 0;  // outside a camera's view volume
  int billboards = 0;     // particles drawn
  int overlay_quads = 0;
};

// How a camera starts its picture.
enum class ClearFlags : uint8_t {
  Sky,        // clear depth, paint the sky
  Color,      // clear to the camera's background colour
  DepthOnly,  // keep what earlier cameras drew, clear depth (weapon views)
  Nothing,
};

struct ViewSetup {
  int x = 0, y = 0, width = 1, height = 1;  // pixels, origin bottom-left
  ClearFlags clear = ClearFlags::Sky;
  Color background{0.f, 0.f, 0.f, 1.f};
  Mat4 view{1.f};
  Mat4 projection{1.f};
  Vec3 eye{0.f};
};

struct Lighting {
  bool has_light = false;
  Vec3 light_direction{0.f, -1.f, 0.f};  // the way the light travels
  Vec3 light_color{1.f};                 // colour times intensity
  Vec3 ambient{0.4f};
  bool fog = false;
  Vec3 fog_color{0.5f};
  float fog_density = 0;  // exponential squared: visibility = exp(-(density * distance)^2)
  float time = 0;         // game seconds, for animated surfaces
};

struct SkyDraw {
  SkyLook look;
  float rotation_deg = 0;  // about +Y
};

struct MeshDraw {
  const std::shared_ptr<const Mesh>* mesh = nullptr;
  const Material* material = nullptr;
  Mat4 model{1.f};
  Color tint{1.f};
};

// One camera-facing particle, already coloured for its age.
struct Billboard {
  Vec3 position{0.f};
  float size = 1;
  Color color{1.f};
};

// A run of overlay quads that share a texture and a clip rectangle: one draw call.
struct OverlayBatch {
  TextureId texture = 0;
  Vec2 clip_min{0.f};
  Vec2 clip_max{0.f};  // zero-size: no clipping
  size_t first = 0;
  size_t count = 0;
};

using TextureTable = std::unordered_map<TextureId, std::shared_ptr<Texture>>;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual std::string name() const = 0;

  // Clears the whole target and resets the counters.
  virtual void begin_frame(int width, int height) = 0;
  // Sets the camera's pixel rectangle and matrices and clears as it asks.
  virtual void begin_view(const ViewSetup& view, const Lighting& lighting) = 0;
  virtual void draw_sky(const SkyDraw& sky) = 0;
  virtual void draw_mesh(const MeshDraw& draw) = 0;
  // One draw call for the lot. Additive light up what is behind them; others blend over it.
  virtual void draw_billboards(std::span<const Billboard> billboards, bool additive) = 0;
  // In window pixels over everything; one draw call per batch.
  virtual void draw_overlay(const DrawList2D& list, std::span<const OverlayBatch> batches,
                            const TextureTable& textures) = 0;
  virtual void end_frame() = 0;

  const FrameStats& stats() const { return stats_; }

 protected:
  void count_draw(int64_t triangles) {
    ++stats_.draw_calls;
    stats_.triangles += triangles;
  }
  FrameStats stats_;
};

}  // namespace eng::render
