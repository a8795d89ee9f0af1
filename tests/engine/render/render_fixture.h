/*
 * Gives each render test a fresh world with a repeatable setup: fixed frame time, seeded random
 * numbers and a small viewport. Tests fill it through add_camera and add_mesh, and TempAssets
 * offers a folder on disk that lasts as long as the object.
 */
#pragma once
// Small scenes built in code for the render tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace render_test {

using namespace eng;
using namespace eng::render;

inline PrimitiveDesc shape(Shape s) {
  PrimitiveDesc d;
  d.shape = s;
  return d;
}

// A throw-away asset folder.
struct TempAssets {
  std::filesystem::path root;
  TempAssets() {
    static int n = 0;
    // The process id keeps test processes that run side by side apart, and the counter separates
    // folders made within one process.
    root = std::filesystem::temp_directory_path() /
           ("render_test_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    std::filesystem::create_directories(root);
  }
  ~TempAssets() {
    // The error_code overload does not throw when a removal fails; an exception leaving a
    // destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  void write(const std::string& id, const std::string& bytes) const {
    std::filesystem::path p = root / id;
    // An id such as a/b.png needs the folder a first, since ofstream creates no directories.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
};

struct RenderWorld : ::testing::Test {
  World w{SNIPER_ASSET_DIR};
  RenderSystem* rs = nullptr;

  void SetUp() override {
    w.set_fixed_frame_time(0.02f);
    Random::seed(1);
    rs = &RenderSystem::of(w);
    rs->set_viewport(320, 180);
  }

  // A camera at `pos` looking along `forward`.
  Camera& add_camera(const std::string& name, const Vec3& pos, const Vec3& forward = kForward) {
    Object& o = w.create(name);
    o.set_position(pos);
    o.set_rotation(look_rotation(forward));
    return *o.add_component<Camera>();
  }

  MeshRenderer& add_mesh(const std::string& name, Shape s, const Vec3& pos, int layer = 0) {
    Object& o = w.create(name);
    o.set_position(pos);
    o.set_layer(layer);
    auto* r = o.add_component<MeshRenderer>();
    r->primitive = shape(s);
    return *r;
  }
};

}  // namespace render_test
