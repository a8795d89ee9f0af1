// The render module's readers: glTF / GLB meshes, PNG / JPG images, material documents.
#include <cmath>

#include "engine/core/asset_db.h"
#include "engine/render/image_io.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "tests/fuzz/feed.h"
#include "tests/fuzz/seed_data.h"

namespace fuzz {
namespace {

namespace render = eng::render;

// The scratch assets with what documents may refer to: the glTF's external buffer and image, and
// a texture for materials.
eng::AssetDb& assets() {
  // Runs on the first call only, and writes the files before the database is opened over them.
  // Later inputs rewrite just the mesh document, so these files stay as they are.
  static eng::AssetDb* db = [] {
    const auto& root = scratch_assets();
    write_file(root / seed_data::kTextureId, seed_data::grid_png());
    // glTF resolves relative URIs against the document's own location, so the buffer and image
    // must sit in the mesh's folder.
    const auto mesh_dir = (root / seed_data::kMeshId).parent_path();
    write_file(mesh_dir / seed_data::kMeshBufferUri, seed_data::quad_buffer());
    write_file(mesh_dir / seed_data::kMeshImageUri, seed_data::grid_png());
    return new eng::AssetDb(root);
  }();
  return *db;
}

bool finite(const eng::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void check_image(const render::Image& img, int max_side) {
  // Comes before the byte count because a negative side would turn into a huge number when cast to
  // size_t.
  require(img.width >= 1 && img.height >= 1 && img.width <= max_side && img.height <= max_side,
          "decoded a " + std::to_string(img.width) + "x" + std::to_string(img.height) + " image");
  // Four bytes a pixel: a 16x8 image must hold 512. Each side is widened before multiplying, so
  // the product is not computed in int.
  require(img.rgba.size() == static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4,
          "pixel bytes do not match the size");
}

}  // namespace

// Through the asset path, so external buffers and images are read the way a level's meshes are.
Outcome feed_gltf(std::string_view bytes) {
  eng::AssetDb& db = assets();
  // Every input overwrites the same file, so the write has to precede load_asset, and two inputs
  // cannot be run at the same time.
  write_file(db.root() / seed_data::kMeshId, bytes);
  std::shared_ptr<const render::Mesh> mesh;
  if (!parses<eng::LoadError>([&] { mesh = render::Mesh::load_asset(db, seed_data::kMeshId); }, "fuzz_input.gltf"))
    return Outcome::Refused;
  require(mesh != nullptr, "load_asset returned no mesh");
  require(mesh->indices.size() % 3 == 0, "an index count that is not a whole number of triangles");
  // Indices are unsigned, so only the upper bound needs a test: four vertices allow 0 to 3.
  for (uint32_t i : mesh->indices)
    require(i < mesh->vertices.size(), "index " + std::to_string(i) + " past " +
                                           std::to_string(mesh->vertices.size()) + " vertices");
  for (const render::Vertex& v : mesh->vertices)
    require(finite(v.position) && finite(v.normal) && std::isfinite(v.uv.x) && std::isfinite(v.uv.y),
            "a vertex that is not finite");
  require(std::isfinite(mesh->bounds_radius()) && finite(mesh->bounds_center()), "bounds that are not finite");
  // A mesh without a material, or a material without a texture, is accepted as it is.
  if (mesh->material && mesh->material->texture) check_image(mesh->material->texture->image(), render::kMaxTextureSide);
  return Outcome::Parsed;
}

Outcome feed_image(std::string_view bytes) {
  render::Image img;
  if (!parses<eng::LoadError>([&] { img = render::decode_image(bytes, "textures/fuzz_input.png"); },
                              "textures/fuzz_input.png"))
    return Outcome::Refused;
  check_image(img, render::kMaxTextureSide);
  return Outcome::Parsed;
}

// The document as load_asset reads it: JSON text, then the material, textures by id.
Outcome feed_material(std::string_view bytes) {
  const std::string what = "materials/fuzz_input.json";
  std::shared_ptr<render::Material> m;
  // Malformed JSON and a bad material both end as Refused, since parsing and building share one
  // guarded call.
  if (!parses<eng::LoadError>([&] { m = render::Material::from_json(eng::parse_json(bytes, what), what, &assets()); },
                              what))
    return Outcome::Refused;
  require(m != nullptr, "from_json returned no material");
  if (m->texture) check_image(m->texture->image(), render::kMaxTextureSide);
  if (m->sky.texture) check_image(m->sky.texture->image(), render::kMaxTextureSide);
  // The rule runs one way: a sky may lack a texture, but other materials may not carry a sky
  // texture.
  require(m->is_sky || !m->sky.texture, "a sky texture on a material that is not a sky");
  return Outcome::Parsed;
}

}  // namespace fuzz
