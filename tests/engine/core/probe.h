#pragma once
// Components the core tests share: a Probe that writes every callback it receives into a journal,
// and receivers for named messages. Scene fixtures build them by type name.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"

namespace core_test {

// What happened, in order: "a.awake", "a.update", and markers the test writes ("| frame 1").
struct Journal {
  std::vector<std::string> lines;
  // When not empty, only these callbacks are written (markers always are).
  std::set<std::string, std::less<>> only;

  void add(std::string_view label, std::string_view what) {
    if (only.empty() || only.count(what)) lines.push_back(std::string(label) + "." + std::string(what));
  }
  void mark(std::string_view m) { lines.push_back("| " + std::string(m)); }
};

class Probe : public eng::Component {
  ENGINE_COMPONENT(Probe)
 public:
  explicit Probe(std::string label_ = "p", Journal* journal_ = nullptr)
      : label(std::move(label_)), journal(journal_) {}

  std::string label;
  int value = 0;
  Journal* journal;  // null: scene_journal
  // Runs after each journaled callback, with its name ("update", "poke"...), for tests that act
  // from inside a callback.
  std::function<void(Probe&, std::string_view)> hook;
  std::vector<float> update_deltas, fixed_deltas;

  // Probes built from scene files write here.
  static Journal* scene_journal;

  void awake() override { note("awake"); }
  void on_enable() override { note("enable"); }
  void on_disable() override { note("disable"); }
  void start() override { note("start"); }
  void update() override {
    update_deltas.push_back(eng::Time::delta_time());
    note("update");
  }
  void late_update() override { note("late"); }
  void fixed_update() override {
    fixed_deltas.push_back(eng::Time::delta_time());
    note("fixed");
  }
  void on_destroy() override { note("destroy"); }
  void poke() { note("poke"); }
  void ping() { note("ping"); }
  void pong() { note("pong"); }

  void note(std::string_view what);

  static void describe(eng::TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label);
    t.field("value", &Probe::value);
    t.op("poke", &Probe::poke);
    t.op("ping", &Probe::ping);
    t.op("pong", &Probe::pong);
  }
};

// Receivers of "damage_is", one per numeric kind, writing "label.int=5" / "label.float=-2.7".
class IntReceiver : public eng::Component {
  ENGINE_COMPONENT(IntReceiver)
 public:
  std::string label = "i";
  Journal* journal = nullptr;
  std::vector<int> got;
  void damage_is(int v);
  static void describe(eng::TypeBuilder<IntReceiver>& t) {
    t.field("label", &IntReceiver::label);
    t.op("damage_is", &IntReceiver::damage_is);
  }
};

class FloatReceiver : public eng::Component {
  ENGINE_COMPONENT(FloatReceiver)
 public:
  std::string label = "f";
  Journal* journal = nullptr;
  std::vector<float> got;
  void damage_is(float v);
  static void describe(eng::TypeBuilder<FloatReceiver>& t) {
    t.field("label", &FloatReceiver::label);
    t.op("damage_is", &FloatReceiver::damage_is);
  }
};

// A new active object named `label` carrying a Probe that writes to `j`.
Probe& make_probe(eng::World& w, Journal& j, const std::string& label, eng::Object* parent = nullptr);

}  // namespace core_test
