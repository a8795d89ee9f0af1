#pragma once
// Image files in and out: PNG/JPG decoding for textures, PNG encoding for screenshots.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw_2d.h"

namespace eng::render {

// Decodes PNG or JPG bytes into RGBA rows bottom to top. Throws LoadError("<what>: <reason>").
Image decode_image(std::string_view bytes, const std::string& what);
// PNG file bytes of an image (rows bottom to top in, a normal top-down PNG out).
std::vector<uint8_t> encode_png(const Image& image);
// Writes a PNG; returns false and fills `error` when the file cannot be written.
bool write_png(const Image& image, const std::filesystem::path& path, std::string* error = nullptr);
// Colour of one pixel (x from the left, y from the bottom), channels 0..1.
Color pixel_color(const Image& image, int x, int y);

}  // namespace eng::render
