// Touch routing: which widget a finger lands on, and the events each widget hears, in order.
#include <functional>

#include "ui_fixture.h"

namespace uitest {
namespace {

// "A:drag:0 A:drag:0 A:drag:0" -> "A:drag:0*3"
std::string squash(const std::vector<std::string>& v) {
  std::string out;
  for (size_t i = 0; i < v.size();) {
    size_t j = i;
    while (j < v.size() && v[j] == v[i]) ++j;
    if (!out.empty()) out += ' ';
    out += v[i];
    if (j - i > 1) out += '*' + std::to_string(j - i);
    i = j;
  }
  return out;
}

class Routing : public UiFixture {
 protected:
  Routing() {
    eng::Object& c = canvas();
    box(c, "A", {200, 200}, {100, 100});  // x 150..250, y 150..250
    box(c, "B", {600, 200}, {100, 100});  // x 550..650
  }
};

struct RouteCase {
  const char* name;
  std::function<void(eng::ScriptedInput&)> script;
  const char* events;
};

TEST_F(Routing, EventOrderPerGesture) {
  using P = eng::TouchPhase;
  const RouteCase cases[] = {
      {"tap", [](eng::ScriptedInput& s) { s.tap({200, 200}); },
       "A:enter:0 A:down:0 A:up:0 A:click:0 A:exit:0"},
      {"tap on nothing", [](eng::ScriptedInput& s) { s.tap({400, 500}); }, ""},
      // 40 px a frame: the drag starts with the first move and stays with A; no click over B.
      {"drag from A to B", [](eng::ScriptedInput& s) { s.drag({200, 200}, {600, 200}, 10); },
       "A:enter:0 A:down:0 A:begin_drag:0 A:drag:0 A:exit:0 A:drag:0*7 B:enter:0 A:drag:0*2 A:up:0 "
       "A:end_drag:0 B:exit:0"},
      {"slide off and lift elsewhere",
       [](eng::ScriptedInput& s) {
         s.touch(0, P::Began, {200, 200}).wait(1).touch(0, P::Moved, {700, 700}).wait(1).touch(0, P::Ended, {700, 700});
       },
       "A:enter:0 A:down:0 A:exit:0 A:begin_drag:0 A:drag:0 A:up:0 A:end_drag:0"},
      {"slide off and back on",
       [](eng::ScriptedInput& s) {
         s.touch(0, P::Began, {200, 200}).wait(1).touch(0, P::Moved, {400, 200}).wait(1);
         s.touch(0, P::Moved, {210, 200}).wait(1).touch(0, P::Ended, {210, 200});
       },
       "A:enter:0 A:down:0 A:exit:0 A:begin_drag:0 A:drag:0 A:enter:0 A:drag:0 A:up:0 A:click:0 A:end_drag:0 "
       "A:exit:0"},
      {"two fingers on two widgets",
       [](eng::ScriptedInput& s) {
         int now = s.frame();
         s.at_frame(now).hold({200, 200}, 3, 0);
         s.at_frame(now + 1).tap({600, 200}, 1);
       },
       "A:enter:0 A:down:0 B:enter:1 B:down:1 B:up:1 B:click:1 B:exit:1 A:up:0 A:click:0 A:exit:0"},
      {"a small wobble is no drag",
       [](eng::ScriptedInput& s) {
         s.touch(0, P::Began, {200, 200}).wait(1).touch(0, P::Moved, {205, 203}).wait(1).touch(0, P::Ended, {205, 203});
       },
       "A:enter:0 A:down:0 A:up:0 A:click:0 A:exit:0"},
      {"cancelled", [](eng::ScriptedInput& s) { s.touch(0, P::Began, {200, 200}).wait(1).touch(0, P::Cancelled, {200, 200}); },
       "A:enter:0 A:down:0 A:up:0 A:exit:0"},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    c.script(script.at_frame(script.frame()));
    frames(16);
    EXPECT_EQ(squash(events), c.events);
  }
}

// Game code reading raw touches in its update.
struct Watcher : eng::Component {
  ENGINE_COMPONENT(Watcher)
 public:
  std::vector<std::string>* log = nullptr;
  void update() override {
    const auto& touches = eng::Input::of(world()).touches();
    log->push_back("update:" + std::to_string(touches.size()) + ":" +
                   (touches.empty() ? "-" : eng::touch_phase_name(touches[0].phase)) + ":" +
                   (ui::UiSystem::of(world()).finger_on_ui(0) ? "ui" : "free"));
  }
};
ENGINE_REGISTER(Watcher)

TEST_F(Routing, WidgetsHearTouchesInTheFrameTheyHappenAndRawTouchesStayVisible) {
  w.create("watcher").add_component<Watcher>()->log = &events;
  script.tap({200, 200});
  frames(2);
  EXPECT_EQ(join(events),
            "A:enter:0 A:down:0 update:1:Began:ui A:up:0 A:click:0 A:exit:0 update:1:Ended:ui");
}

// Hit order: later siblings over earlier ones, children over parents, canvases by sort order,
// raycast_target off and hidden objects let touches through, lists clip their content.
TEST_F(UiFixture, TopMostRaycastTargetTakesTheTouch) {
  eng::Object& top = canvas("top", 5);  // enabled first, but drawn above the other canvas
  box(top, "T", {640, 360}, {40, 40});
  eng::Object& c = canvas("main", 0);
  eng::Object& parent = box(c, "P", {640, 360}, {400, 400});
  eng::Object& child = box(parent, "C", {200, 200}, {100, 100});  // centre of P
  box(c, "S1", {200, 600}, {100, 100});
  box(c, "S2", {240, 600}, {100, 100});
  eng::Object& glass = box(c, "Glass", {200, 600}, {60, 60});
  glass.get_component<ui::Image>()->raycast_target = false;
  eng::Object& hidden = box(c, "Hidden", {1000, 600}, {100, 100});
  box(c, "UnderHidden", {1000, 600}, {100, 100}).set_sibling_index(hidden.sibling_index());
  hidden.set_active(false);
  // A list whose viewport is 100 x 100 around (1000, 200), with content reaching far below it.
  eng::Object& view = box(c, "View", {1000, 200}, {100, 100});
  view.add_component<ui::ScrollList>();
  box(view, "Row", {50, -100}, {100, 300});  // y from -250 to 50 in the viewport: mostly outside
  (void)child;

  struct Probe {
    Vec2 at;
    const char* hit;
  };
  const Probe probes[] = {
      {{640, 360}, "T"},             // top canvas over everything
      {{680, 360}, "C"},             // child over parent
      {{500, 360}, "P"},             // parent outside the child
      {{165, 600}, "S1"},            // only S1 there (glass is not a target)
      {{200, 600}, "S2"},            // later sibling over earlier
      {{1000, 600}, "UnderHidden"},  // hidden objects take nothing
      {{1000, 160}, "Row"},          // content inside the viewport
      {{1000, 120}, ""},             // content clipped away below the viewport
      {{20, 20}, ""},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.hit);
    ui::Graphic* g = ui_sys.raycast(p.at);
    EXPECT_EQ(g ? g->object().name() : std::string(), p.hit);
  }
  std::vector<std::string> all;
  for (ui::Graphic* g : ui_sys.raycast_all({680, 360})) all.push_back(g->object().name());
  EXPECT_EQ(join(all), "C P");
}

TEST_F(UiFixture, ButtonClicksOnlyWhenReleasedOverItAndReportsHeld) {
  eng::Object& c = canvas();
  eng::Object& fire = element(c, "fire", {1100, 150}, {160, 160});
  auto* img = fire.add_component<ui::Image>();
  auto* button = fire.add_component<ui::Button>();
  int clicks = 0;
  button->on_click.add([&] { ++clicks; });

  // Held for five frames, sliding off in the middle: held throughout, pressed look only while
  // the finger is over it, and no click on release elsewhere.
  using P = eng::TouchPhase;
  script.touch(0, P::Began, {1100, 150}).wait(2).touch(0, P::Moved, {700, 150}).wait(2).touch(0, P::Ended, {700, 150});
  std::vector<std::string> states;
  for (int i = 0; i < 6; ++i) {
    frames(1);
    states.push_back(std::string(button->is_held() ? "held" : "free") + (button->shows_pressed() ? "+look" : "") +
                     (img->tint == button->pressed_color ? "+tint" : ""));
  }
  EXPECT_EQ(join(states), "held+look+tint held+look+tint held held free free");
  EXPECT_EQ(clicks, 0);

  script.at_frame(script.frame()).tap({1120, 170});
  frames(3);
  EXPECT_EQ(clicks, 1);

  // Not interactable: takes the press from what lies below, does nothing with it.
  eng::Object& under = box(c, "under", {400, 400}, {200, 200});
  eng::Object& off = element(c, "off", {400, 400}, {100, 100});
  off.add_component<ui::Image>();
  auto* dead = off.add_component<ui::Button>();
  dead->interactable = false;
  int dead_clicks = 0;
  dead->on_click.add([&] { ++dead_clicks; });
  (void)under;
  events.clear();
  script.at_frame(script.frame()).tap({400, 400});
  frames(3);
  EXPECT_EQ(dead_clicks, 0);
  EXPECT_FALSE(dead->is_held());
  EXPECT_EQ(join(events), "");
  EXPECT_EQ(off.get_component<ui::Image>()->tint, dead->disabled_color);
}

TEST_F(UiFixture, ImageReportsFingerAndPixelPositions) {
  eng::Object& c = canvas();
  // The scope control: an image that game code follows through its own events.
  eng::Object& ring = element(c, "ring", {200, 300}, {200, 200});
  auto* img = ring.add_component<ui::Image>();
  img->fill_method = eng::render::Fill::Radial360;
  std::vector<std::string> log;
  auto note = [&](const char* what) {
    return [&log, what](const ui::PointerEventData& e) {
      log.push_back(std::string(what) + ":" + std::to_string(e.finger) + "@" + std::to_string(int(e.position.x)) + "," +
                    std::to_string(int(e.position.y)));
    };
  };
  img->on_pointer_down.add(note("down"));
  img->on_drag.add(note("drag"));
  img->on_pointer_up.add(note("up"));
  script.at_frame(0).hold({900, 600}, 4, 0);  // another finger elsewhere changes nothing
  script.at_frame(1).drag({200, 300}, {200, 200}, 2, 1);
  frames(6);
  EXPECT_EQ(join(log), "down:1@200,300 drag:1@200,250 drag:1@200,200 up:1@200,200");
}

TEST_F(UiFixture, DragInsideAListTakesTheFingerFromTheButton) {
  eng::Object& c = canvas();
  eng::Object& view = element(c, "view", {640, 360}, {300, 200});  // y 260..460
  view.add_component<ui::Image>();
  auto* list = view.add_component<ui::ScrollList>();
  eng::Object& content = element(view, "content", {150, 100}, {300, 600});  // starts centred
  auto* crt = content.get_component<ui::RectTransform>();
  crt->set_anchors({0.5f, 1.f}, {0.5f, 1.f}).set_pivot({0.5f, 1.f}).set_position({0, 0});  // top at the top
  list->content = crt;
  eng::Object& row = element(content, "row", {150, 550}, {280, 80});  // near the content's top
  row.add_component<ui::Image>();
  auto* button = row.add_component<ui::Button>();
  int clicks = 0, begins = 0;
  button->on_click.add([&] { ++clicks; });
  list->on_drag_begin.add([&] { ++begins; });

  list->inertia = false;

  frames(1);
  Vec2 row_px = row.get_component<ui::RectTransform>()->screen_position();
  script.at_frame(script.frame()).drag(row_px, row_px + Vec2(0, 60), 3);
  frames(1);
  EXPECT_TRUE(button->is_held());
  frames(1);  // 20 px: past the threshold, the list has the finger now
  EXPECT_FALSE(button->is_held());
  EXPECT_EQ(begins, 1);
  frames(4);
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(crt->anchored_position.y, 60.f);  // the content followed the finger exactly
  // Dragging far beyond the end stops where the content's bottom meets the viewport's.
  script.at_frame(script.frame()).drag(row_px, row_px + Vec2(0, 2000), 5);
  frames(8);
  EXPECT_FLOAT_EQ(crt->anchored_position.y, 400.f);  // 600 tall in a 200 tall view
  script.at_frame(script.frame()).drag(row_px, row_px - Vec2(0, 2000), 5);
  frames(8);
  EXPECT_FLOAT_EQ(crt->anchored_position.y, 0.f);
}

TEST_F(UiFixture, ListCoastsAfterReleaseAndAPressStopsIt) {
  eng::Object& c = canvas();
  eng::Object& view = element(c, "view", {640, 360}, {300, 200});
  view.add_component<ui::Image>();
  auto* list = view.add_component<ui::ScrollList>();
  eng::Object& content = element(view, "content", {150, 100}, {300, 3000});
  auto* crt = content.get_component<ui::RectTransform>();
  crt->set_anchors({0.5f, 1.f}, {0.5f, 1.f}).set_pivot({0.5f, 1.f}).set_position({0, 0});
  list->content = crt;
  script.drag({640, 300}, {640, 400}, 5);  // 20 px a frame: 1000 units a second
  frames(7);
  float released_at = crt->anchored_position.y;
  EXPECT_GT(released_at, 100.f);
  EXPECT_GT(list->velocity().y, 500.f);
  frames(10);
  float later = crt->anchored_position.y;
  EXPECT_GT(later, released_at + 50.f);
  EXPECT_LT(list->velocity().y, 1000.f * 0.9f);
  script.at_frame(script.frame()).hold({640, 360}, 3);
  frames(2);
  EXPECT_EQ(list->velocity(), Vec2(0.f));
  float held_at = crt->anchored_position.y;
  frames(6);
  EXPECT_FLOAT_EQ(crt->anchored_position.y, held_at);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

TEST_F(UiFixture, HiddenOrDestroyedWidgetsLeaveHitTestsAtOnce) {
  eng::Object& c = canvas();
  box(c, "below", {300, 300}, {100, 100});
  eng::Object& above = box(c, "above", {300, 300}, {100, 100});
  eng::Object& top = box(c, "top", {300, 300}, {100, 100});
  frames(1);
  EXPECT_EQ(ui_sys.raycast({300, 300})->object().name(), "top");
  w.destroy_immediate(top);
  EXPECT_EQ(ui_sys.raycast({300, 300})->object().name(), "above");
  above.set_active(false);
  EXPECT_EQ(ui_sys.raycast({300, 300})->object().name(), "below");
}

}  // namespace
}  // namespace uitest
