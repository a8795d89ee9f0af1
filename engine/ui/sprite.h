#pragma once
// A picture for images: a PNG file among the assets ("sprites/scope_ring.png"), decoded once and
// shared. Scene files name it by asset id in an Image's "sprite" field.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/asset_db.h"
#include "engine/render/draw_2d.h"

namespace eng::ui {

class Sprite {
 public:
  static std::shared_ptr<const Sprite> load_asset(AssetDb& db, const std::string& id);
  // Decodes PNG bytes; throws LoadError naming `what` on anything that is not a sound PNG.
  static std::shared_ptr<const Sprite> from_png(std::string_view bytes, const std::string& what);
  static std::shared_ptr<const Sprite> from_image(render::Image image, std::string id);

  const std::string& id() const { return id_; }
  const render::Image& image() const { return image_; }  // RGBA, rows bottom to top
  int width() const { return image_.width; }
  int height() const { return image_.height; }

  static constexpr int kMaxSide = 8192;

 private:
  std::string id_;
  render::Image image_;
};

}  // namespace eng::ui
