// The other two image readers: interface sprites (PNG only) and pictures from a server.
#include "engine/platform/internal/web_image.h"
#include "engine/platform/web_request.h"
#include "engine/ui/sprite.h"
#include "tests/fuzz/feed.h"

namespace fuzz {
namespace {

void check_pixels(const eng::render::Image& img, size_t max_pixels) {
  require(img.width >= 1 && img.height >= 1, "decoded an empty image");
  const size_t pixels = static_cast<size_t>(img.width) * static_cast<size_t>(img.height);
  require(pixels <= max_pixels, "decoded " + std::to_string(pixels) + " pixels, past the limit");
  require(img.rgba.size() == pixels * 4, "pixel bytes do not match the size");
}

}  // namespace

Outcome feed_sprite(std::string_view bytes) {
  std::shared_ptr<const eng::ui::Sprite> s;
  if (!parses<eng::LoadError>([&] { s = eng::ui::Sprite::from_png(bytes, "sprites/fuzz_input.png"); },
                              "sprites/fuzz_input.png"))
    return Outcome::Refused;
  require(s != nullptr, "from_png returned no sprite");
  require(s->width() <= eng::ui::Sprite::kMaxSide && s->height() <= eng::ui::Sprite::kMaxSide,
          "a sprite larger than the limit");
  check_pixels(s->image(), static_cast<size_t>(eng::ui::Sprite::kMaxSide) * eng::ui::Sprite::kMaxSide);
  return Outcome::Parsed;
}

// Answers from a server: never throws, says why in `error` instead. The limit is the one every
// image request gets by default.
Outcome feed_web_image(std::string_view bytes) {
  const size_t limit = eng::WebRequestOptions{}.max_image_pixels;
  eng::web::DecodedImage d;
  try {
    d = eng::web::decode_image(bytes, limit);
  } catch (const std::exception& e) {
    throw Finding(std::string("threw instead of answering with an error: ") + e.what());
  }
  if (!d.image) {
    require(!d.error.empty(), "refused without a reason");
    return Outcome::Refused;
  }
  require(d.error.empty(), "an image and an error at once: " + d.error);
  check_pixels(*d.image, limit);
  return Outcome::Parsed;
}

}  // namespace fuzz
