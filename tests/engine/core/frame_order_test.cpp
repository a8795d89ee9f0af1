// The frame order world.h documents, as a table of expected callback sequences. Every case runs
// frames of 0.02 s (one physics step each unless it says otherwise); "| ..." lines are markers the
// case writes between calls so the sequence shows where each callback happened.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/core/probe.h"
#include "tests/engine/core/test_support.h"

namespace core_test {
namespace {

using eng::Object;
using eng::World;
using Lines = std::vector<std::string>;

// Writes the world's own hooks into the journal, to place them among the component callbacks.
class JournalSystem : public eng::System {
 public:
  explicit JournalSystem(Journal& j) : j_(j) {}
  void on_input(World&) override { j_.add("sys", "input"); }
  void on_physics_step(World&, float) override { j_.add("sys", "physics"); }
  void on_advance(World&, float) override { j_.add("sys", "advance"); }
  void on_end_of_frame(World&) override { j_.add("sys", "end"); }
  void on_render(World&) override { j_.add("sys", "render"); }

 private:
  // Held by reference, so the journal has to outlive the world that owns the system. The test body
  // declares the Journal before the World for this reason, since locals are destroyed in reverse
  // order.
  Journal& j_;
};

// The part before co_await runs inside start_routine, and the rest runs in the next frame after
// the updates. The probe is held by reference across that wait, so it has to stay alive until the
// routine resumes.
eng::Routine journal_after_next_frame(Probe& p) {
  p.journal->add(p.label, "routine.begin");
  co_await eng::NextFrame{};
  p.journal->add(p.label, "routine.end");
}

// Destroys its own object from awake, as a duplicate of a one-of-a-kind object would.
class DestroysInAwake : public eng::Component {
  ENGINE_COMPONENT(DestroysInAwake)
 public:
  // Static, so the count can still be read after the component has been freed. It is not reset
  // anywhere, so it covers the whole test process.
  static inline int starts = 0;
  void awake() override { world().destroy(object()); }
  void start() override { ++starts; }
};
ENGINE_REGISTER(DestroysInAwake)

struct FrameCase {
  const char* name;
  // Sets up the world and steps it too. The runner compares the journal as soon as this returns,
  // while the world still exists, so callbacks from the world's teardown are not part of the
  // expected lines.
  std::function<void(World&, Journal&)> script;
  Lines expected;
};

const FrameCase kFrameCases[] = {
    {"creation and enable run inside the creating call, start before the first update",
     [](World& w, Journal& j) {
       make_probe(w, j, "a");
       j.mark("created");
       w.step(0.02f);
       j.mark("frame 1");
       w.step(0.02f);
       j.mark("frame 2");
     },
     {"a.awake", "a.enable", "| created", "a.start", "a.fixed", "a.update", "a.late", "| frame 1", "a.fixed",
      "a.update", "a.late", "| frame 2"}},

    {"an object created in another's update starts in the next frame, before that frame's updates",
     [](World& w, Journal& j) {
       // The made flag lives in the mutable lambda and limits this to one new object; without it b
       // would be created again on each update. b is woken inside a's update, yet it gets no late
       // call in that same frame: its first frame callbacks come in frame 2, after its start.
       make_probe(w, j, "a").hook = [&w, &j, made = false](Probe&, std::string_view what) mutable {
         if (what == "update" && !made) {
           made = true;
           make_probe(w, j, "b");
         }
       };
       j.mark("created");
       w.step(0.02f);
       j.mark("frame 1");
       w.step(0.02f);
       j.mark("frame 2");
     },
     {"a.awake", "a.enable", "| created", "a.start", "a.fixed", "a.update", "b.awake", "b.enable", "a.late",
      "| frame 1", "b.start", "a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late", "| frame 2"}},

    {"physics steps are 0.02 s of game time: two in a 0.04 s frame, one every other 0.01 s frame",
     [](World& w, Journal& j) {
       make_probe(w, j, "a");
       j.lines.clear();
       w.set_fixed_frame_time(0.04f);
       // With a fixed frame time set, the 0 passed here does not make an empty frame: the world
       // still advances 0.04 s, which holds two physics steps.
       w.step(0);
       j.mark("0.04 s");
       // Time left over is carried between frames. The first 0.01 s frame is too short for a step,
       // and the second brings the total to 0.02 s and runs one.
       w.set_fixed_frame_time(0.01f);
       w.step(0);
       j.mark("0.01 s");
       w.step(0);
       j.mark("0.01 s");
     },
     {"a.start", "a.fixed", "a.fixed", "a.update", "a.late", "| 0.04 s", "a.update", "a.late", "| 0.01 s",
      "a.fixed", "a.update", "a.late", "| 0.01 s"}},

    {"one frame in full: input, start, physics, update, routines, delayed calls, advance, late, "
     "end of frame, render",
     [](World& w, Journal& j) {
       w.add_system<JournalSystem>(j);
       Probe& a = make_probe(w, j, "a");
       a.hook = [](Probe& p, std::string_view what) {
         // Start comes once per component, so the routine and the delayed call are each set up
         // once. The probe journals a callback before calling its hook, which is why
         // a.routine.begin follows a.start.
         if (what != "start") return;
         p.start_routine(journal_after_next_frame(p));
         p.invoke("ping", 0.01f);  // due in frame 2, with the routine's second part
       };
       j.lines.clear();
       w.step(0.02f);
       j.mark("frame 1");
       w.step(0.02f);
       j.mark("frame 2");
     },
     {"sys.input", "a.start", "a.routine.begin", "a.fixed", "sys.physics", "a.update", "sys.advance", "a.late",
      "sys.end", "sys.render", "| frame 1", "sys.input", "a.fixed", "sys.physics", "a.update", "a.routine.end",
      "a.ping", "sys.advance", "a.late", "sys.end", "sys.render", "| frame 2"}},

    {"disable stops every-frame calls at once; enable resumes them without a second start",
     [](World& w, Journal& j) {
       Probe& a = make_probe(w, j, "a");
       w.step(0.02f);
       // The first frame has used up a's start and its lines are dropped here, so any a.start in
       // the journal after this point would be a second one.
       j.lines.clear();
       a.set_enabled(false);
       w.step(0.02f);
       j.mark("frame while disabled");
       a.set_enabled(true);
       w.step(0.02f);
       j.mark("frame after enable");
     },
     {"a.disable", "| frame while disabled", "a.enable", "a.fixed", "a.update", "a.late", "| frame after enable"}},

    {"deactivating a parent disables the whole subtree; reactivating enables it again, no new awake or start",
     [](World& w, Journal& j) {
       Probe& a = make_probe(w, j, "a");
       make_probe(w, j, "b", &a.object());
       w.step(0.02f);
       j.lines.clear();
       // Called between frames, so both disable lines are written inside this call, parent before
       // child, ahead of the next marker.
       a.object().set_active(false);
       w.step(0.02f);
       j.mark("frame while inactive");
       a.object().set_active(true);
       w.step(0.02f);
       j.mark("frame after");
     },
     {"a.disable", "b.disable", "| frame while inactive", "a.enable", "b.enable", "a.fixed", "b.fixed", "a.update",
      "b.update", "a.late", "b.late", "| frame after"}},

    {"destroy inside a frame: on_disable then on_destroy at the end of that frame",
     [](World& w, Journal& j) {
       Probe& a = make_probe(w, j, "a");
       Probe& b = make_probe(w, j, "b");
       w.step(0.02f);
       j.lines.clear();
       // The hook runs again in frame 3, when b has been freed. The weak handle reads false by
       // then and skips the destroy, where a plain reference would dangle. In frame 2, b still
       // gets its late call, because the destruction waits for the end of the frame.
       a.hook = [&w, target = eng::Ref<Object>(&b.object())](Probe&, std::string_view what) {
         if (what == "update" && target) w.destroy(*target);
       };
       w.step(0.02f);
       j.mark("frame 2");
       w.step(0.02f);
       j.mark("frame 3");
     },
     {"a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late", "b.disable", "b.destroy", "| frame 2",
      "a.fixed", "a.update", "a.late", "| frame 3"}},

    {"destroy between frames is immediate; a component removed in a frame goes at its end",
     [](World& w, Journal& j) {
       Probe& a = make_probe(w, j, "a");
       Probe& b = make_probe(w, j, "b");
       w.step(0.02f);
       j.lines.clear();
       // No frame is running, so a is disabled and freed before this returns. The reference a must
       // not be used after it.
       w.destroy(a.object());
       j.mark("destroyed a");
       b.hook = [](Probe& p, std::string_view what) {
         // Unlike the destroyed object in the case before, the removed component gets no late call
         // in this frame. Its disable and destroy lines still wait for the frame's end.
         if (what == "update") p.object().remove_component(p);
       };
       w.step(0.02f);
       j.mark("frame 2");
     },
     {"a.disable", "a.destroy", "| destroyed a", "b.fixed", "b.update", "b.disable", "b.destroy", "| frame 2"}},

    {"messages and field writes right after a creation arrive before the new object's first frame",
     [](World& w, Journal& j) {
       Probe& a = make_probe(w, j, "a");
       // Awake and enable have already run inside make_probe, so they can't see this value. Start
       // runs in the first step and can, which the hook shows by journalling it.
       a.value = 7;
       a.object().send_message("poke");
       a.hook = [&j](Probe& p, std::string_view what) {
         if (what == "start") j.add(p.label, "value=" + std::to_string(p.value));
       };
       j.mark("created, written, poked");
       // Keeps only the listed entries from here on, leaving out the fixed, update and late lines.
       // The hook's own value=7 has to be listed as well, or it would be dropped.
       j.only = {"awake", "enable", "poke", "start", "value=7"};
       w.step(0.02f);
     },
     {"a.awake", "a.enable", "a.poke", "| created, written, poked", "a.start", "a.value=7"}},

    {"start only for enabled components of active objects, in creation order",
     [](World& w, Journal& j) {
       j.only = {"awake", "enable", "disable", "start"};
       make_probe(w, j, "a");
       Object& b = w.create("b");
       b.set_active(false);
       b.add_component<Probe>("b", &j);  // inactive: no awake until its first activation
       Probe& c = make_probe(w, j, "c");
       // c was enabled when it was added, so it logs awake, enable and then disable. It has no
       // start until it is enabled again.
       c.set_enabled(false);
       make_probe(w, j, "d");
       j.mark("created");
       w.step(0.02f);
       j.mark("frame 1");
       // c is enabled before b is activated, and frame 2 starts them in that order, although b was
       // created first.
       c.set_enabled(true);
       b.set_active(true);
       j.mark("c enabled, b activated");
       w.step(0.02f);
       j.mark("frame 2");
     },
     {"a.awake", "a.enable", "c.awake", "c.enable", "c.disable", "d.awake", "d.enable", "| created", "a.start",
      "d.start", "| frame 1", "c.enable", "b.awake", "b.enable", "| c enabled, b activated", "c.start", "b.start",
      "| frame 2"}},

    {"a loaded scene wakes and starts in scene order; inactive objects and disabled components wait",
     [](World& w, Journal& j) {
       j.only = {"awake", "enable", "start"};
       // Components made by the scene loader are not given a journal as make_probe does, so they
       // get it through this static pointer. It has to be set before load_scene, because awake
       // already runs during the load.
       Probe::scene_journal = &j;
       w.assets().set_root(fixture_assets());
       w.load_scene("frame_order");
       j.mark("loaded");
       w.step(0.02f);
       j.mark("frame 1");
       // The lookup for sleeper goes through its parent object, since the world's own path search
       // skips inactive objects. The second object is active and only its component is disabled,
       // so that one woke at load and now gets just enable and start.
       w.find("first")->find("sleeper")->set_active(true);
       w.find("second")->get_component<Probe>()->set_enabled(true);
       w.step(0.02f);
       j.mark("frame 2");
       // The journal is a local of the test body, so a pointer left here would dangle for later
       // cases.
       Probe::scene_journal = nullptr;
     },
     {"first.awake", "first.enable", "first/child.awake", "first/child.enable", "second.awake", "third.awake",
      "third.enable", "| loaded", "first.start", "first/child.start", "third.start", "| frame 1",
      "first/sleeper.awake", "first/sleeper.enable", "second.enable", "first/sleeper.start", "second.start",
      "| frame 2"}},

    {"a receiver that destroys its own object between frames: freed before the next frame, not inside "
     "the message",
     [](World& w, Journal& j) {
       Probe& a = make_probe(w, j, "a");
       eng::Ref<Object> handle(&a.object());
       a.hook = [&w](Probe& self, std::string_view what) {
         if (what == "poke") w.destroy(self.object());
       };
       a.object().send_message("poke");
       // The handle's state is written as a marker, so the check is part of the compared sequence.
       // Destroying from inside a message is put off even between frames: the disable and destroy
       // lines come after this marker, and no a.start follows because the object is gone before
       // the next frame's starts.
       j.mark(handle ? "still there after the message" : "freed inside the message");
       w.step(0.02f);
       j.mark(handle ? "still there after a frame" : "gone, frame 1 ran without it");
     },
     {"a.awake", "a.enable", "a.poke", "| still there after the message", "a.disable", "a.destroy",
      "| gone, frame 1 ran without it"}},
};

class FrameOrder : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameOrder, CallbacksArriveInOrder) {
  Journal j;
  World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  GetParam().script(w, j);
  EXPECT_EQ(j.lines, GetParam().expected);
}

// Names are built from the index because gtest allows only letters, digits and underscores in
// them, and the case names are full sentences.
INSTANTIATE_TEST_SUITE_P(Core, FrameOrder, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST(FrameOrderDetails, PhysicsStepReadsTheStepLengthAsDeltaTime) {
  Journal j;
  World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.05f);  // two or three steps a frame
  Probe& a = make_probe(w, j, "a");
  w.run_frames(10, 0);
  // Ten frames of 0.05 s make 0.5 s, and 0.5 / 0.02 = 25 steps. A single frame holds 2.5 steps, so
  // the count only comes out right if the remainder is carried over.
  ASSERT_EQ(a.fixed_deltas.size(), 25u);  // 0.5 s of game time
  for (float d : a.fixed_deltas) EXPECT_FLOAT_EQ(d, 0.02f);
  for (float d : a.update_deltas) EXPECT_FLOAT_EQ(d, 0.05f);
}

TEST(FrameOrderDetails, AwakeThatDestroysItsObjectBetweenFramesLeavesTheCreatingCallAlive) {
  World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  Object& o = w.create("doomed");
  eng::Ref<Object> handle(&o);
  auto* c = o.add_component<DestroysInAwake>();
  ASSERT_TRUE(handle);  // add_component still hands back a live component
  EXPECT_TRUE(c->enabled());
  EXPECT_TRUE(o.destroying());
  // The object is still alive here, as the handle shows, but a search by name already leaves it
  // out. It is freed in the step below without ever having started.
  EXPECT_EQ(w.find("doomed"), nullptr);
  w.step(0.02f);
  EXPECT_FALSE(handle);
  EXPECT_EQ(DestroysInAwake::starts, 0);
}

}  // namespace
}  // namespace core_test
