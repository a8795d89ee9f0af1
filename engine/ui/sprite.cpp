#include "engine/ui/sprite.h"

#include <stb_image.h>

#include <cstring>

#include "engine/render/internal/png_check.h"

namespace eng::ui {

std::shared_ptr<const Sprite> Sprite::load_asset(AssetDb& db, const std::string& id) {
  return from_png(db.read_bytes(id), id);
}

std::shared_ptr<const Sprite> Sprite::from_png(std::string_view bytes, const std::string& what) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
    throw LoadError("sprite '" + what + "': not a PNG file");
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw LoadError("sprite '" + what + "': file too large");
  if (!render::png_chunks_fit(bytes)) throw LoadError("sprite '" + what + "': damaged PNG (a chunk runs past the end)");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &n))
    throw LoadError("sprite '" + what + "': unreadable PNG (" + stbi_failure_reason() + ")");
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
    throw LoadError("sprite '" + what + "': " + std::to_string(w) + "x" + std::to_string(h) +
                    " is not a usable size (1 to " + std::to_string(kMaxSide) + " pixels a side)");
  stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &n, 4);
  if (!px) throw LoadError("sprite '" + what + "': unreadable PNG (" + stbi_failure_reason() + ")");
  render::Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // The file's first row is the top; the renderer wants the bottom row first.
  size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(img.rgba.data() + static_cast<size_t>(h - 1 - y) * row, px + static_cast<size_t>(y) * row, row);
  stbi_image_free(px);
  return from_image(std::move(img), what);
}

std::shared_ptr<const Sprite> Sprite::from_image(render::Image image, std::string id) {
  auto s = std::make_shared<Sprite>();
  s->id_ = std::move(id);
  s->image_ = std::move(image);
  return s;
}

}  // namespace eng::ui
