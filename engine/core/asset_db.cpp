#include "engine/core/asset_db.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace eng {

AssetDb::AssetDb(std::filesystem::path root) : root_(std::move(root)) {}

void AssetDb::set_root(std::filesystem::path root) {
  root_ = std::move(root);
  clear_cache();
}

std::filesystem::path AssetDb::path_of(const std::string& id) const {
  // The error_code forms: an id from a bad file (too long a name...) must not throw past LoadError.
  std::error_code ec;
  std::filesystem::path p = root_ / id;
  if (std::filesystem::is_regular_file(p, ec)) return p;
  std::filesystem::path j = root_ / (id + ".json");
  return j;
}

bool AssetDb::exists(const std::string& id) const {
  if (id.find("..") != std::string::npos) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(path_of(id), ec);
}

std::string AssetDb::read_bytes(const std::string& id) const {
  // Ids come from our own packaged files, but keep them inside the asset folder all the same.
  if (id.empty() || id.find("..") != std::string::npos || id.front() == '/' || id.find('\0') != std::string::npos)
    throw LoadError("bad asset id '" + id + "'");
  std::filesystem::path p = path_of(id);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) throw LoadError(p.string() + ": cannot be read (no such asset '" + id + "')");
  return read_file(p);
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary | std::ios::ate);
  if (!in) throw LoadError(p.string() + ": cannot be read");
  const std::streamoff size = in.tellg();
  if (size < 0) throw LoadError(p.string() + ": cannot be read");
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) throw LoadError(p.string() + ": cannot be read");
  return bytes;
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

namespace {
// Copying, comparing and printing a document recurse once per nesting level; refuse absurd nesting
// before it can run the stack out. Far deeper than any file of ours.
constexpr int kMaxJsonDepth = 512;

bool nested_too_deeply(std::string_view text) {
  int depth = 0;
  bool in_string = false, escaped = false;
  for (char ch : text) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (ch == '\\') escaped = true;
      else if (ch == '"') in_string = false;
    } else if (ch == '"') {
      in_string = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > kMaxJsonDepth) return true;
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return false;
}
}  // namespace

Json parse_json(std::string_view text, const std::string& what) {
  if (nested_too_deeply(text))
    throw LoadError(what + ": not valid JSON (nested more than " + std::to_string(kMaxJsonDepth) + " deep)");
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // Not only parse_error: a number too large for a double ("1e999") is an out_of_range.
    throw LoadError(what + ": not valid JSON (" + e.what() + ")");
  }
}

}  // namespace eng
