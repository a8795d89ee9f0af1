/*
 * Drives an Animator frame by frame in a small world and compares the state it reports with the
 * pose it leaves on a bone. A test hands controller text to start(), which writes it to disk,
 * builds a new world and rig and keeps the component in `anim`; the test then sets parameters or
 * asks for a state, and frames() moves time on. The clips are plain poses and ramps, so the bone's
 * yaw or x tells which state shows and how far a clip or fade has got. Tests that need two layers
 * or a template build their world themselves.
 */
#include <gtest/gtest.h>

#include <functional>

#include "anim_fixture.h"

namespace {

using anim_test::same_rotation;
using anim_test::yaw_of;

constexpr float kDt = 0.125f;  // exact in binary, so frame counts land on whole key times

// Controller text with one layer: `params` and `states` are JSON arrays' contents.
std::string controller(const std::string& params, const std::string& states, const std::string& any = "") {
  // Empty `params` or `any` simply leave an empty JSON array. No default_state is written, so the
  // tests count on the layer starting in the first state listed.
  return R"({"parameters": [)" + params + R"(], "layers": [{"name": "base", "any_state": [)" + any +
         R"(], "states": [)" + states + "]}]}";
}

// The members are public because the freeze and thaw lambdas of one test reach them through an
// AnimatorTest&, which protected access would refuse inside the class that TEST_F derives.
class AnimatorTest : public ::testing::Test {
 public:
  void SetUp() override {
    // "bone" yaw 0 at x 0 / yaw 90 at x 2 / ramps whose x equals the clip time
    assets.write("anim/a", R"({"length": 1, "tracks": [{"path": "bone", "rotation": [[0, 0, 0, 0]], "position": [[0, 0, 0, 0]]}]})");
    // Yaw 0 against 90 and x 0 against 2 make a fade readable from either channel: halfway gives
    // yaw 45 and x 1.
    assets.write("anim/b", R"({"length": 1, "tracks": [{"path": "bone", "rotation": [[0, 0, 90, 0]], "position": [[0, 2, 0, 0]]}]})");
    assets.write("anim/c", R"({"length": 1, "tracks": [{"path": "bone", "rotation": [[0, 0, -45, 0]], "position": [[0, -2, 0, 0]]}]})");
    assets.write("anim/ramp", R"({"length": 1, "tracks": [{"path": "bone", "position": [[0, 0, 0, 0], [1, 1, 0, 0]]}]})");
    // Same ramp as above, but looping: at 1.25 s the bone is at x 0.25, where the plain ramp holds
    // x 1.
    assets.write("anim/ramp_loop",
                 R"({"length": 1, "wrap": "loop", "tracks": [{"path": "bone", "position": [[0, 0, 0, 0], [1, 1, 0, 0]]}]})");
    // Paths are relative to the object that carries the Animator, so the root's own name "rig"
    // does not appear in them.
    assets.write("anim/tip_up", R"({"length": 1, "tracks": [{"path": "bone/tip", "position": [[0, 0, 5, 0]]}]})");
  }

  // May be called again within one test, as the case loops do. Each call replaces the world, so
  // the previous `rig` and `anim` pointers, and any reference returned earlier, are dead after it.
  eng::Animator& start(const std::string& controller_json) {
    // The file has to be on disk before the load below asks for it by id.
    assets.write("anim/test.controller", controller_json);
    world = std::make_unique<eng::World>(assets.dir());
    world->set_fixed_frame_time(kDt);
    rig = anim_test::make_rig(*world);
    anim = rig.root->add_component<eng::Animator>();
    anim->controller = world->assets().load<eng::AnimatorController>("anim/test.controller");
    return *anim;
  }
  // Eight frames make one second, which is also the length of the clips above; one frame moves
  // normalized time by 0.125 at speed 1.
  void frames(int n) { world->run_frames(n, kDt); }
  float bone_x() const { return rig.bone->local_position().x; }
  std::string state() const { return anim->state_info().name; }

  // Declared before `world` so that it is destroyed after it: the folder outlives the world that
  // was given its path.
  anim_test::TempAssets assets;
  std::unique_ptr<eng::World> world;
  anim_test::Rig rig;
  // Points into `world`, which owns the component. It stays null in a test that does not call
  // start() or set it, and state() would then dereference null.
  eng::Animator* anim = nullptr;
};

// Every case uses the same two states with a jump of duration 0 between them. The value just short
// of the condition must leave "a" running, and the firing value must bring "b" and its pose within
// one frame.
TEST_F(AnimatorTest, TransitionsOnEachParameterKind) {
  struct Case {
    const char* what;
    const char* param;
    const char* condition;
    std::function<void(eng::Animator&)> not_yet;  // must not fire the transition
    std::function<void(eng::Animator&)> fire;
  };
  // Where the usual start value would already meet the condition, the case sets a default: 0 is
  // less than 0.5 and is not equal to 3, so those parameters start at 1 and 3.
  const Case cases[] = {
      {"bool true", R"({"name": "p", "type": "bool"})", R"(["p", "true"])", [](auto& a) { a.set_bool("p", false); },
       [](auto& a) { a.set_bool("p", true); }},
      {"bool false", R"({"name": "p", "type": "bool", "default": true})", R"(["p", "false"])",
       [](auto& a) { a.set_bool("p", true); }, [](auto& a) { a.set_bool("p", false); }},
      {"float greater is strict", R"({"name": "p", "type": "float"})", R"(["p", "greater", 0.5])",
       [](auto& a) { a.set_float("p", 0.5f); }, [](auto& a) { a.set_float("p", 0.51f); }},
      {"float less is strict", R"({"name": "p", "type": "float", "default": 1})", R"(["p", "less", 0.5])",
       [](auto& a) { a.set_float("p", 0.5f); }, [](auto& a) { a.set_float("p", 0.49f); }},
      {"int equals", R"({"name": "p", "type": "int"})", R"(["p", "equals", 3])", [](auto& a) { a.set_integer("p", 2); },
       [](auto& a) { a.set_integer("p", 3); }},
      {"int not_equals", R"({"name": "p", "type": "int", "default": 3})", R"(["p", "not_equals", 3])",
       [](auto& a) { a.set_integer("p", 3); }, [](auto& a) { a.set_integer("p", 4); }},
      {"int greater", R"({"name": "p", "type": "int"})", R"(["p", "greater", 2])", [](auto& a) { a.set_integer("p", 2); },
       [](auto& a) { a.set_integer("p", 3); }},
      {"trigger", R"({"name": "p", "type": "trigger"})", R"(["p"])",
       [](auto& a) {
         // Set and withdrawn with no frame in between, so the next update finds nothing pending.
         a.set_trigger("p");
         a.reset_trigger("p");
       },
       [](auto& a) { a.set_trigger("p"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Animator& a = start(controller(
        c.param, R"({"name": "a", "clip": "anim/a", "transitions": [{"to": "b", "duration": 0, "conditions": [)" +
                     std::string(c.condition) + R"(]}]}, {"name": "b", "clip": "anim/b"})"));
    c.not_yet(a);
    // Runs before firing, so a boundary value such as exactly 0.5 against "greater 0.5" has been
    // looked at and turned down.
    frames(2);
    EXPECT_EQ(state(), "a");
    c.fire(a);
    frames(1);
    EXPECT_EQ(state(), "b");
    // The pose is checked as well as the name: the frame that takes the jump must already show "b"
    // on the bone.
    EXPECT_NEAR(yaw_of(rig.bone->local_rotation()), 90, 0.01f);
  }
}

// Both states leave on the same trigger, so one that stayed set would send the animator back
// again.
TEST_F(AnimatorTest, ATriggerIsConsumedWhenItsTransitionIsTaken) {
  start(controller(R"({"name": "t", "type": "trigger"})",
                   R"({"name": "a", "clip": "anim/a", "transitions": [{"to": "b", "duration": 0, "conditions": [["t"]]}]},
                      {"name": "b", "clip": "anim/b", "transitions": [{"to": "a", "duration": 0, "conditions": [["t"]]}]})"));
  anim->set_trigger("t");
  // get_bool also reads a trigger, giving true while it is pending and false once a transition has
  // used it up.
  EXPECT_TRUE(anim->get_bool("t"));
  frames(5);
  EXPECT_EQ(state(), "b") << "one trigger must take one transition, not bounce back";
  EXPECT_FALSE(anim->get_bool("t"));
  anim->set_trigger("t");
  frames(2);
  EXPECT_EQ(state(), "a");
}

// The exit time is inclusive: at 0.375 the state stays, and at exactly 0.5 it leaves. The
// transition has no conditions, so time alone decides.
TEST_F(AnimatorTest, ExitTimeHoldsTheTransitionUntilReached) {
  start(controller("", R"({"name": "a", "clip": "anim/ramp", "transitions": [{"to": "b", "exit_time": 0.5, "duration": 0}]},
                          {"name": "b", "clip": "anim/b"})"));
  frames(3);  // 0.375
  EXPECT_EQ(state(), "a");
  EXPECT_FLOAT_EQ(anim->state_info().normalized_time, 0.375f);
  frames(1);  // 0.5
  EXPECT_EQ(state(), "b");
}

// For a looping clip the exit point comes round once per loop, here at 0.5 and then 1.5. The
// condition turning true at 0.75 is not enough by itself; the transition waits until the clip
// passes the point again.
TEST_F(AnimatorTest, ALoopingStateMissedExitTimeWaitsForTheNextLoop) {
  start(controller(R"({"name": "go", "type": "bool"})",
                   R"({"name": "a", "clip": "anim/ramp_loop",
                       "transitions": [{"to": "b", "exit_time": 0.5, "duration": 0, "conditions": [["go", "true"]]}]},
                      {"name": "b", "clip": "anim/b"})"));
  frames(6);  // 0.75: past this loop's exit time
  anim->set_bool("go", true);
  frames(5);  // 1.375
  EXPECT_EQ(state(), "a");
  frames(1);  // 1.5
  EXPECT_EQ(state(), "b");
}

// Normalized time is not wrapped or clamped, while the pose is. After 13 frames the ramp reports
// 1.625 with the bone held at x 1; ten frames of the looping state report 1.25 with the bone at
// 0.25.
TEST_F(AnimatorTest, StateInfoReadsBackNameTagTimeAndLength) {
  start(controller("", R"({"name": "a", "tag": "a_tag", "clip": "anim/ramp"}, {"name": "l", "tag": "l_tag", "clip": "anim/ramp_loop"})"));
  frames(3);
  eng::AnimatorStateInfo info = anim->state_info();
  EXPECT_TRUE(info.is_name("a"));
  EXPECT_TRUE(info.is_tag("a_tag"));
  EXPECT_FALSE(info.is_tag("l_tag"));
  EXPECT_TRUE(anim->is_name("a"));
  EXPECT_TRUE(anim->is_tag("a_tag"));
  EXPECT_FLOAT_EQ(info.normalized_time, 0.375f);
  EXPECT_FLOAT_EQ(info.length, 1);
  EXPECT_FALSE(info.loop);
  EXPECT_FLOAT_EQ(bone_x(), 0.375f);
  frames(10);  // a once-state holds its last frame while its time runs on
  EXPECT_FLOAT_EQ(anim->state_info().normalized_time, 1.625f);
  EXPECT_FLOAT_EQ(bone_x(), 1);

  // Restarts the count: the ten frames below begin at 0 in "l" and do not continue from the 1.625
  // of "a".
  anim->play("l");
  frames(10);  // a looping state counts its loops in the whole part
  EXPECT_FLOAT_EQ(anim->state_info().normalized_time, 1.25f);
  EXPECT_TRUE(anim->state_info().loop);
  EXPECT_FLOAT_EQ(bone_x(), 0.25f);
}

// A frozen animator must stop its transitions too, not just its clip time. Two frames bring it to
// 0.25, and the four frozen ones must change neither state, time nor bone.
TEST_F(AnimatorTest, SpeedZeroTimeScaleZeroAndDisablingFreeze) {
  struct Case {
    const char* what;
    std::function<void(AnimatorTest&)> freeze;
    std::function<void(AnimatorTest&)> thaw;
  };
  const Case cases[] = {
      {"speed 0", [](AnimatorTest& t) { t.anim->speed = 0; }, [](AnimatorTest& t) { t.anim->speed = 1; }},
      {"time scale 0", [](AnimatorTest& t) { t.world->time().time_scale = 0; },
       [](AnimatorTest& t) { t.world->time().time_scale = 1; }},
      {"disabled", [](AnimatorTest& t) { t.anim->set_enabled(false); }, [](AnimatorTest& t) { t.anim->set_enabled(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Builds a new world for each case, so a time scale or speed changed by one case does not
    // carry over into the next.
    start(controller(R"({"name": "go", "type": "bool"})",
                     R"({"name": "a", "clip": "anim/ramp", "transitions": [{"to": "b", "duration": 0, "conditions": [["go", "true"]]}]},
                        {"name": "b", "clip": "anim/b"})"));
    frames(2);
    c.freeze(*this);
    // Set while frozen on purpose: the value must be kept, and acted on in the first frame after
    // thawing.
    anim->set_bool("go", true);
    frames(4);
    EXPECT_EQ(state(), "a");
    EXPECT_FLOAT_EQ(anim->state_info().normalized_time, 0.25f);
    EXPECT_FLOAT_EQ(bone_x(), 0.25f);
    c.thaw(*this);
    frames(1);
    EXPECT_EQ(state(), "b");
  }
}

// The component's speed multiplies the state's own. One frame at 2 gives 0.25; in "slow", 2 times
// 0.5 is normal speed, so two frames are needed for the same 0.25.
TEST_F(AnimatorTest, PlaybackSpeedScalesTime) {
  start(controller("", R"({"name": "a", "clip": "anim/ramp_loop"}, {"name": "slow", "clip": "anim/ramp_loop", "speed": 0.5})"));
  anim->speed = 2;
  frames(1);
  EXPECT_FLOAT_EQ(anim->state_info().normalized_time, 0.25f);
  anim->play("slow");
  frames(2);
  EXPECT_FLOAT_EQ(anim->state_info().normalized_time, 0.25f);
}

TEST_F(AnimatorTest, CrossFadeBlendsTheTwoPosesMidway) {
  start(controller(R"({"name": "go", "type": "bool"})",
                   R"({"name": "a", "clip": "anim/a", "transitions": [{"to": "b", "duration": 1, "conditions": [["go", "true"]]}]},
                      {"name": "b", "clip": "anim/b"})"));
  frames(1);
  anim->set_bool("go", true);
  // The frame that notices the condition starts the fade at progress 0, so half of the one-second
  // fade takes four more frames, not three.
  frames(1);  // the fade starts
  EXPECT_TRUE(anim->is_in_transition());
  frames(4);  // half a second into it
  EXPECT_NEAR(yaw_of(rig.bone->local_rotation()), 45, 0.01f);
  EXPECT_NEAR(bone_x(), 1, 1e-5f);
  EXPECT_EQ(state(), "a") << "the state being left stays current during the fade";
  EXPECT_EQ(anim->next_state_info().name, "b");
  // The state being entered runs from the start of the fade, so its own time is 0.5 here and it
  // does not begin at 0 when the fade ends.
  EXPECT_FLOAT_EQ(anim->next_state_info().normalized_time, 0.5f);
  frames(4);
  EXPECT_FALSE(anim->is_in_transition());
  EXPECT_EQ(state(), "b");
  // An empty name is how next_state_info() says that no transition is under way.
  EXPECT_EQ(anim->next_state_info().name, "");
  EXPECT_NEAR(yaw_of(rig.bone->local_rotation()), 90, 0.01f);
}

TEST_F(AnimatorTest, ANewStateIsNotLeftInTheFrameItBecameCurrent) {
  // Whether it arrives by a jump or at the end of a fade, a state is current for at least one
  // frame before its own transitions are looked at.
  for (const char* fade : {"0", "0.25"}) {
    SCOPED_TRACE(std::string("fade ") + fade);
    start(controller(R"({"name": "go", "type": "bool"})",
                     R"({"name": "a", "clip": "anim/a", "transitions": [{"to": "b", "duration": )" + std::string(fade) +
                         R"(, "conditions": [["go", "true"]]}]},
                        {"name": "b", "clip": "anim/b", "transitions": [{"to": "c", "duration": 0, "conditions": [["go", "true"]]}]},
                        {"name": "c", "clip": "anim/c"})"));
    // Set before the first frame and left on, so b's own transition to "c" already holds at the
    // moment "b" becomes current.
    anim->set_bool("go", true);
    // Steps one frame at a time to stop in the very frame that leaves "a", whatever the fade
    // length. The limit of ten frames turns a transition that does not happen into a failure
    // instead of an endless loop.
    ASSERT_TRUE([&] {
      for (int i = 0; i < 10; ++i) {
        frames(1);
        if (state() != "a") return true;
      }
      return false;
    }());
    // Reading "c" here would mean that "b" was entered and left within a single frame.
    EXPECT_EQ(state(), "b");
    frames(1);
    EXPECT_EQ(state(), "c");
  }
}

TEST_F(AnimatorTest, AnyStateInterruptsAFadeFromThePoseOnScreen) {
  start(controller(R"({"name": "go", "type": "bool"}, {"name": "died", "type": "bool"})",
                   R"({"name": "a", "clip": "anim/a", "transitions": [{"to": "b", "duration": 1, "conditions": [["go", "true"]]}]},
                      {"name": "b", "clip": "anim/b"}, {"name": "c", "clip": "anim/c"})",
                   R"({"to": "c", "duration": 1, "conditions": [["died", "true"]]})"));
  anim->set_bool("go", true);
  // One frame starts the fade and four take it to 0.5, with `go` set before the first frame.
  frames(5);  // fade a -> b at 0.5
  EXPECT_NEAR(yaw_of(rig.bone->local_rotation()), 45, 0.01f);
  anim->set_bool("died", true);
  frames(1);  // the old fade reaches 0.625 (about 56 degrees) and the new one starts from there
  EXPECT_NEAR(yaw_of(rig.bone->local_rotation()), 56.25f, 1.f);
  // When a fade is interrupted, the state it was heading for becomes the current one, although the
  // pose had not fully reached it.
  EXPECT_EQ(state(), "b");
  EXPECT_EQ(anim->next_state_info().name, "c");
  // The new fade leaves from the captured 56.25 degrees, so its middle is (56.25 - 45) / 2, about
  // 5.6. Starting from b's full 90 would give 22.5 instead.
  frames(4);  // halfway from the frozen pose to -45
  EXPECT_NEAR(yaw_of(rig.bone->local_rotation()), 5.6f, 1.5f);
  frames(4);
  EXPECT_EQ(state(), "c");
  EXPECT_NEAR(yaw_of(rig.bone->local_rotation()), -45, 0.01f);
  // `died` is still true during these frames, so the any-state condition keeps holding while "c"
  // is current.
  frames(3);
  EXPECT_EQ(state(), "c") << "an any-state transition does not restart the state it leads to";
  // Restarting "c" again and again would keep its time close to 0.
  EXPECT_GT(anim->state_info().normalized_time, 0.3f);
}

// Between two thresholds the poses mix linearly, so 0.5 gives yaw 45 and x 1. Outside them the
// nearest motion is used unmixed: 3 acts like 1, and -1 like 0.
TEST_F(AnimatorTest, BlendStateFollowsItsParameter) {
  start(controller(R"({"name": "x", "type": "float"})",
                   R"({"name": "mix", "blend": {"parameter": "x", "motions": [[0, "anim/a"], [1, "anim/b"]]}})"));
  struct Case {
    float x;
    float yaw;
    float bone_x;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{0.5f, 45, 1}, Case{1, 90, 2}, Case{3, 90, 2}, Case{-1, 0, 0}}) {
    anim->set_float("x", c.x);
    frames(1);
    EXPECT_NEAR(yaw_of(rig.bone->local_rotation()), c.yaw, 0.01f) << "x=" << c.x;
    EXPECT_NEAR(bone_x(), c.bone_x, 1e-5f) << "x=" << c.x;
  }
}

// Written out without start(), since controller() makes a single layer. The upper layer is laid
// over the base by weight: 0.5 of yaw 90 over yaw 0 gives 45, and weight 1 hides the base.
TEST_F(AnimatorTest, UpperLayerOverridesByItsWeight) {
  assets.write("anim/test.controller", R"({"layers": [
      {"name": "base", "states": [{"name": "a", "clip": "anim/a"}]},
      {"name": "upper", "weight": 0.5, "states": [{"name": "b", "clip": "anim/b"}, {"name": "none"}]}]})");
  world = std::make_unique<eng::World>(assets.dir());
  world->set_fixed_frame_time(kDt);
  rig = anim_test::make_rig(*world);
  anim = rig.root->add_component<eng::Animator>();
  anim->controller = world->assets().load<eng::AnimatorController>("anim/test.controller");
  EXPECT_EQ(anim->layer_count(), 2);
  EXPECT_EQ(anim->layer_index("upper"), 1);
  frames(1);
  EXPECT_NEAR(yaw_of(rig.bone->local_rotation()), 45, 0.01f);
  anim->set_layer_weight(1, 1);
  frames(1);
  EXPECT_NEAR(yaw_of(rig.bone->local_rotation()), 90, 0.01f);
  // The weight is still 1 here, so the return to yaw 0 comes from the state having no clip, not
  // from the layer being faded out.
  anim->play("none", 1);  // an empty state leaves the layer below alone
  frames(1);
  EXPECT_NEAR(yaw_of(rig.bone->local_rotation()), 0, 0.01f);
  EXPECT_EQ(anim->state_info(1).name, "none");
}

// Each mistake is made three times but must be logged once, so a bad call in a per-frame update
// does not flood the log. The calls still return: a mismatched read gives 0, and an unknown state
// leaves the current one alone.
TEST_F(AnimatorTest, UnknownNamesAndWrongTypesAreReportedOnce) {
  start(controller(R"({"name": "p", "type": "bool"})", R"({"name": "a", "clip": "anim/a"})"));
  eng::log::Capture log;
  for (int i = 0; i < 3; ++i) {
    anim->set_bool("nope", true);
    EXPECT_FLOAT_EQ(anim->get_float("p"), 0);
    anim->play("missing_state");
  }
  EXPECT_EQ(log.count("no parameter 'nope'"), 1) << log.text();
  EXPECT_EQ(log.count("parameter 'p' is a bool, not a float"), 1) << log.text();
  EXPECT_EQ(log.count("no state 'missing_state'"), 1) << log.text();
  EXPECT_NE(log.text().find("Animator on 'rig'"), std::string::npos) << log.text();
  EXPECT_EQ(state(), "a");
}

TEST_F(AnimatorTest, PlayJumpsAndCrossFadeFades) {
  start(controller("", R"({"name": "a", "clip": "anim/a"}, {"name": "b", "clip": "anim/b"}, {"name": "r", "clip": "anim/ramp"})"));
  frames(1);
  // The third argument is a normalized start time: from 0.5, one frame brings the ramp to 0.625.
  anim->play("r", -1, 0.5f);
  frames(1);
  EXPECT_EQ(state(), "r");
  EXPECT_FLOAT_EQ(bone_x(), 0.625f);
  anim->play("a");
  // Called right after play(), so the fade leaves from "a" and not from "r". Here the first frame
  // already counts towards the fade: two frames are 0.25 of 0.5 s, halfway to yaw 90.
  anim->cross_fade("b", 0.5f);
  frames(2);
  EXPECT_TRUE(anim->is_in_transition());
  EXPECT_NEAR(yaw_of(rig.bone->local_rotation()), 45, 0.01f);
}

TEST_F(AnimatorTest, BonesMissingFromTheRigAreReportedAndSkipped) {
  start(controller("", R"({"name": "a", "clip": "anim/tip_up"})"));
  // Renamed before the first frame, so the clip's path "bone/tip" matches nothing when its bones
  // are looked up.
  rig.tip->set_name("renamed");
  eng::log::Capture log;
  frames(2);
  EXPECT_TRUE(log.contains("no bone object 'bone/tip'")) << log.text();
  // The clip would have put y at 5; the renamed object must keep its own 0.
  EXPECT_FLOAT_EQ(rig.tip->local_position().y, 0);
}

// The search takes in the object itself and goes down, not up: the bone finds nothing although its
// parent has the Animator. Inactive objects are skipped unless the second argument is true.
TEST_F(AnimatorTest, FindInReturnsTheFirstAnimatorBelowAnObject) {
  start(controller("", R"({"name": "a", "clip": "anim/a"})"));
  eng::Object& holder = world->create("holder");
  rig.root->set_parent(&holder);
  EXPECT_EQ(eng::Animator::find_in(holder), anim);
  EXPECT_EQ(eng::Animator::find_in(*rig.root), anim);
  EXPECT_EQ(eng::Animator::find_in(*rig.bone), nullptr);
  rig.root->set_active(false);
  EXPECT_EQ(eng::Animator::find_in(holder), nullptr);
  EXPECT_EQ(eng::Animator::find_in(holder, true), anim);
}

// The template brings its own objects and Animator, so `rig` and `anim` stay unset and the test
// works through `a`. The overrides must win over the controller's defaults, turning p from false
// to true and f from 1 to 0.25.
TEST_F(AnimatorTest, LoadsFromATemplateWithParameterOverrides) {
  assets.write("anim/test.controller",
               controller(R"({"name": "p", "type": "bool"}, {"name": "f", "type": "float", "default": 1})",
                          R"({"name": "a", "clip": "anim/a", "transitions": [{"to": "b", "duration": 0, "conditions": [["p", "true"]]}]},
                             {"name": "b", "clip": "anim/b"})"));
  world = std::make_unique<eng::World>(assets.dir());
  world->set_fixed_frame_time(kDt);
  auto t = eng::Template::from_json("templates/rig", eng::Json::parse(R"({"name": "rig",
      "components": [{"type": "Animator", "controller": "anim/test.controller", "speed": 0.5,
                      "parameters": {"p": true, "f": 0.25}}],
      "children": [{"name": "bone"}]})"));
  eng::Object& o = world->instantiate(*t);
  auto* a = eng::Animator::find_in(o);
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->speed, 0.5f);
  EXPECT_TRUE(a->get_bool("p"));
  EXPECT_FLOAT_EQ(a->get_float("f"), 0.25f);
  frames(1);
  EXPECT_EQ(a->state_info().name, "b");
  EXPECT_NEAR(yaw_of(o.find("bone")->local_rotation()), 90, 0.01f);

  // Messages reach the component by method name. Unlike a trigger, the bool `p` is not used up by
  // a transition, so the jump to "a" is undone in the next frame.
  o.send_message("play", eng::arg("a"));
  frames(1);
  EXPECT_EQ(a->state_info().name, "b") << "p is still true, so it goes straight back";
}

}  // namespace
