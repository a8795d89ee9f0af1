// Scene files that must not load. Each case writes its files into a copy of the fixture assets,
// loads "scenes/bad" over a running scene, and checks that the message names the file, the object
// path and the field, and that the running scene is exactly as it was (nothing half-built left).
#include <gtest/gtest.h>

#include <map>

#include "tests/engine/core/scene_parts.h"
#include "tests/engine/core/test_support.h"

namespace core_test {
namespace {

// One scene that must fail to load. The files are written over the copied fixtures, so a row may
// add a template of its own or, with an empty map, leave scenes/bad.json absent. Each entry of
// message_parts must occur somewhere in the error text; their order is not checked.
struct ErrorCase {
  const char* name;
  std::map<std::string, std::string> files;  // relative path -> text
  std::vector<std::string> message_parts;
};

// Builds a scene whose objects each hold the next as their only child. Depth 2 gives {"objects":
// [{"name": "n", "children": [{"name": "n", "children": []}]}]}. Every object costs two JSON
// levels and the scene itself two more, so depth 150 makes 302 levels: over the limit of 100
// objects, yet under the limit of 512 JSON levels, so the object check is the one that answers.
std::string nested_objects(int depth) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

// Placeholders in message parts: {scene} and {dir} become the scene file and the asset folder.
const ErrorCase kErrors[] = {
    {"bad JSON",
     {{"scenes/bad.json", "{ \"objects\": [\n  { \"name\": \"Player\", }\n] }"}},
     {"{scene}", "not valid JSON", "line 2"}},
    {"not a scene", {{"scenes/bad.json", "[1, 2]"}}, {"{scene}", "a scene must be a JSON object"}},
    {"unknown key in the scene", {{"scenes/bad.json", R"({"objects": [], "lights": []})"}},
     {"{scene}", "unknown key 'lights' in a scene"}},
    {"unknown component type",
     {{"scenes/bad.json",
       R"({"objects": [{"name": "Player", "children": [{"name": "gun",
           "components": [{"type": "Probe"}, {"type": "Blaster"}]}]}]})"}},
     {"{scene}: Player/gun: components[1]: unknown component type 'Blaster'"}},
    {"unknown field",
     {{"scenes/bad.json", R"({"objects": [{"name": "Player", "components": [{"type": "Gadget", "colour": 1}]}]})"}},
     {"{scene}: Player: Gadget.colour: no field 'colour' on Gadget"}},
    {"wrong value kind",
     {{"scenes/bad.json",
       R"({"objects": [{"name": "a"}, {"name": "Player", "children": [{"name": "gun",
           "components": [{"type": "Gadget", "count": "three"}]}]}]})"}},
     {"{scene}: Player/gun: Gadget.count: expected an integer, got string"}},
    {"wrong vector length",
     {{"scenes/bad.json", R"({"objects": [{"name": "Player", "components": [{"type": "Gadget", "offset": [1, 2]}]}]})"}},
     {"{scene}: Player: Gadget.offset: expected an array of 3 numbers"}},
    {"integer too large",
     {{"scenes/bad.json",
       R"({"objects": [{"name": "Player", "components": [{"type": "Gadget", "count": 18446744073709551615}]}]})"}},
     {"{scene}: Player: Gadget.count: integer out of range"}},
    {"bad colour",
     {{"scenes/bad.json", R"({"objects": [{"name": "Player", "components": [{"type": "Gadget", "tint": "#ff80zz"}]}]})"}},
     {"{scene}: Player: Gadget.tint: bad hex digit"}},
    {"wrong position kind", {{"scenes/bad.json", R"({"objects": [{"name": "Player", "position": "up"}]})"}},
     {"{scene}: Player: position: expected an array of 3 numbers"}},
    {"layer out of range", {{"scenes/bad.json", R"({"objects": [{"name": "Player", "layer": 40}]})"}},
     {"{scene}: Player: layer: layer must be 0 to 31"}},
    {"name that is not a string", {{"scenes/bad.json", R"({"objects": [{"name": "P", "children": [{"name": 5}]}]})"}},
     {"{scene}: P: children: name: expected a string, got number"}},
    {"bad object path reference",
     {{"scenes/bad.json",
       R"({"objects": [{"name": "Player", "components": [{"type": "Gadget", "target": "Player/camera"}]}]})"}},
     {"{scene}: Player: Gadget.target: no object at path 'Player/camera'"}},
    {"reference to an object without the component",
     {{"scenes/bad.json", R"({"objects": [{"name": "Player", "components": [{"type": "Gadget", "buddy": "Player"}]}]})"}},
     {"{scene}: Player: Gadget.buddy: object 'Player' has no Probe"}},
    {"unknown key in an object entry",
     {{"scenes/bad.json", R"({"objects": [{"name": "Player", "children": [{"name": "gun", "colour": "red"}]}]})"}},
     {"{scene}: Player/gun: unknown key 'colour' in an object entry"}},
    {"missing template",
     {{"scenes/bad.json", R"({"objects": [{"name": "Turret", "template": "templates/nope"}]})"}},
     {"{scene}: Turret: template 'templates/nope'", "{dir}/templates/nope.json: cannot be read"}},
    {"missing asset in a field",
     {{"scenes/bad.json",
       R"({"objects": [{"name": "Player", "components": [{"type": "Gadget", "spawn": "templates/nope"}]}]})"}},
     {"{scene}: Player: Gadget.spawn: asset 'templates/nope'"}},
    {"bad field inside a template",
     {{"templates/broken.json",
       R"({"name": "broken", "children": [{"name": "arm", "components": [{"type": "Gadget", "speed": "fast"}]}]})"},
      {"scenes/bad.json", R"({"objects": [{"name": "ok"}, {"name": "Robot", "template": "templates/broken"}]})"}},
     {"{scene}: Robot: template 'templates/broken': ",
      "{dir}/templates/broken.json: broken/arm: Gadget.speed: expected a number, got string"}},
    {"bad field of a template used deeper in the scene",
     {{"templates/broken.json", R"({"name": "broken", "components": [{"type": "Gadget", "count": 1.5}]})"},
      {"scenes/bad.json",
       R"({"objects": [{"name": "Base", "children": [{"name": "Tower", "template": "templates/broken"}]}]})"}},
     {"{scene}: Base/Tower: template 'templates/broken': ", "{dir}/templates/broken.json: Base/broken: Gadget.count: expected a whole number"}},
    {"float beyond the float range",
     {{"scenes/bad.json", R"({"objects": [{"name": "Player", "components": [{"type": "Gadget", "speed": 1e39}]}]})"}},
     {"{scene}: Player: Gadget.speed: number 1e+39 is out of range for a float"}},
    {"negative float beyond the range in a vector",
     {{"scenes/bad.json", R"({"objects": [{"name": "Player", "position": [0, -1e39, 0]}]})"}},
     {"{scene}: Player: position: number -1e+39 is out of range for a float"}},
    {"override of a missing component",
     {{"scenes/bad.json",
       R"({"objects": [{"name": "Turret", "template": "templates/turret",
           "overrides": {"barrel:Gadget": {"count": 2}}}]})"}},
     {"{scene}: Turret: override: 'barrel' has no Gadget"}},
    {"override of an unknown field",
     {{"scenes/bad.json",
       R"({"objects": [{"name": "Turret", "template": "templates/turret", "overrides": {"Gadget": {"colour": 2}}}]})"}},
     {"{scene}: Turret: Gadget.colour: no field 'colour' on Gadget (override)"}},
    {"template that contains itself",
     {{"templates/loop.json", R"({"name": "loop", "children": [{"name": "again", "template": "templates/loop"}]})"},
      {"scenes/bad.json", R"({"objects": [{"name": "Loop", "template": "templates/loop"}]})"}},
     {"{dir}/templates/loop.json: loop/loop/",
      "/again: template 'templates/loop': templates nested more than 16 deep"}},
    {"objects nested too deeply", {{"scenes/bad.json", nested_objects(150)}},
     {"{scene}: n/n/n", "objects nested more than 100 deep"}},
    {"JSON nested too deeply", {{"scenes/bad.json", std::string(100000, '[') + std::string(100000, ']')}},
     {"{scene}", "nested more than 512 deep"}},
    {"missing scene file", {}, {"{scene}: cannot be read (no such asset 'scenes/bad')"}},
};

// Fills in the placeholders of a message part, which can't be written in the table because the
// asset folder is only known once the test runs. A part without placeholders comes back unchanged.
std::string expand(std::string s, const std::string& scene, const std::string& dir) {
  // Only the first pair spells out its type, and the second is converted to it. The inner search
  // resumes behind the inserted value, so a path that happened to contain the placeholder text
  // would not be expanded again without end.
  for (auto [key, value] : {std::pair<std::string, std::string>{"{scene}", scene}, {"{dir}", dir}})
    for (size_t p = s.find(key); p != std::string::npos; p = s.find(key, p + value.size()))
      s.replace(p, key.size(), value);
  return s;
}

// Runs the test body once per row of kErrors, each time with its own asset folder and world, so no
// row sees the files or objects of another.
class SceneErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SceneErrors, NameTheFileObjectAndFieldAndLeaveTheSceneUntouched) {
  const ErrorCase& c = GetParam();
  TempAssets assets;
  // The fixtures go in first and the row's files second, so a row's file wins where both have the
  // same path. The copy is needed as well: the test starts from the fixture scene "basic", and
  // some rows use templates/turret.
  assets.copy_from(fixture_assets());
  for (const auto& [path, text] : c.files) assets.write(path, text);
  eng::World w(assets.root());
  w.set_fixed_frame_time(0.02f);
  w.load_scene("basic");
  // One frame runs before the snapshot, so whatever the first frame changes is already part of it
  // and can't be mistaken for damage done by the failed load.
  w.step(0);
  const std::string before = describe_world(w);

  // Declared outside the try block because the checks come after it. If nothing is thrown it stays
  // empty, and the row then fails on its missing parts too.
  std::string message;
  try {
    w.load_scene("bad");
    // ADD_FAILURE records the failure and carries on, so the checks below still run. Only
    // eng::LoadError is caught; an exception of another type leaves the test body and fails the
    // test.
    ADD_FAILURE() << "loaded";
  } catch (const eng::LoadError& e) {
    message = e.what();
  }
  const std::string scene_file = (assets.root() / "scenes/bad.json").string();
  // The expanded part is searched for as a substring, so the message may say more than the row
  // lists. For a nested template a row can thus check the outer scene location and the inner
  // template location separately.
  for (const std::string& part : c.message_parts)
    EXPECT_NE(message.find(expand(part, scene_file, assets.root().string())), std::string::npos)
        << "missing: " << expand(part, scene_file, assets.root().string()) << "\nin: " << message;
  // The comparison has to come before the next step, since a running frame may itself change what
  // describe_world reports.
  EXPECT_EQ(describe_world(w), before);
  w.step(0);  // and it goes on running
  // The name matters as well as the objects: a failed load must not leave "bad" recorded as the
  // active scene.
  EXPECT_EQ(w.active_scene(), "basic");
}

// Test names may hold only letters, digits and underscores, so the row's index is used instead of
// its name, which has spaces. Counting starts at 0: case_0 is "bad JSON" and case_1 is "not a
// scene". A row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Core, SceneErrors, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

// Takes the path that load_scene does not: a template instantiated directly under an object that
// is already in the world. Here the parent is live while the children are built, so a failure
// halfway has to detach and remove what was made so far.
TEST(SceneErrorsDetails, AFailedTemplateInstanceUnderALiveParentLeavesNothingBehind) {
  TempAssets assets;
  assets.write("templates/broken.json",
               R"({"name": "broken", "children": [{"name": "arm", "components": [{"type": "Gadget", "count": []}]}]})");
  eng::World w(assets.root());
  eng::Object& holder = w.create("holder");
  // Loading the template is expected to succeed although its "count" is an array. The wrong value
  // only comes to light when an instance is built from it, which is the step under test.
  auto t = w.assets().load<eng::Template>("templates/broken");
  // Taken after the holder exists and the template is loaded, so the failed instantiate is the
  // only thing that can make a difference.
  const std::string before = describe_world(w);
  EXPECT_THROW(w.instantiate(*t, &holder), eng::LoadError);
  EXPECT_EQ(holder.child_count(), 0);
  EXPECT_EQ(describe_world(w), before);
}

}  // namespace
}  // namespace core_test
