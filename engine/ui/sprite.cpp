/*
 * Turns PNG bytes into RGBA pixels, either at once or on the first image() call. Both routes run
 * check_header first, so a bad header throws at load, while damage in the pixel data appears only
 * in the decode: from_png throws then, image() logs it. A deferred sprite holds its file in png_
 * until decode_once_ runs.
 */
#include "engine/ui/sprite.h"

#include <stb_image.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/render/internal/png_check.h"

namespace eng::ui {

namespace {

struct PngHeader {
  int width = 0, height = 0;
};

PngHeader check_header(std::string_view bytes, const std::string& what) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The length is tested first so that memcmp cannot read past a short file.
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
    throw LoadError("sprite '" + what + "': not a PNG file");
  // stb_image takes the length as an int, so a larger size would not survive the casts below.
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw LoadError("sprite '" + what + "': file too large");
  if (!render::png_chunks_fit(bytes)) throw LoadError("sprite '" + what + "': damaged PNG (a chunk runs past the end)");
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h, &n))
    throw LoadError("sprite '" + what + "': unreadable PNG (" + stbi_failure_reason() + ")");
  // At the limit a picture takes 8192 * 8192 * 4 bytes, which is 256 MiB.
  if (w <= 0 || h <= 0 || w > Sprite::kMaxSide || h > Sprite::kMaxSide)
    throw LoadError("sprite '" + what + "': " + std::to_string(w) + "x" + std::to_string(h) +
                    " is not a usable size (1 to " + std::to_string(Sprite::kMaxSide) + " pixels a side)");
  return {w, h};
}

// Call after check_header.
render::Image decode_pixels(std::string_view bytes, const std::string& what) {
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds; n still reports the file's own channel
  // count, so it must not be used for the row size.
  stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                      &w, &h, &n, 4);
  if (!px) throw LoadError("sprite '" + what + "': unreadable PNG (" + stbi_failure_reason() + ")");
  render::Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // The file's first row is the top; the renderer wants the bottom row first.
  size_t row = static_cast<size_t>(w) * 4;
  // With h = 3, source row 0 lands in row 2 and row 2 in row 0.
  for (int y = 0; y < h; ++y)
    std::memcpy(img.rgba.data() + static_cast<size_t>(h - 1 - y) * row, px + static_cast<size_t>(y) * row, row);
  stbi_image_free(px);
  return img;
}

}  // namespace

std::shared_ptr<const Sprite> Sprite::load_asset(AssetDb& db, const std::string& id) {
  return from_png_deferred(db.read_bytes(id), id);
}

std::shared_ptr<const Sprite> Sprite::from_png(std::string_view bytes, const std::string& what) {
  check_header(bytes, what);
  return from_image(decode_pixels(bytes, what), what);
}

std::shared_ptr<const Sprite> Sprite::from_png_deferred(std::string bytes, const std::string& what) {
  PngHeader h = check_header(bytes, what);
  auto s = std::make_shared<Sprite>();
  s->id_ = what;
  s->width_ = h.width;
  s->height_ = h.height;
  // Moved only after check_header has read the bytes through its view.
  s->png_ = std::move(bytes);
  return s;
}

std::shared_ptr<const Sprite> Sprite::from_image(render::Image image, std::string id) {
  auto s = std::make_shared<Sprite>();
  s->id_ = std::move(id);
  s->width_ = image.width;
  s->height_ = image.height;
  s->image_ = std::move(image);
  // Uses up the flag, or the first image() would try to decode the empty png_ and replace these
  // pixels.
  std::call_once(s->decode_once_, [] {});
  s->decoded_ = true;
  return s;
}

const render::Image& Sprite::image() const {
  // Threads that arrive during the decode wait for it. LoadError is caught inside because an
  // escaping exception leaves the flag unset, and the retry would find png_ already emptied.
  std::call_once(decode_once_, [this] {
    // The local copy owns the file from here, so its memory is released when the decode ends.
    std::string png = std::move(png_);
    png_.clear();
    png_.shrink_to_fit();
    try {
      image_ = decode_pixels(png, id_);
    } catch (const LoadError& e) {
      log::error(std::string(e.what()) + "; shown as nothing");
      image_.width = image_.height = 1;
      image_.rgba.assign(4, 0);
    }
    decoded_ = true;
  });
  return image_;
}

}  // namespace eng::ui
