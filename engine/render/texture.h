#pragma once
// An image on its way to the graphics card: pixels kept on the CPU side (so a backend can be
// swapped or a context lost without losing anything) plus sampling flags. Backends upload lazily
// and notice changes through version().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/draw_2d.h"

namespace eng {
class AssetDb;
}

namespace eng::render {

class Texture {
 public:
  // Asset id of a PNG or JPG file ("textures/ground.png"). Throws LoadError naming the file.
  static std::shared_ptr<const Texture> load_asset(AssetDb& db, const std::string& id);
  // Decodes PNG/JPG bytes; throws LoadError("<what>: <reason>") on anything else.
  static std::shared_ptr<Texture> decode(std::string_view bytes, const std::string& what);
  static std::shared_ptr<Texture> from_image(Image image, bool smooth = true, bool repeat = true);

  const Image& image() const { return image_; }
  int width() const { return image_.width; }
  int height() const { return image_.height; }
  bool smooth() const { return smooth_; }
  bool repeat() const { return repeat_; }
  // Unique per texture for the life of the program; backends key their caches on it.
  uint64_t serial() const { return serial_; }
  // Bumped by replace(); a backend re-uploads when it sees a new version.
  uint64_t version() const { return version_; }

  void replace(Image image);
  void set_smooth(bool smooth);

 private:
  Texture();
  Image image_;
  bool smooth_ = true;
  bool repeat_ = true;
  uint64_t serial_;
  uint64_t version_ = 1;
};

// Largest side accepted from a file; bigger images are refused rather than exhausting memory.
inline constexpr int kMaxTextureSide = 8192;

}  // namespace eng::render
