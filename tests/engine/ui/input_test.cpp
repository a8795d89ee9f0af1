// Input: touch phases and deltas frame by frame, keys and named buttons, pointer axes, cancelling,
// and scripts (builder, times, JSON).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "engine/core/core.h"
#include "engine/platform/input.h"
#include "engine/platform/scripted_input.h"

namespace {

using eng::Input;
using eng::PointerInput;
using eng::ScriptedInput;
using eng::TouchPhase;
using eng::Vec2;

// Writes a frame's touches as text, in the order Input lists them, so a whole frame compares as
// one string. Finger 0 moved by (7, 2) to (7, 2) gives 0:Moved@7,2+7,2. The plus sign is a
// separator, not a sign: a move of (10, -10) ends in +10,-10, and a zero delta is left out.
std::string describe_frame(const Input& in) {
  std::ostringstream s;
  for (const eng::Touch& t : in.touches()) {
    if (s.tellp() > 0) s << ' ';
    s << t.finger_id << ':' << eng::touch_phase_name(t.phase) << '@' << t.position.x << ',' << t.position.y;
    if (t.delta_position != Vec2(0.f)) s << '+' << t.delta_position.x << ',' << t.delta_position.y;
  }
  return s.str();
}

// One world with its input and one script as a source. The references are initialised from members
// above them, so w must stay first and in must come before script.
struct Harness {
  eng::World w{SNIPER_ASSET_DIR};
  Input& in = Input::of(w);
  ScriptedInput& script = in.add_source<ScriptedInput>();
  Harness() { w.set_fixed_frame_time(0.02f); }
  // Steps the world and notes the touches after each step. In a new harness entry k of the result
  // is frame k, counted from 0, which is what at_frame in the scripts refers to.
  std::vector<std::string> run(int frames) {
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
      w.step(0.02f);
      out.push_back(describe_frame(in));
    }
    return out;
  }
};

struct PhaseCase {
  const char* name;
  std::function<void(ScriptedInput&)> script;
  // One string per step, and an empty string is a frame without touches. A closing empty entry
  // shows that the finger is gone after Ended or Cancelled.
  std::vector<std::string> frames;
};

// A hold of n frames is released n frames after its press: hold({5, 6}, 3) begins in frame 0,
// rests in frames 1 and 2 and ends in frame 3. A drag splits its way evenly: (100, 100) to (130,
// 70) over 3 frames gives three moves of (10, -10), and the release follows one frame later.
TEST(Input, TouchPhasesFrameByFrame) {
  const PhaseCase cases[] = {
      {"tap", [](ScriptedInput& s) { s.at_frame(1).tap({100, 200}); },
       {"", "0:Began@100,200", "0:Ended@100,200", ""}},
      {"hold", [](ScriptedInput& s) { s.hold({5, 6}, 3); },
       {"0:Began@5,6", "0:Stationary@5,6", "0:Stationary@5,6", "0:Ended@5,6", ""}},
      {"drag", [](ScriptedInput& s) { s.drag({100, 100}, {130, 70}, 3, 2); },
       {"2:Began@100,100", "2:Moved@110,90+10,-10", "2:Moved@120,80+10,-10", "2:Moved@130,70+10,-10",
        "2:Ended@130,70", ""}},
      // Down and up between two frames: never lost, spread over two frames.
      {"down and up in one frame",
       [](ScriptedInput& s) {
         s.touch(0, TouchPhase::Began, {1, 1}).touch(0, TouchPhase::Ended, {1, 1});
       },
       {"0:Began@1,1", "0:Ended@1,1", ""}},
      // Moves after the press wait a frame and add up.
      {"down and two moves in one frame",
       [](ScriptedInput& s) {
         // The delta runs from the press to the last position: (0, 0) over (3, 0) to (7, 2) is one
         // Moved with +7,2. The finger is not lifted, so the next frame shows it resting.
         s.touch(0, TouchPhase::Began, {0, 0}).touch(0, TouchPhase::Moved, {3, 0}).touch(0, TouchPhase::Moved, {7, 2});
       },
       {"0:Began@0,0", "0:Moved@7,2+7,2", "0:Stationary@7,2"}},
      // Moves then a release in one frame: Ended carries the whole move.
      {"moves then release in one frame",
       [](ScriptedInput& s) {
         s.touch(0, TouchPhase::Began, {0, 0}).wait(1);
         // The release brings its own last 2 pixels: 4 from the move and 2 from Ended make the
         // +6,0 seen in one frame.
         s.touch(0, TouchPhase::Moved, {4, 0}).touch(0, TouchPhase::Ended, {6, 0});
       },
       {"0:Began@0,0", "0:Ended@6,0+6,0", ""}},
      {"two fingers keep press order",
       [](ScriptedInput& s) {
         // Finger 1 goes down a frame before finger 0 and stays first in the list, so the order is
         // that of the presses and not of the ids.
         s.at_frame(0).hold({10, 10}, 3, 1);
         s.at_frame(1).hold({20, 20}, 1, 0);
       },
       {"1:Began@10,10", "1:Stationary@10,10 0:Began@20,20", "1:Stationary@10,10 0:Ended@20,20",
        "1:Ended@10,10", ""}},
      {"cancel", [](ScriptedInput& s) { s.touch(3, TouchPhase::Began, {9, 9}).wait(1).touch(3, TouchPhase::Cancelled, {9, 9}); },
       {"3:Began@9,9", "3:Cancelled@9,9", ""}},
      {"a move without a press is ignored", [](ScriptedInput& s) { s.touch(0, TouchPhase::Moved, {9, 9}); }, {"", ""}},
  };
  for (const PhaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case, so that frame counts start at 0 and no finger is left over from
    // the case before.
    Harness h;
    c.script(h.script);
    EXPECT_EQ(h.run(static_cast<int>(c.frames.size())), c.frames);
  }
}

TEST(Input, KeysAndNamedButtons) {
  Harness h;
  // Press and release of a key between two frames: down in one frame, up in the next.
  h.in.push(eng::KeyInput{eng::Key::MouseRight, true});
  h.in.push(eng::KeyInput{eng::Key::MouseRight, false});
  h.w.step(0.02f);
  EXPECT_TRUE(h.in.get_key_down(eng::Key::MouseRight));
  // Aim is bound to the right mouse button before any rebinding, so the named button must follow
  // the key frame by frame.
  EXPECT_TRUE(h.in.get_button("Aim"));
  EXPECT_TRUE(h.in.get_button_down("Aim"));
  h.w.step(0.02f);
  EXPECT_FALSE(h.in.get_button("Aim"));
  EXPECT_TRUE(h.in.get_button_up("Aim"));
  EXPECT_TRUE(h.in.get_key_up(eng::Key::MouseRight));
  h.w.step(0.02f);
  // The up state lasts a single frame, and one more step clears it.
  EXPECT_FALSE(h.in.get_key_up(eng::Key::MouseRight));

  // Rebinding and unknown names.
  h.in.set_button_keys("Aim", {eng::Key::Q});
  // Three frames have already run, so the press is anchored at the script's current frame instead
  // of a fixed number, and the very next step must see it.
  h.script.at_frame(h.script.frame()).press_key(eng::Key::Q, 2);
  h.w.step(0.02f);
  EXPECT_TRUE(h.in.get_button("Aim"));
  eng::log::Capture cap;
  EXPECT_FALSE(h.in.get_button("Nope"));
  EXPECT_FALSE(h.in.get_button("Nope"));
  // Two lookups of the unknown name, one message: asking for a button in every frame must not
  // flood the log.
  EXPECT_EQ(cap.count("no button named 'Nope'"), 1);
}

TEST(Input, MouseAxesFollowHoverAndFingerZeroOnly) {
  Harness h;
  // The first hover and its step set the starting point from which the next frame's movement is
  // measured.
  h.in.push(PointerInput{PointerInput::Kind::Hover, 0, {100, 100}});
  h.w.step(0.02f);
  h.in.push(PointerInput{PointerInput::Kind::Hover, 0, {110, 100}});
  h.in.push(PointerInput{PointerInput::Kind::Hover, 0, {130, 95}});
  h.w.step(0.02f);
  // Both hovers of the frame add up, at 0.1 per pixel: x goes from 100 to 130 and gives 3.0, y
  // from 100 to 95 and gives -0.5.
  EXPECT_FLOAT_EQ(h.in.get_axis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(h.in.get_axis("Mouse Y"), -0.5f);
  EXPECT_EQ(h.in.mouse_position(), Vec2(130, 95));
  h.w.step(0.02f);
  EXPECT_FLOAT_EQ(h.in.get_axis("Mouse X"), 0.f);

  // A second finger does not move the pointer axes; finger 0 does.
  h.in.push(PointerInput{PointerInput::Kind::Down, 1, {500, 500}});
  h.in.push(PointerInput{PointerInput::Kind::Down, 0, {130, 95}});
  h.w.step(0.02f);
  h.in.push(PointerInput{PointerInput::Kind::Move, 1, {600, 500}});
  h.in.push(PointerInput{PointerInput::Kind::Move, 0, {150, 95}});
  h.w.step(0.02f);
  // Finger 0 moved 20 pixels, which gives 2.0. Had finger 1's 100 pixels counted, the axis would
  // read differently.
  EXPECT_FLOAT_EQ(h.in.get_axis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(h.in.get_axis("Mouse Y"), 0.f);
}

TEST(Input, CancelAllEndsFingersAndReleasesKeys) {
  Harness h;
  h.in.push(PointerInput{PointerInput::Kind::Down, 0, {1, 2}});
  h.in.push(eng::KeyInput{eng::Key::W, true});
  h.w.step(0.02f);
  h.in.push(PointerInput{PointerInput::Kind::Down, 1, {3, 4}});  // not yet seen by a frame
  h.in.cancel_all();
  h.w.step(0.02f);
  // Finger 0 was already shown as down, so it is cancelled at once. Finger 1 has not been shown
  // yet, so its Began comes first and its Cancelled a frame later; a reader of touches thus sees
  // no finger end that did not begin.
  EXPECT_EQ(describe_frame(h.in), "0:Cancelled@1,2 1:Began@3,4");
  // No release was pushed for W; cancel_all alone lets the key go.
  EXPECT_TRUE(h.in.get_key_up(eng::Key::W));
  h.w.step(0.02f);
  EXPECT_EQ(describe_frame(h.in), "1:Cancelled@3,4");
}

TEST(Input, TimeAnchorsResolveAgainstUnscaledFrameStarts) {
  Harness h;
  eng::Time::set_time_scale(0.f);  // scripts run on real time, not game time
  h.script.at_time(0.1).tap({1, 1});
  // Seven steps cover frames 0 to 6: frame 4 starts at 0.08 s, too early for the tap, and frame 6
  // is needed to see its release.
  std::vector<std::string> f = h.run(7);
  // Frame k starts at k * 0.02 s: frame 5 is the first to start at 0.1 s.
  EXPECT_EQ(f[4], "");
  EXPECT_EQ(f[5], "0:Began@1,1");
  EXPECT_EQ(f[6], "0:Ended@1,1");
}

TEST(Input, ScreenAndDeviceRequests) {
  Harness h;
  h.script.at_frame(1).screen(1920, 1080);
  h.w.step(0.02f);
  // The first step is frame 0, before the scripted change at frame 1, so the starting width still
  // holds.
  EXPECT_EQ(h.in.screen_width(), 1280);
  h.w.step(0.02f);
  EXPECT_EQ(h.in.screen_width(), 1920);
  EXPECT_EQ(h.in.screen_height(), 1080);
  h.in.set_keep_awake(true);
  h.in.set_auto_rotation(true);
  EXPECT_TRUE(h.in.keep_awake());
  EXPECT_TRUE(h.in.auto_rotation());
}

TEST(ScriptJson, ReadsTheSameStepsAsTheBuilder) {
  // Neither script is attached to a world; the test compares the recorded steps and plays none of
  // them.
  ScriptedInput built;
  built.screen(1280, 720);
  built.at_frame(2).tap({640, 360});
  built.drag({100, 100}, {300, 100}, 4, 1);
  built.at_time(1.5).hold({1200, 80}, 30);
  built.touch(2, TouchPhase::Began, {10, 10});
  built.key(eng::Key::Escape, true);
  built.wait(5).hover({7, 8});

  ScriptedInput read;
  read.load_json(R"({ "screen": [1280, 720], "steps": [
      { "frame": 2, "tap": [640, 360] },
      { "drag": { "from": [100, 100], "to": [300, 100], "frames": 4 }, "finger": 1 },
      { "time": 1.5, "hold": [1200, 80], "frames": 30 },
      { "touch": "began", "position": [10, 10], "finger": 2 },
      { "key": "Escape", "down": true },
      { "wait": 5 }, { "hover": [7, 8] } ] })",
                 "test");
  // An assert, because the loop uses one index for both lists.
  ASSERT_EQ(read.steps().size(), built.steps().size());
  for (size_t i = 0; i < built.steps().size(); ++i) {
    SCOPED_TRACE(i);
    const auto& a = built.steps()[i];
    const auto& b = read.steps()[i];
    // Anchor and offset are compared one by one, so a step that reaches the same moment by another
    // anchor still fails.
    EXPECT_EQ(a.when.by_time, b.when.by_time);
    EXPECT_DOUBLE_EQ(a.when.at, b.when.at);
    EXPECT_EQ(a.when.offset, b.when.offset);
    // Compared before the values, since std::get throws when the other script holds a different
    // kind of step.
    EXPECT_EQ(a.what.index(), b.what.index());
    if (auto* p = std::get_if<PointerInput>(&a.what)) {
      EXPECT_EQ(*p, std::get<PointerInput>(b.what));
    }
    if (auto* k = std::get_if<eng::KeyInput>(&a.what)) {
      EXPECT_EQ(*k, std::get<eng::KeyInput>(b.what));
    }
  }
}

TEST(ScriptJson, RejectsBadScriptsWithClearMessages) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "not valid JSON"},
      {"[1, 2]", "must be a JSON object"},
      {R"({"steps": 3})", "needs a \"steps\" array"},
      {R"({"steps": [], "extra": 1})", "unknown key 'extra'"},
      {R"({"steps": [ 5 ]})", "step 0: a step must be an object"},
      {R"({"steps": [ {"tap": [1]} ]})", "step 0: 'tap' must be [x, y]"},
      {R"({"steps": [ {"tap": [1, 2]}, {"tap": ["a", 2]} ]})", "step 1: 'tap' must be a number"},
      {R"({"steps": [ {"tap": [1, 2], "hold": [1, 2]} ]})", "exactly one of"},
      {R"({"steps": [ {"frame": -1, "tap": [1, 2]} ]})", "'frame' must be from 0"},
      {R"({"steps": [ {"frame": 1.5, "tap": [1, 2]} ]})", "'frame' must be a whole number"},
      {R"({"steps": [ {"frame": 1, "time": 2, "tap": [1, 2]} ]})", "not both"},
      {R"({"steps": [ {"time": -2, "tap": [1, 2]} ]})", "'time' must not be negative"},
      {R"({"steps": [ {"tap": [1, 2], "finger": 99} ]})", "'finger' must be from 0 to 31"},
      {R"({"steps": [ {"touch": "wiggle", "position": [1, 2]} ]})", "not 'wiggle'"},
      {R"({"steps": [ {"touch": "began"} ]})", "needs a \"position\""},
      {R"({"steps": [ {"key": "Hyper"} ]})", "unknown key name 'Hyper'"},
      {R"({"steps": [ {"drag": {"from": [0, 0]}} ]})", "needs \"from\" and \"to\""},
      {R"({"steps": [ {"drag": {"from": [0, 0], "to": [1, 1], "frames": 0}} ]})", "'frames' must be from 1"},
      {R"({"steps": [ {"hold": [0, 0], "frames": 1e30} ]})", "'frames'"},
      {R"({"screen": [0, 5], "steps": []})", "'screen' must be from 1"},
  };
  for (const auto& [text, want] : cases) {
    SCOPED_TRACE(text);
    ScriptedInput s;
    // A tap is two steps, a press and a release, which gives the script something to lose when the
    // read fails.
    s.tap({1, 1});
    try {
      s.load_json(text, "bad.json");
      ADD_FAILURE() << "accepted";
    } catch (const eng::InputScriptError& e) {
      // The message must name the script as well as the reason. Each want is a part of the text,
      // so the wording around it may change.
      std::string msg = e.what();
      EXPECT_NE(msg.find("input script bad.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(want), std::string::npos) << msg;
    }
    EXPECT_EQ(s.steps().size(), 2u);  // a failed read keeps what the script had
  }
}

}  // namespace
