#pragma once
// PNG and JPEG bytes from a server into a picture the interface can show. A pure function of its
// input: damaged, unsupported or oversized images are refused with a reason, never decoded blindly.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/draw_2d.h"

namespace eng::web {

struct DecodedImage {
  std::shared_ptr<const render::Image> image;  // RGBA, rows bottom to top; null on failure
  std::string error;                            // why, when it failed
};

DecodedImage decode_image(std::string_view bytes, size_t max_pixels);

}  // namespace eng::web
