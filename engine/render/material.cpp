/*
 * Turns JSON documents into materials. load_asset takes the parsed document and its path from the
 * AssetDb and passes both to from_json, which refuses unknown keys before it reads any value. Keys
 * left out keep the defaults of a fresh Material.
 */
#include "engine/render/material.h"

#include "engine/core/asset_db.h"
#include "engine/render/internal/asset_json.h"
#include "engine/render/texture.h"

namespace eng::render {

std::shared_ptr<Material> Material::from_json(const Json& doc, const std::string& what, AssetDb* db) {
  AssetJsonContext c(what, db);
  check_keys(doc, {"color", "texture", "tiling", "lit", "transparent", "double_sided", "sky"}, c);
  auto m = std::make_shared<Material>();
  m->name = what;
  read_key(doc, "color", m->color, c);
  read_key(doc, "texture", m->texture, c);
  read_key(doc, "tiling", m->tiling, c);
  read_key(doc, "lit", m->lit, c);
  read_key(doc, "transparent", m->transparent, c);
  read_key(doc, "double_sided", m->double_sided, c);
  // The key's presence alone makes the material a sky, so an empty object gives the default
  // gradient. Errors inside it read "<what>.sky.top" and so on.
  if (auto sky = doc.find("sky"); sky != doc.end()) {
    KeyContext sc(c, "sky");
    check_keys(*sky, {"top", "horizon", "bottom", "texture"}, sc);
    m->is_sky = true;
    read_key(*sky, "top", m->sky.top, sc);
    read_key(*sky, "horizon", m->sky.horizon, sc);
    read_key(*sky, "bottom", m->sky.bottom, sc);
    read_key(*sky, "texture", m->sky.texture, sc);
  }
  return m;
}

std::shared_ptr<const Material> Material::load_asset(AssetDb& db, const std::string& id) {
  return from_json(*db.json(id), db.path_of(id).string(), &db);
}

std::shared_ptr<const Material> Material::default_lit() {
  // Built on the first call and shared from then on.
  static const std::shared_ptr<const Material> m = [] {
    auto d = std::make_shared<Material>();
    d->name = "default";
    d->color = Color(1.f);  // a renderer's own colour is then exactly what shows
    return d;
  }();
  return m;
}

}  // namespace eng::render
