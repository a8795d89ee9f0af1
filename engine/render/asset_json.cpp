/*
 * Helpers for loading JSON assets: one reaches the asset database, the other rejects misspelt
 * keys.
 */
#include "engine/render/internal/asset_json.h"

namespace eng::render {

AssetDb& AssetJsonContext::assets() {
  if (!db_) fail("no asset folder to load from");
  return *db_;
}

void check_keys(const Json& obj, std::initializer_list<const char*> allowed, LoadContext& c) {
  if (!obj.is_object()) c.fail("expected a JSON object, got " + std::string(obj.type_name()));
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    // "comment" is accepted in every checked object, so authors can annotate their data; any other
    // key must be in the allowed list.
    bool known = it.key() == "comment";
    for (const char* k : allowed) known |= it.key() == k;
    if (!known) {
      std::string list;
      for (const char* k : allowed) list += std::string(list.empty() ? "" : ", ") + k;
      c.fail("unknown key '" + it.key() + "' (expected one of: " + list + ")");
    }
  }
}

}  // namespace eng::render
