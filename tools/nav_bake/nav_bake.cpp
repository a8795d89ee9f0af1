// Bakes the walkable surface of every level listed in levels/nav_bakes.json: the level's terrain
// variant and its layout are built in a world of their own, their NavSurface markers baked, and the
// tiles written next to the layout. Prints one line per level; exits non-zero on any failure.
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "engine/nav/nav.h"

namespace {

int bake_one(const std::string& assets, const std::string& terrain, const std::string& layout, const std::string& out) {
  eng::World w(assets);
  w.make_current();
  eng::log::set_min_level(eng::log::Level::Warning);
  try {
    // In the order the level scene builds them (the layout, then the terrain variant it shows):
    // the baked input must be the one the level gathers, markers in the same order.
    w.instantiate(*w.assets().load<eng::Template>(layout));
    w.instantiate(*w.assets().load<eng::Template>(terrain));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", layout.c_str(), e.what());
    return 1;
  }
  eng::NavSystem& nav = eng::NavSystem::of(w);
  if (!nav.bake_now() || !nav.data()) {
    std::fprintf(stderr, "%s: %s\n", layout.c_str(), nav.last_error().c_str());
    return 1;
  }
  std::vector<uint8_t> bytes = nav.data()->to_bytes();
  std::string path = (w.assets().root() / out).string();
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) {
    std::fprintf(stderr, "%s: cannot write\n", path.c_str());
    return 1;
  }
  std::printf("%s: %zu bytes, %d polygons, %s\n", out.c_str(), bytes.size(), nav.data()->polygon_count(),
              nav.last_bake_reused() ? "unchanged" : "baked");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets = argc > 1 ? argv[1] : SNIPER_ASSET_DIR;
  std::ifstream list(assets + "/levels/nav_bakes.json");
  if (!list) {
    std::fprintf(stderr, "no levels/nav_bakes.json under %s\n", assets.c_str());
    return 1;
  }
  eng::Json doc;
  try {
    doc = eng::Json::parse(list);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "levels/nav_bakes.json: %s\n", e.what());
    return 1;
  }
  int failed = 0;
  for (const auto& e : doc.at("bakes"))
    failed += bake_one(assets, e.at("terrain").get<std::string>(), e.at("layout").get<std::string>(),
                       e.at("file").get<std::string>());
  return failed ? 1 : 0;
}
