// Delayed calls by name and resumable routines: their waits, stopping them, and what ends them
// (their object's deactivation or destruction, not the component's disabling).
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/core/probe.h"

namespace core_test {
namespace {

using eng::RoutineHandle;
using Lines = std::vector<std::string>;

// The text is taken by value, so the coroutine keeps its own copy across the wait. The probe is
// only a reference, so the routine must not resume once the probe is gone.
eng::Routine note_after(Probe& p, float seconds, std::string what) {
  co_await eng::WaitSeconds{seconds};
  p.note(what);
}

// ---- what ends delayed calls and routines ----

struct EndingCase {
  // act runs two frames in, at 0.04 s, while the call and the routine are both still pending for
  // 0.1 s.
  const char* name;
  std::function<void(Probe&, RoutineHandle&)> act;
  std::function<void(Probe&)> restore;  // run after the due time has passed, when not null
  bool invoke_runs;
  bool routine_runs;
};

// Disabling the component leaves both running, while an inactive or destroyed object ends both.
// The cancel and stop cases end one kind and leave the other alone, so the two flags differ there.
const EndingCase kEndings[] = {
    {"nothing", [](Probe&, RoutineHandle&) {}, nullptr, true, true},
    {"disabling the component", [](Probe& p, RoutineHandle&) { p.set_enabled(false); },
     [](Probe& p) { p.set_enabled(true); }, true, true},
    {"deactivating the object", [](Probe& p, RoutineHandle&) { p.object().set_active(false); },
     [](Probe& p) { p.object().set_active(true); }, false, false},
    {"deactivating the parent", [](Probe& p, RoutineHandle&) { p.object().parent()->set_active(false); },
     [](Probe& p) { p.object().parent()->set_active(true); }, false, false},
    {"moving under an inactive object",
     [](Probe& p, RoutineHandle&) {
       // The new parent is already inactive when the object moves under it, so the object goes
       // inactive without any set_active call on itself or its old parent.
       eng::Object& hidden = p.world().create("hidden");
       hidden.set_active(false);
       p.object().set_parent(&hidden);
     },
     nullptr, false, false},
    {"destroying the object", [](Probe& p, RoutineHandle&) { p.world().destroy(p.object()); }, nullptr, false, false},
    {"destroying the parent", [](Probe& p, RoutineHandle&) { p.world().destroy(*p.object().parent()); }, nullptr,
     false, false},
    {"removing the component", [](Probe& p, RoutineHandle&) { p.object().remove_component(p); }, nullptr, false,
     false},
    {"cancel_invoke by name", [](Probe& p, RoutineHandle&) { p.cancel_invoke("ping"); }, nullptr, false, true},
    {"cancel_invoke of everything", [](Probe& p, RoutineHandle&) { p.cancel_invoke(); }, nullptr, false, true},
    {"stop_routine by handle", [](Probe& p, RoutineHandle& h) { p.stop_routine(h); }, nullptr, true, false},
    {"stop_all_routines", [](Probe& p, RoutineHandle&) { p.stop_all_routines(); }, nullptr, true, false},
};

class Ending : public ::testing::TestWithParam<EndingCase> {};

TEST_P(Ending, DelayedCallsAndRoutinesEndWithTheirObjectOnly) {
  const EndingCase& c = GetParam();
  Journal j;
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  j.only = {"ping", "routine"};
  eng::Object& parent = w.create("parent");
  Probe& p = make_probe(w, j, "p", &parent);
  // Some cases destroy the probe, after which p must not be touched. The Ref can be tested before
  // the restore step.
  eng::Ref<Probe> handle(&p);
  RoutineHandle routine = p.start_routine(note_after(p, 0.1f, "routine"));
  p.invoke("ping", 0.1f);
  w.run_frames(2, 0);
  c.act(p, routine);
  w.run_frames(10, 0);  // well past the due time
  // Bringing the object back after the due time tells ended from merely paused: a paused call
  // would show up during the next ten frames.
  if (c.restore && handle) c.restore(*handle);
  w.run_frames(10, 0);

  Lines expected;
  // Both fall due in the same frame, and the routine, started first, is expected to write first.
  if (c.routine_runs) expected.push_back("p.routine");
  if (c.invoke_runs) expected.push_back("p.ping");
  EXPECT_EQ(j.lines, expected);
  // Holds for all the cases: the handle reports done whether the routine finished, was stopped or
  // lost its object.
  EXPECT_TRUE(routine.done());
}

INSTANTIATE_TEST_SUITE_P(Core, Ending, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

// ---- delayed calls ----

TEST(DelayedCalls, SeveralOfOneNamePendingAtOnceEachRunWhenDue) {
  Journal j;
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  j.only = {"ping", "pong"};
  Probe& p = make_probe(w, j, "p");
  // Frames end at multiples of 0.02 s, so 0.03 runs in frame 2, 0.05 in frame 3 and 0.09 in frame
  // 5. The latest call is asked for first to show that due time decides before order.
  p.invoke("ping", 0.09f);
  p.invoke("ping", 0.03f);
  p.invoke("pong", 0.05f);
  p.invoke("ping", 0.05f);
  EXPECT_TRUE(p.is_invoking("ping"));
  EXPECT_TRUE(p.is_invoking("pong"));
  EXPECT_FALSE(p.is_invoking("poke"));
  w.run_frames(2, 0);  // 0.04 s
  EXPECT_EQ(j.lines, Lines{"p.ping"});
  w.run_frames(1, 0);  // 0.06 s: due at the same time, they run in the order they were asked for
  EXPECT_EQ(j.lines, (Lines{"p.ping", "p.pong", "p.ping"}));
  // The call due at 0.09 s is still waiting, so the name counts as pending although two of its
  // calls have run.
  EXPECT_TRUE(p.is_invoking("ping"));
  w.run_frames(2, 0);  // 0.10 s
  EXPECT_EQ(j.lines, (Lines{"p.ping", "p.pong", "p.ping", "p.ping"}));
  EXPECT_FALSE(p.is_invoking("ping"));
}

TEST(DelayedCalls, CancelByNameLeavesOtherNames) {
  Journal j;
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  j.only = {"ping", "pong"};
  Probe& p = make_probe(w, j, "p");
  p.invoke("ping", 0.03f);
  p.invoke("ping", 0.05f);
  p.invoke("pong", 0.05f);
  p.cancel_invoke("ping");
  EXPECT_FALSE(p.is_invoking("ping"));
  // Five frames reach 0.10 s, past all three due times, so a surviving ping would have been
  // written.
  w.run_frames(5, 0);
  EXPECT_EQ(j.lines, Lines{"p.pong"});
}

TEST(DelayedCalls, RepeatingRunsEveryIntervalUntilCancelled) {
  Journal j;
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  j.only = {"ping"};
  Probe& p = make_probe(w, j, "p");
  p.invoke_repeating("ping", 0.01f, 0.1f);  // at 0.01, 0.11, 0.21 ...
  w.run_frames(25, 0);                      // to 0.50 s
  // The calls at 0.01, 0.11, 0.21, 0.31 and 0.41 s fit into 0.50 s; the sixth would come at 0.51
  // s, in the next frame.
  EXPECT_EQ(j.lines.size(), 5u);
  p.cancel_invoke("ping");
  w.run_frames(25, 0);
  EXPECT_EQ(j.lines.size(), 5u);
}

TEST(DelayedCalls, AnUnknownOperationIsReportedNotScheduled) {
  Journal j;
  eng::World w(SNIPER_ASSET_DIR);
  Probe& p = make_probe(w, j, "p");
  eng::log::Capture log;
  // The name is checked at the call itself: the message is expected without a single frame having
  // run.
  p.invoke("no_such_op", 0.1f);
  EXPECT_FALSE(p.is_invoking("no_such_op"));
  EXPECT_TRUE(log.contains("Probe has no operation 'no_such_op'")) << log.text();
}

TEST(DelayedCalls, StartedOnEnableTheyRunAfreshEachTimeTheObjectIsShown) {
  Journal j;
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  j.only = {"ping"};
  Probe& p = make_probe(w, j, "p");
  // Set after the probe was made, so its creation queued nothing through this hook; the off and on
  // below queues the first call.
  p.hook = [](Probe& self, std::string_view what) {
    if (what == "enable") self.invoke("ping", 0.05f);
  };
  p.object().set_active(false);
  p.object().set_active(true);  // one pending call
  w.run_frames(2, 0);
  p.object().set_active(false);  // ends it
  p.object().set_active(true);   // a fresh one, due 0.05 s from now
  // Now 0.08 s after the first call was queued and 0.04 s after the second. The first, due at 0.05
  // s, would have run by now had it survived.
  w.run_frames(2, 0);
  EXPECT_TRUE(j.lines.empty());
  w.run_frames(1, 0);
  EXPECT_EQ(j.lines, Lines{"p.ping"});
}

// ---- routines: the waits ----

// What the world outside a routine does between frames: a flag, a download, another routine.
struct Outside {
  bool flag = false;
  // A type the engine knows nothing about: done() is all that a wait on it can ask.
  struct Download {
    bool finished = false;
    bool done() const { return finished; }
  };
  std::shared_ptr<Download> download = std::make_shared<Download>();
};

struct WaitCase {
  const char* name;
  // The bodies are coroutine lambdas without captures. Captures would live in the lambda object
  // and not in the coroutine, so whatever a body needs comes in as parameters.
  std::function<eng::Routine(Probe&, Outside&)> body;
  // Called before each frame with the number of frames already run; null when the wait needs
  // nothing from outside.
  std::function<void(Outside&, uint64_t frames_run)> between_frames;
  uint64_t resumes_in_frame;
};

eng::Routine two_frames() {
  co_await eng::NextFrame{};
  co_await eng::NextFrame{};
}

const WaitCase kWaits[] = {
    {"wait seconds of game time",
     [](Probe& p, Outside&) -> eng::Routine {
       // Four frames give 0.08 s and five give 0.10 s, so 0.09 s is over in frame 5.
       co_await eng::WaitSeconds{0.09f};
       p.note("resumed");
     },
     nullptr, 5},
    {"wait one frame",
     [](Probe& p, Outside&) -> eng::Routine {
       co_await eng::NextFrame{};
       p.note("resumed");
     },
     nullptr, 1},
    {"wait until a condition",
     [](Probe& p, Outside& o) -> eng::Routine {
       // The flag is set once three frames have run, before the fourth begins, so the wait ends in
       // frame 4 itself and not one later.
       co_await eng::WaitUntil{[&o] { return o.flag; }};
       p.note("resumed");
     },
     [](Outside& o, uint64_t frames) { o.flag = frames >= 3; }, 4},
    {"wait while a condition holds",
     [](Probe& p, Outside& o) -> eng::Routine {
       // The condition is the negated flag, so this wait ends when the flag turns true, after six
       // frames.
       co_await eng::WaitWhile{[&o] { return !o.flag; }};
       p.note("resumed");
     },
     [](Outside& o, uint64_t frames) { o.flag = frames >= 6; }, 7},
    {"wait for an outside completion",
     [](Probe& p, Outside& o) -> eng::Routine {
       co_await o.download;
       p.note("resumed");
     },
     [](Outside& o, uint64_t frames) { o.download->finished = frames >= 6; }, 7},
    {"wait for another routine",
     [](Probe& p, Outside&) -> eng::Routine {
       // The inner routine finishes in frame 2, and the outer one is expected to resume in that
       // same frame.
       RoutineHandle inner = p.start_routine(two_frames());
       co_await inner;
       p.note("resumed");
     },
     nullptr, 2},
};

class Waits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(Waits, ResumeInTheFrameTheWaitIsOver) {
  const WaitCase& c = GetParam();
  Journal j;
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  Outside outside;
  Probe& p = make_probe(w, j, "p");
  // Stays 0 if the routine never resumes, which matches no case because the expected frames start
  // at 1.
  uint64_t resumed_in = 0;
  p.hook = [&](Probe&, std::string_view what) {
    if (what == "resumed") resumed_in = eng::Time::frame_count();
  };
  RoutineHandle h = p.start_routine(c.body(p, outside));
  EXPECT_FALSE(h.done());
  for (uint64_t frame = 1; frame <= 10; ++frame) {
    // Before frame 4 this passes 3, the count of finished frames that the table's conditions are
    // written against.
    if (c.between_frames) c.between_frames(outside, frame - 1);
    w.step(0);
  }
  EXPECT_EQ(resumed_in, c.resumes_in_frame);
  EXPECT_TRUE(h.done());
}

INSTANTIATE_TEST_SUITE_P(Core, Waits, ::testing::ValuesIn(kWaits),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

// ---- routines: details ----

eng::Routine first_part_then_wait(Probe& p) {
  p.note("first part");
  co_await eng::NextFrame{};
  p.note("second part");
}

TEST(Routines, TheFirstPartRunsInsideStartRoutineAndAWaitStartedInUpdateResumesNextFrame) {
  Journal j;
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  j.only = {"update", "first part", "second part"};
  Probe& p = make_probe(w, j, "p");
  // The hook is called on each update, so the flag keeps it to one routine. The notes written by
  // the routine call the hook again from inside, and the test for "update" ends that nesting.
  p.hook = [started = false](Probe& self, std::string_view what) mutable {
    if (what == "update" && !started) {
      started = true;
      self.start_routine(first_part_then_wait(self));
    }
  };
  w.run_frames(2, 0);
  // In the second frame the update comes before the resumed part, so waiting routines continue
  // after the updates.
  EXPECT_EQ(j.lines, (Lines{"p.update", "p.first part", "p.update", "p.second part"}));
}

eng::Routine hide_self_then_continue(Probe& p) {
  // Happens before the first wait, while start_routine is still running, so the routine has to be
  // ended although it is not yet waiting for anything.
  p.object().set_active(false);
  co_await eng::NextFrame{};
  p.note("ran on an inactive object");
}

TEST(Routines, ARoutineThatDeactivatesItsOwnObjectInItsFirstPartEndsThere) {
  Journal j;
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  j.only = {"ran on an inactive object"};
  Probe& p = make_probe(w, j, "p");
  RoutineHandle h = p.start_routine(hide_self_then_continue(p));
  w.run_frames(3, 0);
  EXPECT_TRUE(h.done());
  EXPECT_TRUE(j.lines.empty());
}

TEST(Routines, CannotStartOnAnInactiveObject) {
  Journal j;
  eng::World w(SNIPER_ASSET_DIR);
  j.only = {"first part"};
  Probe& p = make_probe(w, j, "p");
  p.object().set_active(false);
  eng::log::Capture log;
  // Calling the coroutine function only creates the routine; its body begins inside start_routine.
  // A refused start therefore leaves "first part" unwritten, and the handle reads as done.
  RoutineHandle h = p.start_routine(first_part_then_wait(p));
  EXPECT_TRUE(h.done());
  EXPECT_TRUE(j.lines.empty());
  EXPECT_TRUE(log.contains("routine not started: 'p' is inactive"));
}

eng::Routine fails_after_a_frame() {
  // The wait moves the throw out of start_routine and into a later frame.
  co_await eng::NextFrame{};
  throw std::runtime_error("out of ammo");
}

TEST(Routines, AnErrorInsideEndsTheRoutineAndIsLogged) {
  Journal j;
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  Probe& p = make_probe(w, j, "p");
  eng::log::Capture log;
  RoutineHandle h = p.start_routine(fails_after_a_frame());
  // The exception must not escape from here: the routine ends, the error is logged and the frames
  // go on.
  w.run_frames(2, 0);
  EXPECT_TRUE(h.done());
  EXPECT_TRUE(log.contains("routine ended by an error: out of ammo")) << log.text();
}

}  // namespace
}  // namespace core_test
