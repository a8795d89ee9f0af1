#pragma once
// Helpers the core tests share: a throw-away asset folder and a printable picture of a world, so
// "the world is unchanged" is one string comparison with a readable difference.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/core.h"

namespace core_test {

// The fixture assets of these tests (scenes/, templates/).
inline std::filesystem::path fixture_assets() { return std::filesystem::path(SNIPER_TEST_FIXTURES) / "core"; }

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempAssets {
 public:
  TempAssets();
  ~TempAssets();
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;
  const std::filesystem::path& root() const { return root_; }
  // Writes `text` to root/relative (folders made as needed); returns the full path.
  std::filesystem::path write(const std::string& relative, std::string_view text) const;
  // Copies every file of another asset folder in (fixtures as a starting point).
  void copy_from(const std::filesystem::path& folder) const;

 private:
  std::filesystem::path root_;
};

// Active scene, object count, and every root tree: names, tags, layers, active flags, local
// poses, components with their enabled flags and field values.
std::string describe_world(eng::World& w);

}  // namespace core_test
