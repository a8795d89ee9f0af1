// The other two image readers: interface sprites (PNG only, decoded at once or when first drawn)
// and pictures from a server.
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
  const size_t max_pixels = static_cast<size_t>(eng::ui::Sprite::kMaxSide) * eng::ui::Sprite::kMaxSide;
  // The way a level loads one: the header now, the pixels when first drawn (or one clear pixel).
  std::shared_ptr<const eng::ui::Sprite> late;
  const bool header_taken = parses<eng::LoadError>(
      [&] { late = eng::ui::Sprite::from_png_deferred(std::string(bytes), "sprites/fuzz_input.png"); },
      "sprites/fuzz_input.png");
  if (header_taken) {
    const eng::render::Image& img = late->image();
    check_pixels(img, max_pixels);
    require((img.width == late->width() && img.height == late->height()) || (img.width == 1 && img.height == 1),
            "a late decode gave another size than the header announced");
  }
  std::shared_ptr<const eng::ui::Sprite> s;
  if (!parses<eng::LoadError>([&] { s = eng::ui::Sprite::from_png(bytes, "sprites/fuzz_input.png"); },
                              "sprites/fuzz_input.png"))
    return Outcome::Refused;
  require(header_taken, "from_png took a file whose header from_png_deferred refused");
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
