// libFuzzer target for the scene and template loader. Each input is read as a scene document and
// as a template. Either may load or throw eng::LoadError; anything else escaping (another exception
// type, a crash, a sanitizer report) is a finding, and so is a failed load that leaves objects
// behind.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/core.h"

namespace {

eng::World& world() {
  static eng::World* w = [] {
    eng::log::set_sink([](eng::log::Level, std::string_view) {});  // quiet: loads log every scene
    auto* made = new eng::World(std::filesystem::path(SNIPER_TEST_FIXTURES) / "core");
    made->load_scene("basic");  // live objects for "/..." references and a parent for templates
    return made;
  }();
  return *w;
}

void check_unchanged(size_t objects_before) {
  if (world().object_count() != objects_before) __builtin_trap();
}

void as_scene(const eng::Json& doc) {
  eng::World& w = world();
  const size_t before = w.object_count();
  eng::SceneDocument scene;
  scene.name = "fuzz";
  scene.file = "fuzz input";
  scene.doc = std::make_shared<const eng::Json>(doc);
  try {
    eng::scene_io::build_scene(w, scene);
  } catch (const eng::LoadError&) {
    check_unchanged(before);
    return;
  }
  eng::scene_io::discard_staged(w, scene.staged_roots);
  check_unchanged(before);
}

void as_template(const eng::Json& doc) {
  eng::World& w = world();
  const size_t before = w.object_count();
  auto t = eng::Template::from_json("templates/fuzz_input", doc);
  try {
    eng::Object& o = w.instantiate(*t, {1, 2, 3}, eng::kIdentity, w.roots().front());
    w.step(0.02f);  // creation ran; let the first frame run too
    w.destroy(o);
  } catch (const eng::LoadError&) {
    check_unchanged(before);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  eng::Json doc;
  try {
    doc = eng::parse_json(text, "fuzz input");
  } catch (const eng::LoadError&) {
    return 0;
  }
  as_scene(doc);
  as_template(doc);
  return 0;
}
