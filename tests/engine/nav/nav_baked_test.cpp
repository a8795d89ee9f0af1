// Surfaces baked with the content: a scene marked NavBakedScene bakes nothing when it loads, and a
// NavBakedSurface loads its file's tiles, or says once what is wrong with the file and leaves the
// scene without a surface.
#include <filesystem>
#include <fstream>

#include "tests/engine/nav/nav_test_world.h"

namespace navtest {
namespace {

class NavBaked : public NavWorld {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("nav_baked_" + std::to_string(::getpid()));
  void SetUp() override {
    NavWorld::SetUp();
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Bakes a floor with a wall in a world of its own and writes the tiles to `name` under `dir`.
  std::vector<uint8_t> bake_file(const std::string& name) {
    eng::World other{SNIPER_ASSET_DIR};
    eng::Object& g = other.create("ground");
    auto* s = g.add_component<eng::NavSurface>();
    s->kind = "plane";
    s->size = {30, 0, 30};
    eng::NavSystem& n = eng::NavSystem::of(other);
    EXPECT_TRUE(n.bake_now());
    std::vector<uint8_t> bytes = n.data()->to_bytes();
    write(name, bytes);
    return bytes;
  }
  void write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream f(dir / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  eng::NavBakedSurface& load(const std::string& name) {
    w.assets().set_root(dir);
    eng::Object& o = w.create("layout");
    o.set_active(false);
    auto* s = o.add_component<eng::NavBakedSurface>();
    s->file = name;
    o.set_active(true);
    return *s;
  }
};

TEST_F(NavBaked, LoadsTheTilesOfItsFile) {
  bake_file("level.nav");
  auto& s = load("level.nav");
  EXPECT_TRUE(s.loaded());
  ASSERT_TRUE(nav.mesh());
  EXPECT_TRUE(nav.mesh()->nearest({3, 0, 3}, {0.5f, 1, 0.5f}).has_value());
}

TEST_F(NavBaked, MissingOrDamagedFilesAreNamedOnceAndLeaveNoSurface) {
  std::vector<uint8_t> good = bake_file("good.nav");
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool write;
  };
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> garbage(good.size());
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  for (const Case& c : {Case{"missing.nav", {}, false}, Case{"empty.nav", {}, true}, Case{"cut.nav", cut, true},
                        Case{"garbage.nav", garbage, true}}) {
    SCOPED_TRACE(c.name);
    if (c.write) write(c.name, c.bytes);
    nav.clear();
    eng::log::Capture log;
    auto& s = load(c.name);
    EXPECT_FALSE(s.loaded());
    EXPECT_EQ(log.count("NavBakedSurface on 'layout'"), 1);
    EXPECT_TRUE(log.contains(c.name));
    EXPECT_EQ(nav.mesh(), nullptr);
    w.destroy_immediate(s.object());
  }
}

TEST_F(NavBaked, AMarkedSceneBakesNothingWhenItLoads) {
  // The yard scene with a NavBakedScene object added: its markers are left alone.
  w.load_scene("nav_yard");
  ASSERT_TRUE(nav.mesh());
  eng::Object& mark = w.create("baked");
  mark.add_component<eng::NavBakedScene>();
  EXPECT_EQ(nav.mesh(), nullptr);  // the last surface is dropped at once
  nav.on_scene_loaded(w, "nav_yard");
  EXPECT_EQ(nav.mesh(), nullptr);
  nav.on_scene_loaded(w, "nav_yard");  // only the marked load is skipped
  EXPECT_NE(nav.mesh(), nullptr);
}

}  // namespace
}  // namespace navtest
