// The scene and template loader. Each input is read as a scene document and as a template, against
// a world that already holds the core fixtures' "basic" scene (live objects for "/..." references
// and a parent for template instances). The core tests' components give the documents real types
// and fields. A failed load must leave that world exactly as it was.
#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "tests/engine/core/test_support.h"
#include "tests/fuzz/feed.h"

namespace fuzz {
namespace {

eng::World& world() {
  static eng::World* w = [] {
    eng::log::set_sink([](eng::log::Level, std::string_view) {});  // loads log every scene
    auto* made = new eng::World(core_test::fixture_assets());
    made->set_fixed_frame_time(0.02f);
    made->load_scene("basic");
    return made;
  }();
  return *w;
}

Outcome as_scene(const eng::Json& doc) {
  eng::World& w = world();
  const std::string before = core_test::describe_world(w);
  eng::SceneDocument scene;
  scene.name = "fuzz_input";
  scene.file = "scenes/fuzz_input.json";
  scene.doc = std::make_shared<const eng::Json>(doc);
  const bool built = parses<eng::LoadError>([&] { eng::scene_io::build_scene(w, scene); }, scene.file);
  if (built) eng::scene_io::discard_staged(w, scene.staged_roots);
  require(core_test::describe_world(w) == before,
          built ? "a staged scene, discarded, left the world changed" : "a failed scene load changed the world");
  return built ? Outcome::Parsed : Outcome::Refused;
}

Outcome as_template(const eng::Json& doc) {
  eng::World& w = world();
  const std::string before = core_test::describe_world(w);
  eng::Object* made = nullptr;
  const bool built = parses<eng::LoadError>(
      [&] {
        auto t = eng::Template::from_json("templates/fuzz_input", doc);
        made = &w.instantiate(*t, {1, 2, 3}, eng::kIdentity, w.roots().front());
      },
      "templates/fuzz_input");
  if (!built) {
    require(core_test::describe_world(w) == before, "a failed instantiation changed the world");
    return Outcome::Refused;
  }
  // Creation ran; let the first frame run too, then take it away again.
  w.step(0.02f);
  w.destroy(*made);
  w.step(0.02f);
  return Outcome::Parsed;
}

}  // namespace

Outcome feed_scene(std::string_view bytes) {
  eng::Json doc;
  if (!parses<eng::LoadError>([&] { doc = eng::parse_json(bytes, "scenes/fuzz_input.json"); },
                              "scenes/fuzz_input.json"))
    return Outcome::Refused;
  Outcome scene = as_scene(doc);
  Outcome instance = as_template(doc);
  return scene == Outcome::Parsed || instance == Outcome::Parsed ? Outcome::Parsed : Outcome::Refused;
}

}  // namespace fuzz
