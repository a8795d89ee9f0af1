#pragma once
// A picture for images: a PNG file among the assets ("sprites/scope_ring.png"), decoded once and
// shared. Scene files name it by asset id in an Image's "sprite" field.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/asset_db.h"
#include "engine/render/draw_2d.h"

namespace eng::ui {

// A sprite loaded by id is checked at load (signature, chunks, size) and its pixels are decoded the
// first time they are asked for: a level names many pictures that only show later (scope, damage,
// panels), or never. Should that decode fail, it logs why and the picture is one transparent
// pixel; width() and height() stay what the file announced.
class Sprite {
 public:
  static std::shared_ptr<const Sprite> load_asset(AssetDb& db, const std::string& id);
  // Decodes PNG bytes; throws LoadError naming `what` on anything that is not a sound PNG.
  static std::shared_ptr<const Sprite> from_png(std::string_view bytes, const std::string& what);
  // Checks PNG bytes as load_asset does (the same errors as from_png for a bad header) and keeps
  // them for a decode at the first image().
  static std::shared_ptr<const Sprite> from_png_deferred(std::string bytes, const std::string& what);
  static std::shared_ptr<const Sprite> from_image(render::Image image, std::string id);

  const std::string& id() const { return id_; }
  const render::Image& image() const;  // RGBA, rows bottom to top; the first call may decode
  int width() const { return width_; }
  int height() const { return height_; }
  bool decoded() const { return decoded_; }

  static constexpr int kMaxSide = 8192;

 private:
  std::string id_;
  int width_ = 0, height_ = 0;
  mutable std::once_flag decode_once_;
  mutable std::atomic<bool> decoded_{false};
  mutable std::string png_;  // the file, until its first decode
  mutable render::Image image_;
};

}  // namespace eng::ui
