#pragma once
// How a surface looks: colour, optional texture, lit or unlit, opaque or transparent. A material
// can instead describe a sky (gradient colours or a panorama texture) for RenderSettings.
//
// File (assets/materials/NAME.json):
//   { "color": [0.4, 0.6, 0.3], "texture": "textures/grass.png", "tiling": [8, 8],
//     "lit": true, "transparent": false, "double_sided": false }
// Sky file:
//   { "sky": { "top": "#3060c0", "horizon": "#c8d8e8", "bottom": "#606860",
//              "texture": "textures/sky.png" } }   (texture optional; an equirectangular panorama)
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace eng {
class AssetDb;
}

namespace eng::render {

class Texture;

struct SkyLook {
  Color top{0.25f, 0.45f, 0.85f, 1.f};
  Color horizon{0.75f, 0.82f, 0.9f, 1.f};
  Color bottom{0.35f, 0.35f, 0.38f, 1.f};
  std::shared_ptr<const Texture> texture;  // panorama; replaces the gradient when set
};

class Material {
 public:
  Color color{1.f};
  std::shared_ptr<const Texture> texture;
  Vec2 tiling{1.f};
  bool lit = true;
  bool transparent = false;
  bool double_sided = false;
  bool is_sky = false;
  SkyLook sky;
  std::string name;

  // Asset id of a material document ("materials/grass"). Throws LoadError naming file and key.
  static std::shared_ptr<const Material> load_asset(AssetDb& db, const std::string& id);
  // Parses a material document; textures are loaded through `db` (null: textures are refused).
  static std::shared_ptr<Material> from_json(const Json& doc, const std::string& what, AssetDb* db);
  // The look of a surface that names no material at all.
  static std::shared_ptr<const Material> default_lit();
};

}  // namespace eng::render
