// Bad clip and controller documents are refused with a message that names the file and the key.
#include <gtest/gtest.h>

#include "anim_fixture.h"

namespace {

// One faulty document and the complaint it must cause; `what` labels the case when it fails.
struct BadDoc {
  const char* what;
  const char* text;
  const char* expected;  // part of the message after the file name
};

// Writes the document, loads it as an Asset and requires a LoadError whose message begins with the
// file's path and contains the expected text. Failures are recorded without stopping, so the
// remaining cases still run. An exception of another type is not caught here and ends the test as
// a failure.
template <class Asset>
void expect_rejected(const BadDoc& c, const anim_test::TempAssets& assets, eng::AssetDb& db, const std::string& id) {
  assets.write(id, c.text);
  // Successive cases reuse one id with new text, so anything cached for that id must be dropped or
  // the load might not read the file just written.
  db.clear_cache();
  try {
    db.load<Asset>(id);
    // Reached when the load returns normally, meaning that the faulty document was taken.
    ADD_FAILURE() << c.what << ": accepted";
  } catch (const eng::LoadError& e) {
    std::string m = e.what();
    // rfind with start position 0 can match at the very beginning and nowhere else, which makes
    // this a "starts with" test.
    EXPECT_EQ(m.rfind(assets.file(id), 0), 0u) << c.what << ": message does not start with the file: " << m;
    // A plain search, so a case may leave out the outer part of a long path and give just its
    // tail.
    EXPECT_NE(m.find(c.expected), std::string::npos) << c.what << ": " << m;
  }
}

TEST(AnimAssets, BadClipsAreRejectedNamingFileAndKey) {
  // Messages walk down to the fault with indices counted from 0: in "times go back" the third key,
  // 0.2 after 0.5, is reported as key 2 of tracks[0]. In "no duration at all" there is no length
  // and the lone key sits at time 0, so nothing gives the clip a duration. The zero quaternion has
  // five numbers, a time and four components, where the other rotation keys have a time and three
  // angles.
  const BadDoc cases[] = {
      {"not JSON", R"({"tracks": [)", "not valid JSON"},
      {"no tracks", R"({"length": 1})", "missing \"tracks\""},
      {"typo in a key", R"({"lenght": 1, "tracks": []})", "unknown key 'lenght'"},
      {"bad wrap", R"({"wrap": "bounce", "tracks": []})", "wrap: unknown wrap mode 'bounce'"},
      {"zero length", R"({"length": 0, "tracks": []})", "length: must be greater than 0"},
      {"no duration at all", R"({"tracks": [{"path": "a", "position": [[0, 0, 0, 0]]}]})", "the clip has no duration"},
      {"track without path", R"({"length": 1, "tracks": [{"rotation": [[0, 0, 0, 0]]}]})",
       "tracks[0]: path: missing \"path\""},
      {"track without channels", R"({"length": 1, "tracks": [{"path": "hips"}]})",
       "tracks[0] 'hips': a track needs"},
      {"times go back", R"({"length": 1, "tracks": [{"path": "hips", "rotation": [[0, 0, 0, 0], [0.5, 1, 0, 0], [0.2, 0, 0, 0]]}]})",
       "tracks[0] 'hips': rotation: key 2: key times must increase"},
      {"short key", R"({"length": 1, "tracks": [{"path": "hips", "position": [[0, 0, 0]]}]})",
       "tracks[0] 'hips': position: key 0: expected [time, x, y, z]"},
      {"string in a key", R"({"length": 1, "tracks": [{"path": "hips", "scale": [[0, 1, "big", 1]]}]})",
       "tracks[0] 'hips': scale: key 0: expected a number, got string"},
      {"zero quaternion", R"({"length": 1, "tracks": [{"path": "hips", "rotation": [[0, 0, 0, 0, 0]]}]})",
       "rotation: key 0: quaternion has zero length"},
      {"key after the end", R"({"length": 1, "tracks": [{"path": "hips", "position": [[0, 0, 0, 0], [2, 0, 0, 0]]}]})",
       "beyond the clip's length"},
      {"two tracks for one bone",
       R"({"length": 1, "tracks": [{"path": "hips", "position": [[0, 0, 0, 0]]}, {"path": "hips", "scale": [[0, 1, 1, 1]]}]})",
       "tracks[1] 'hips': a second track for the same path"},
      {"negative time", R"({"length": 1, "tracks": [{"path": "hips", "position": [[-1, 0, 0, 0]]}]})",
       "key 0: key time must not be negative"},
  };
  anim_test::TempAssets assets;
  // One database serves the whole list; expect_rejected clears its cache before each load.
  eng::AssetDb db(assets.dir());
  for (const auto& c : cases) expect_rejected<eng::AnimationClip>(c, assets, db, "anim/bad_clip");
}

TEST(AnimAssets, BadControllersAreRejectedNamingFileAndKey) {
  // References are checked while loading, so a wrong state, parameter or clip name is refused here
  // and not at play time. The expected path shows a name after the index where the document gives
  // one: layers[0] 'base', but plain layers[0] for an unnamed layer. A default of 1.5 for an int
  // is refused, not rounded, and `to_self` on a state's own transition counts as an unknown key.
  const BadDoc cases[] = {
      {"no layers", R"({"parameters": []})", "missing \"layers\""},
      {"empty layers", R"({"layers": []})", "layers: a controller needs at least one layer"},
      {"bad parameter type", R"({"parameters": [{"name": "x", "type": "string"}], "layers": [{"states": [{"name": "a"}]}]})",
       "parameters[0] 'x': type: unknown parameter type 'string'"},
      {"twice the same parameter",
       R"({"parameters": [{"name": "x", "type": "bool"}, {"name": "x", "type": "float"}], "layers": [{"states": [{"name": "a"}]}]})",
       "parameters[1] 'x': name: a second parameter named 'x'"},
      {"default of the wrong type", R"({"parameters": [{"name": "x", "type": "int", "default": 1.5}], "layers": [{"states": [{"name": "a"}]}]})",
       "parameters[0] 'x': default: expected a whole number"},
      {"twice the same state", R"({"layers": [{"states": [{"name": "a"}, {"name": "a"}]}]})",
       "layers[0]: states: states[1] 'a': name: a second state named 'a'"},
      {"unknown default state", R"({"layers": [{"name": "base", "default_state": "b", "states": [{"name": "a"}]}]})",
       "layers[0] 'base': default_state: no state named 'b'"},
      {"transition to nowhere",
       R"({"layers": [{"name": "base", "states": [{"name": "a", "transitions": [{"to": "b", "exit_time": 1}]}]}]})",
       "layers[0] 'base': states: states[0] 'a': transitions: transitions[0] to 'b': to: no state named 'b' in this layer"},
      {"unknown parameter in a condition",
       R"({"parameters": [{"name": "running", "type": "bool"}], "layers": [{"name": "base", "states": [{"name": "a"},
           {"name": "b", "transitions": [{"to": "a", "conditions": [["runing", "true"]]}]}]}]})",
       "states[1] 'b': transitions: transitions[0] to 'a': conditions: condition 0: unknown parameter 'runing'"},
      {"bool tested with greater",
       R"({"parameters": [{"name": "p", "type": "bool"}], "layers": [{"states": [{"name": "a", "transitions": [{"to": "a", "conditions": [["p", "greater", 1]]}]}]}]})",
       "condition 0: bool 'p' is tested with \"true\" or \"false\", not 'greater'"},
      {"float without a value",
       R"({"parameters": [{"name": "f", "type": "float"}], "layers": [{"states": [{"name": "a", "transitions": [{"to": "a", "conditions": [["f", "less"]]}]}]}]})",
       "condition 0: 'less' needs a value"},
      {"transition that would always fire",
       R"({"layers": [{"states": [{"name": "a", "transitions": [{"to": "a"}]}]}]})",
       "transitions[0] to 'a': a transition needs conditions or an exit_time"},
      {"missing clip", R"({"layers": [{"states": [{"name": "a", "clip": "anim/missing"}]}]})",
       "states[0] 'a': clip: clip 'anim/missing':"},
      {"blend by a bool",
       R"({"parameters": [{"name": "p", "type": "bool"}], "layers": [{"states": [{"name": "a", "blend": {"parameter": "p", "motions": []}}]}]})",
       "states[0] 'a': blend: parameter: a blend needs a float or int parameter"},
      {"negative fade", R"({"layers": [{"states": [{"name": "a", "transitions": [{"to": "a", "exit_time": 1, "duration": -1}]}]}]})",
       "transitions[0] to 'a': duration: must not be negative"},
      {"to_self outside any state",
       R"({"layers": [{"states": [{"name": "a", "transitions": [{"to": "a", "exit_time": 1, "to_self": true}]}]}]})",
       "unknown key 'to_self'"},
      {"layer weight out of range", R"({"layers": [{"weight": 2, "states": [{"name": "a"}]}]})", "weight: must be between 0 and 1"},
  };
  anim_test::TempAssets assets;
  eng::AssetDb db(assets.dir());
  // The id already ends in ".controller"; write() and file() both append ".json", so the path
  // expected in the message matches the file written.
  for (const auto& c : cases) expect_rejected<eng::AnimatorController>(c, assets, db, "anim/bad.controller");
}

// Loading the controller also loads its clip, so a fault in the clip comes out of the controller's
// load. The message must then tell both which controller was asked for and where the clip is
// wrong.
TEST(AnimAssets, ABadClipInsideAControllerNamesBothFiles) {
  anim_test::TempAssets assets;
  // The key has a time and just two values, too few for angles or a quaternion. The rest of the
  // clip is well formed, so this key is what gets reported.
  assets.write("anim/broken", R"({"length": 1, "tracks": [{"path": "hips", "rotation": [[0, 1, 2]]}]})");
  assets.write("anim/uses_broken.controller", R"({"layers": [{"states": [{"name": "walk", "clip": "anim/broken"}]}]})");
  eng::AssetDb db(assets.dir());
  try {
    // The clip is not loaded directly; the error has to pass through the controller's loader.
    db.load<eng::AnimatorController>("anim/uses_broken.controller");
    FAIL() << "accepted";
  } catch (const eng::LoadError& e) {
    std::string m = e.what();
    // Searched anywhere in the text, since the order of the two file names is not what this test
    // is about.
    EXPECT_NE(m.find(assets.file("anim/uses_broken.controller")), std::string::npos) << m;
    // The clip's path must be followed directly by its own key path, so the inner message has to
    // survive intact inside the outer one.
    EXPECT_NE(m.find(assets.file("anim/broken") + ": tracks[0] 'hips': rotation: key 0"), std::string::npos) << m;
  }
}

}  // namespace
