/*
 * Takes one component through its life in a running world: creation, a first step, a message sent
 * by name, a routine that waits, and destruction. Recorder logs its lifecycle calls and counts its
 * messages, so the test can check each stage from outside.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"

namespace {

struct Recorder : eng::Component {
  ENGINE_COMPONENT(Recorder)
 public:
  // Null until the test assigns it after add_component, so a callback that runs before then
  // records nothing.
  std::vector<std::string>* log = nullptr;
  int hits = 0;
  float amount = 0;
  void awake() override { if (log) log->push_back("awake"); }
  void on_enable() override { if (log) log->push_back("enable"); }
  void start() override { if (log) log->push_back("start"); }
  void update() override { if (log) log->push_back("update"); }
  void damage_is(float a) { amount += a; ++hits; }
  eng::Routine wait_then() {
    co_await eng::WaitSeconds{0.5f};
    hits = 100;
  }
  static void describe(eng::TypeBuilder<Recorder>& t) {
    t.field("hits", &Recorder::hits);
    t.op("damage_is", &Recorder::damage_is);
  }
};
ENGINE_REGISTER(Recorder)

TEST(CoreSmoke, LifecycleMessagesRoutines) {
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.1f);
  std::vector<std::string> log;
  auto& o = w.create("a");
  auto* r = o.add_component<Recorder>();
  r->log = &log;
  w.step(0);
  EXPECT_GE(log.size(), 1u);
  o.send_message("damage_is", eng::arg(5));
  EXPECT_EQ(r->hits, 1);
  EXPECT_FLOAT_EQ(r->amount, 5.f);
  r->start_routine(r->wait_then());
  // Three frames of 0.1 s leave the 0.5 s wait unfinished, so hits is still the 1 from the
  // message. Three more carry it past 0.5 s and the routine writes 100.
  w.run_frames(3, 0.1f);
  EXPECT_EQ(r->hits, 1);
  w.run_frames(3, 0.1f);
  EXPECT_EQ(r->hits, 100);
  eng::Ref<eng::Object> h(&o);
  w.destroy(o);
  EXPECT_FALSE(h);
}

}  // namespace
