/*
 * Converts between PNG or JPG file bytes and Image, whose RGBA rows run bottom to top. Decoding
 * checks the signature, structure and size before stb_image unpacks any pixels, then flips the
 * rows. Encoding flips them back and collects the PNG in memory, which write_png then puts on
 * disk. Decoding reports failure with a LoadError, encoding with an empty vector or false.
 */
#include "engine/render/image_io.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>

#include "engine/core/reflection.h"
#include "engine/render/internal/jpeg_check.h"
#include "engine/render/internal/png_check.h"
#include "engine/render/texture.h"

namespace eng::render {

Image decode_image(std::string_view bytes, const std::string& what) {
  if (bytes.empty()) throw LoadError(what + ": empty image file");
  // stb_image takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) throw LoadError(what + ": image file too large");
  // Only the two formats we ship; the decoder knows more, but every extra format is extra risk.
  bool png = bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
  bool jpg = bytes.size() >= 3 && bytes.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3);
  if (!png && !jpg) throw LoadError(what + ": not a PNG or JPG image");
  // Both structure checks read the raw bytes and must run before stb_image gets them.
  if (png && !png_chunks_fit(bytes)) throw LoadError(what + ": damaged PNG (a chunk runs past the end of the file)");
  if (jpg && !jpeg_tables_defined(bytes)) throw LoadError(what + ": damaged JPG (a scan uses tables the file lacks)");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // Ask for the size first so a forged header cannot make us allocate gigabytes.
  if (!stbi_info_from_memory(data, len, &w, &h, &channels))
    throw LoadError(what + ": not a PNG or JPG image (" + std::string(stbi_failure_reason()) + ")");
  if (w <= 0 || h <= 0 || w > kMaxTextureSide || h > kMaxTextureSide)
    throw LoadError(what + ": image is " + std::to_string(w) + "x" + std::to_string(h) + ", sides must be 1 to " +
                    std::to_string(kMaxTextureSide));
  // The final 4 asks for RGBA whatever the file holds, so the buffer is w * h * 4 bytes; channels
  // only reports the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) throw LoadError(what + ": cannot decode image (" + std::string(stbi_failure_reason()) + ")");
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  // Files store rows top to bottom; our images (like the graphics card) go bottom to top.
  size_t row = static_cast<size_t>(w) * 4;
  // With h = 3, file row 0 goes to image row 2 and row 2 to row 0.
  for (int y = 0; y < h; ++y) std::memcpy(&img.rgba[static_cast<size_t>(h - 1 - y) * row], pixels + y * row, row);
  stbi_image_free(pixels);
  return img;
}

std::vector<uint8_t> encode_png(const Image& image) {
  std::vector<uint8_t> out;
  // The buffer must match the dimensions exactly, as the row copies below rely on it.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
    return out;
  // PNG rows run top to bottom.
  size_t row = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> top_down(image.rgba.size());
  for (int y = 0; y < image.height; ++y)
    std::memcpy(&top_down[static_cast<size_t>(image.height - 1 - y) * row], &image.rgba[y * row], row);
  // Appends, so the output is right even if the writer delivers it in several pieces.
  auto sink = [](void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  stbi_write_png_to_func(sink, &out, image.width, image.height, 4, top_down.data(), static_cast<int>(row));
  return out;
}

bool write_png(const Image& image, const std::filesystem::path& path, std::string* error) {
  std::vector<uint8_t> bytes = encode_png(image);
  if (bytes.empty()) {
    if (error) *error = "image is empty or malformed";
    return false;
  }
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state and the write does nothing, so this one test
  // covers both.
  if (!f) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

// Coordinates outside the image give the nearest edge pixel. The image must be at least 1 by 1.
Color pixel_color(const Image& image, int x, int y) {
  x = std::clamp(x, 0, image.width - 1);
  y = std::clamp(y, 0, image.height - 1);
  // In an image 4 wide, x = 1, y = 2 starts at byte (2 * 4 + 1) * 4 = 36.
  const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
  return Color(p[0], p[1], p[2], p[3]) / 255.f;
}

}  // namespace eng::render
