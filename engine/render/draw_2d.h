#pragma once
// What the interface layer hands the renderer each frame: textured, coloured quads in screen
// pixels (origin bottom-left, y up), drawn in order on top of the 3D view. Text arrives as quads
// of a glyph atlas. Kept as plain data so the interface code never touches graphics calls.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace eng::render {

using TextureId = uint32_t;  // 0 means "plain white"

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows bottom to top
};

enum class Fill : uint8_t { None, Horizontal, Vertical, Radial360 };

struct Quad2D {
  Vec2 min{0.f};  // pixels, before rotation
  Vec2 max{0.f};
  Color color{1.f};
  TextureId texture = 0;
  Vec2 uv_min{0.f};
  Vec2 uv_max{1.f};
  float rotation_deg = 0;  // about `pivot`, counter-clockwise
  Vec2 pivot{0.f};         // pixels
  Fill fill = Fill::None;
  float fill_amount = 1;   // 0..1 share shown
  int fill_origin = 0;     // horizontal: 0 left, 1 right; radial: 0 bottom, 1 right, 2 top, 3 left
  bool fill_clockwise = true;
  // Scissor rectangle in pixels; a zero-size rectangle means no clipping.
  Vec2 clip_min{0.f};
  Vec2 clip_max{0.f};
};

struct DrawList2D {
  std::vector<Quad2D> quads;
  void clear() { quads.clear(); }
};

// The part of the renderer the interface layer needs: textures and the overlay.
class Renderer2D {
 public:
  virtual ~Renderer2D() = default;
  virtual TextureId create_texture(const Image& image, bool smooth = true) = 0;
  virtual void update_texture(TextureId id, const Image& image) = 0;
  virtual void destroy_texture(TextureId id) = 0;
  // Called during the render step; providers append their quads in order (later on top).
  virtual void add_overlay_provider(std::function<void(DrawList2D&)> provider) = 0;
};

}  // namespace eng::render
