/*
 * Runs interface tests without a window or a GPU. A test builds widgets under canvas(), queues
 * touches on script or feeds input directly, and then calls frames(), which steps the world so
 * that the widgets react. Boxes made by the fixture append what they hear to one shared list,
 * which join() flattens into a string to compare. Drawing is separate: a RecordingRenderer handed
 * to the interface system keeps its overlay providers and runs them when its frame() is called.
 */
#pragma once
// A world with input, a scripted source and the interface system, plus helpers to build widgets
// and to record what they hear.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/input.h"
#include "engine/platform/scripted_input.h"
#include "engine/ui/ui.h"

namespace uitest {

using eng::Vec2;
namespace ui = eng::ui;

// Writes every pointer event it hears as "name:event:finger" into a shared log.
class EventLog : public eng::Component,
                 public ui::PointerDownHandler,
                 public ui::PointerUpHandler,
                 public ui::PointerClickHandler,
                 public ui::PointerEnterHandler,
                 public ui::PointerExitHandler,
                 public ui::DragHandler {
  ENGINE_COMPONENT(EventLog)
 public:
  // Not owned; while it is null the component hears events but records nothing.
  std::vector<std::string>* log = nullptr;
  bool threshold = true;
  // For an object named A, finger 0 going down gives "A:down:0".
  void note(const char* what, const ui::PointerEventData& e) {
    if (log) log->push_back(object().name() + ":" + what + ":" + std::to_string(e.finger));
  }
  void on_pointer_down(const ui::PointerEventData& e) override { note("down", e); }
  void on_pointer_up(const ui::PointerEventData& e) override { note("up", e); }
  void on_pointer_click(const ui::PointerEventData& e) override { note("click", e); }
  void on_pointer_enter(const ui::PointerEventData& e) override { note("enter", e); }
  void on_pointer_exit(const ui::PointerEventData& e) override { note("exit", e); }
  void on_begin_drag(const ui::PointerEventData& e) override { note("begin_drag", e); }
  void on_drag(const ui::PointerEventData& e) override { note("drag", e); }
  void on_end_drag(const ui::PointerEventData& e) override { note("end_drag", e); }
  bool uses_drag_threshold() const override { return threshold; }
};

// A renderer that keeps what it is given, standing in for the GPU one.
class RecordingRenderer : public eng::render::Renderer2D {
 public:
  std::map<eng::render::TextureId, eng::render::Image> textures;
  int creates = 0, updates = 0, destroys = 0;
  std::vector<std::function<void(eng::render::DrawList2D&)>> providers;

  // Ids count up from 1 and are not reused after a destroy, so 0 is never the id of a texture made
  // here.
  eng::render::TextureId create_texture(const eng::render::Image& image, bool) override {
    ++creates;
    textures[next_] = image;
    return next_++;
  }
  void update_texture(eng::render::TextureId id, const eng::render::Image& image) override {
    ++updates;
    textures[id] = image;
  }
  void destroy_texture(eng::render::TextureId id) override {
    ++destroys;
    textures.erase(id);
  }
  void add_overlay_provider(std::function<void(eng::render::DrawList2D&)> p) override {
    providers.push_back(std::move(p));
  }
  // Calls the providers in the order they were added, all into one fresh list. It does not step
  // the world, so a test can draw twice and compare the upload counters.
  eng::render::DrawList2D frame() {
    eng::render::DrawList2D out;
    for (auto& p : providers) p(out);
    return out;
  }

 private:
  eng::render::TextureId next_ = 1;
};

class UiFixture : public ::testing::Test {
 protected:
  UiFixture()
      : input(eng::Input::of(w)), ui_sys(ui::UiSystem::of(w)), script(input.add_source<eng::ScriptedInput>()) {
    // A fixed time step and a fixed seed make each run repeat the same way.
    w.set_fixed_frame_time(0.02f);
    eng::Random::seed(1);
    input.set_screen_size(1280, 720);
  }

  eng::Object& canvas(const std::string& name = "Canvas", int sort_order = 0) {
    eng::Object& o = w.create(name);
    auto* c = o.add_component<ui::Canvas>();
    c->sort_order = sort_order;
    return o;
  }
  // An element with a rectangle of `size` whose centre sits at `center` (canvas units from the
  // parent's bottom-left corner).
  eng::Object& element(eng::Object& parent, const std::string& name, Vec2 center, Vec2 size) {
    eng::Object& o = w.create(name, &parent);
    auto* rt = o.add_component<ui::RectTransform>();
    // With both anchors at the parent's bottom-left corner and the pivot in the middle, the
    // position is the centre: center {640, 100} with size {200, 20} covers x 540 to 740 and y 90
    // to 110.
    rt->set_anchors({0, 0}, {0, 0}).set_pivot({0.5f, 0.5f}).set_position(center).set_size(size);
    return o;
  }
  // An image that logs its pointer events.
  eng::Object& box(eng::Object& parent, const std::string& name, Vec2 center, Vec2 size) {
    eng::Object& o = element(parent, name, center, size);
    o.add_component<ui::Image>();
    o.add_component<EventLog>()->log = &events;
    return o;
  }
  void frames(int n) { w.run_frames(n, 0.02f); }

  // Has to come first: members are initialised in the order they are declared, and the references
  // below are obtained from w, script by way of input.
  eng::World w{SNIPER_ASSET_DIR};
  eng::Input& input;
  ui::UiSystem& ui_sys;
  eng::ScriptedInput& script;
  // Shared by all boxes, so it also keeps the order of events between them. It grows until a test
  // clears it.
  std::vector<std::string> events;
};

inline std::string join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) {
    if (!s.empty()) s += ' ';
    s += x;
  }
  return s;
}

}  // namespace uitest
