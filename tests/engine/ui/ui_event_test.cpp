// Widget events: listeners added and removed by code, scene-wired calls, and changes made while
// an event runs.
#include "ui_fixture.h"

namespace uitest {
namespace {

struct Target : eng::Component {
  ENGINE_COMPONENT(Target)
 public:
  std::vector<std::string> got;
  void ping() { got.push_back("ping"); }
  void take(float v) { got.push_back("take " + std::to_string(int(v * 100))); }
  void count(int n) { got.push_back("count " + std::to_string(n)); }
  static void describe(eng::TypeBuilder<Target>& t) {
    t.op("ping", &Target::ping);
    t.op("take", &Target::take);
    t.op("count", &Target::count);
  }
};
ENGINE_REGISTER(Target)

TEST(UiEventListeners, AddRemoveKeyedClearAndChangesDuringInvoke) {
  ui::UiEvent<int> ev;
  std::vector<std::string> log;
  auto a = ev.add([&](int v) { log.push_back("a" + std::to_string(v)); });
  ev.add("fire", [&](int v) { log.push_back("fire" + std::to_string(v)); });
  ev.add("fire", [&](int v) { log.push_back("fire2_" + std::to_string(v)); });  // replaces the first
  ev.invoke(1);
  EXPECT_EQ(join(log), "a1 fire2_1");
  EXPECT_TRUE(ev.remove(a));
  EXPECT_FALSE(ev.remove(a));
  log.clear();
  ev.invoke(2);
  EXPECT_EQ(join(log), "fire2_2");
  EXPECT_TRUE(ev.remove(std::string_view("fire")));
  EXPECT_EQ(ev.listener_count(), 0u);

  // A listener that removes a later one and adds another during the same invoke.
  log.clear();
  ui::ListenerId later = 0;
  ev.add([&](int v) {
    log.push_back("first");
    ev.remove(later);
    ev.add([&](int) { log.push_back("added"); });
  });
  later = ev.add([&](int) { log.push_back("later"); });
  ev.invoke(3);
  EXPECT_EQ(join(log), "first");
  log.clear();
  ev.clear();
  ev.invoke(4);
  EXPECT_TRUE(log.empty());
}

TEST(UiEventCalls, SceneCallsReachComponentsObjectsAndHiddenPanels) {
  eng::World w(SNIPER_ASSET_DIR);
  eng::Object& hidden = w.create("hidden");
  auto* target = hidden.add_component<Target>();
  hidden.add_component<ui::Panel>();
  hidden.set_active(false);

  ui::UiEvent<float> ev;
  auto call = [](eng::Object& o, std::string comp, std::string op, eng::Value arg, bool has) {
    ui::UiCall c;
    c.target = &o;
    c.component = std::move(comp);
    c.op = std::move(op);
    c.arg = std::move(arg);
    c.has_arg = has;
    return c;
  };
  ev.calls.push_back(call(hidden, "Panel", "show", {}, false));      // reaches the hidden panel
  ev.calls.push_back(call(hidden, "", "take", {}, false));           // the event's value
  ev.calls.push_back(call(hidden, "", "count", eng::arg(7), true));  // a fixed argument
  ev.calls.push_back(call(hidden, "", "set_active", eng::arg(0), true));
  std::vector<std::string> order;
  ev.add([&](float) { order.push_back(hidden.active_self() ? "listener:shown" : "listener:hidden"); });
  ev.invoke(0.5f);
  EXPECT_EQ(join(target->got), "take 50 count 7");
  EXPECT_FALSE(hidden.active_self());  // shown by the first call, hidden by the last
  EXPECT_EQ(join(order), "listener:hidden");  // scene calls first

  // A message to a hidden object is reported, as is a component or operation that is not there.
  eng::log::Capture cap;
  ui::UiEvent<> plain;
  plain.calls.push_back(call(hidden, "", "ping", {}, false));
  plain.calls.push_back(call(hidden, "Target", "nothing", {}, false));
  plain.calls.push_back(call(hidden, "Slider", "set_value", {}, false));
  plain.invoke();
  EXPECT_TRUE(cap.contains("has no receiver"));
  EXPECT_TRUE(cap.contains("has no operation 'nothing'"));
  EXPECT_TRUE(cap.contains("has no Slider"));
  EXPECT_TRUE(target->got.size() == 2u);
}

}  // namespace
}  // namespace uitest
