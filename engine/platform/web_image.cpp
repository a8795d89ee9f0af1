#include "engine/platform/internal/web_image.h"

#include <stb_image.h>

#include <cstdint>
#include <cstring>

#include "engine/render/internal/jpeg_check.h"
#include "engine/render/internal/png_check.h"

namespace eng::web {
namespace {
bool is_png(std::string_view b) { return b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8); }
bool is_jpeg(std::string_view b) { return b.size() >= 3 && b.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3); }
}  // namespace

DecodedImage decode_image(std::string_view bytes, size_t max_pixels) {
  DecodedImage out;
  // Only the two formats servers send; the decoder's other formats stay out of reach of the network.
  if (!is_png(bytes) && !is_jpeg(bytes)) {
    out.error = "not a PNG or JPEG image";
    return out;
  }
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    out.error = "image file too large";
    return out;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, comp = 0;
  const char* kind = is_png(bytes) ? "PNG" : "JPEG";
  if (is_png(bytes) && !render::png_chunks_fit(bytes)) {
    out.error = "damaged PNG image (a chunk runs past the end of the file)";
    return out;
  }
  if (is_jpeg(bytes) && !render::jpeg_tables_defined(bytes)) {
    out.error = "damaged JPEG image (a scan uses tables the file lacks)";
    return out;
  }
  if (!stbi_info_from_memory(data, len, &w, &h, &comp) || w <= 0 || h <= 0) {
    // The probe tries every format in turn, so its own reason names the last one tried: useless.
    out.error = std::string("damaged ") + kind + " image (its header cannot be read)";
    return out;
  }
  if (static_cast<size_t>(w) * static_cast<size_t>(h) > max_pixels) {
    out.error = "image of " + std::to_string(w) + "x" + std::to_string(h) + " is larger than the limit of " +
                std::to_string(max_pixels) + " pixels";
    return out;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    out.error = std::string("damaged ") + kind + " image" + (why ? std::string(" (") + why + ")" : "");
    return out;
  }
  auto image = std::make_shared<render::Image>();
  image->width = w;
  image->height = h;
  image->rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // Files store the top row first; the renderer wants the bottom row first. Flipped here rather
  // than through the decoder's global flip switch, which other threads may be using.
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(image->rgba.data() + static_cast<size_t>(h - 1 - y) * row, pixels + static_cast<size_t>(y) * row, row);
  stbi_image_free(pixels);
  out.image = std::move(image);
  return out;
}

}  // namespace eng::web
