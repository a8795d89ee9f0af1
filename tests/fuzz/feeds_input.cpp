// Scripted-input documents, as the autoplay bot and the headless tests read them.
#include "engine/core/world.h"
#include "engine/platform/scripted_input.h"
#include "tests/fuzz/feed.h"

namespace fuzz {
namespace {

eng::World& world() {
  static eng::World* w = [] {
    auto* made = new eng::World(scratch_assets());
    made->set_fixed_frame_time(0.02f);
    return made;
  }();
  return *w;
}

}  // namespace

Outcome feed_input_script(std::string_view bytes) {
  eng::ScriptedInput script;
  script.hover({1, 1});  // a step already there must survive a refused document untouched
  if (!parses<eng::InputScriptError>([&] { script.load_json(bytes, "fuzz_input.json"); }, "fuzz_input.json")) {
    require(script.steps().size() == 1, "a refused document left steps behind");
    return Outcome::Refused;
  }
  // Played for a second of frames: whatever fires goes through the input system's intake.
  eng::World& w = world();
  eng::Input& input = eng::Input::of(w);
  auto& source = input.add_source<eng::ScriptedInput>(std::move(script));
  for (int i = 0; i < 60 && !source.finished(); ++i) w.step(1.f / 60);
  // Scripts name fingers 0 to 31; nothing else may come out of the intake.
  for (const eng::Touch& t : input.touches())
    require(t.finger_id >= 0 && t.finger_id <= 31, "a touch of finger " + std::to_string(t.finger_id));
  input.remove_source(source);
  input.cancel_all();
  w.step(1.f / 60);
  return Outcome::Parsed;
}

}  // namespace fuzz
