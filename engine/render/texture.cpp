/*
 * Builds textures from pixels, encoded bytes or asset files, and marks each change so that
 * backends can keep their uploaded copies up to date.
 */
#include "engine/render/texture.h"

#include <atomic>

#include "engine/core/asset_db.h"
#include "engine/render/image_io.h"

namespace eng::render {

namespace {
// Atomic, so textures made on different threads still get different serials.
std::atomic<uint64_t> g_next_serial{1};
}

Texture::Texture() : serial_(g_next_serial++) {}

std::shared_ptr<Texture> Texture::from_image(Image image, bool smooth, bool repeat) {
  std::shared_ptr<Texture> t(new Texture());
  t->image_ = std::move(image);
  t->smooth_ = smooth;
  t->repeat_ = repeat;
  return t;
}

std::shared_ptr<Texture> Texture::decode(std::string_view bytes, const std::string& what) {
  return from_image(decode_image(bytes, what));
}

std::shared_ptr<const Texture> Texture::load_asset(AssetDb& db, const std::string& id) {
  return decode(db.read_bytes(id), db.path_of(id).string());
}

void Texture::replace(Image image) {
  image_ = std::move(image);
  ++version_;
}

void Texture::set_smooth(bool smooth) {
  // An unchanged flag leaves the version alone and so avoids a needless upload.
  if (smooth_ == smooth) return;
  smooth_ = smooth;
  ++version_;
}

}  // namespace eng::render
