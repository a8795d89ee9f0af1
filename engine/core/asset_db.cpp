#include "engine/core/asset_db.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace eng {

AssetDb::AssetDb(std::filesystem::path root) : root_(std::move(root)) {}

void AssetDb::set_root(std::filesystem::path root) {
  root_ = std::move(root);
  clear_cache();
}

std::filesystem::path AssetDb::path_of(const std::string& id) const {
  std::filesystem::path p = root_ / id;
  if (std::filesystem::is_regular_file(p)) return p;
  std::filesystem::path j = root_ / (id + ".json");
  return j;
}

bool AssetDb::exists(const std::string& id) const {
  if (id.find("..") != std::string::npos) return false;
  return std::filesystem::is_regular_file(path_of(id));
}

std::string AssetDb::read_bytes(const std::string& id) const {
  // Ids come from our own packaged files, but keep them inside the asset folder all the same.
  if (id.empty() || id.find("..") != std::string::npos || id.front() == '/')
    throw LoadError("bad asset id '" + id + "'");
  std::filesystem::path p = path_of(id);
  std::ifstream in(p, std::ios::binary);
  if (!in) throw LoadError(p.string() + ": cannot be read (no such asset '" + id + "')");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::shared_ptr<const Json> AssetDb::json(const std::string& id) {
  auto key = std::make_pair(std::type_index(typeid(Json)), id);
  {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it != cache_.end()) return std::static_pointer_cast<const Json>(it->second);
  }
  auto doc = std::make_shared<const Json>(parse_json(read_bytes(id), path_of(id).string()));
  std::lock_guard lock(mutex_);
  cache_[key] = doc;
  return doc;
}

void AssetDb::clear_cache() {
  std::lock_guard lock(mutex_);
  cache_.clear();
}

Json parse_json(std::string_view text, const std::string& what) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    throw LoadError(what + ": not valid JSON (" + e.what() + ")");
  }
}

}  // namespace eng
