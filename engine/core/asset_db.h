#pragma once
// Packaged resources by id. An id is a path below the asset folder, without ".json" for JSON
// documents ("templates/soldier", "scenes/assult_scene", "sounds/shot.wav"). Loaded assets are
// shared and immutable, cached by type and id.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>

#include "engine/core/reflection.h"

namespace eng {

class AssetDb {
 public:
  explicit AssetDb(std::filesystem::path root);
  const std::filesystem::path& root() const { return root_; }
  void set_root(std::filesystem::path root);

  // File behind an id: the id itself when it names a file, else id + ".json".
  std::filesystem::path path_of(const std::string& id) const;
  bool exists(const std::string& id) const;
  // Whole file as bytes. Throws LoadError naming the file when it cannot be read.
  std::string read_bytes(const std::string& id) const;
  // Parsed JSON document, cached. Throws LoadError with the file and the parser's message.
  std::shared_ptr<const Json> json(const std::string& id);

  template <AssetType A>
  std::shared_ptr<const A> load(const std::string& id) {
    auto key = std::make_pair(std::type_index(typeid(A)), id);
    {
      std::lock_guard lock(mutex_);
      auto it = cache_.find(key);
      if (it != cache_.end()) return std::static_pointer_cast<const A>(it->second);
    }
    std::shared_ptr<const A> a = A::load_asset(*this, id);
    std::lock_guard lock(mutex_);
    cache_[key] = a;
    return a;
  }
  void clear_cache();

 private:
  std::filesystem::path root_;
  std::mutex mutex_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache_;
};

// Whole file as bytes. Throws LoadError naming the file when it cannot be read.
std::string read_file(const std::filesystem::path& p);

// Parses a JSON text; throws LoadError("<what>: <parser message>") on bad input.
Json parse_json(std::string_view text, const std::string& what);

template <AssetType A>
void read_field(const Json& j, std::shared_ptr<const A>& v, LoadContext& c) {
  if (json_access::is_null(j)) {
    v.reset();
    return;
  }
  std::string id = json_access::as_string(j, c);
  try {
    v = c.assets().template load<A>(id);
  } catch (const LoadError& e) {
    c.fail(std::string("asset '") + id + "': " + e.what());
  }
}

}  // namespace eng
