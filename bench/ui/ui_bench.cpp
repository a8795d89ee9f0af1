// Interface costs with 300 widgets (200 images, 50 buttons, 50 labels in 20 row panels, some
// turned and scaled): the layout pass, hit tests, the draw list, and whole frames with fingers
// down. Headless, no renderer (texture uploads are the renderer's cost).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/input.h"
#include "engine/platform/scripted_input.h"
#include "engine/ui/ui.h"

namespace {

namespace ui = eng::ui;
using eng::Vec2;

// Each benchmark builds its own Hud before its timed loop, so set-up isn't measured and no state
// passes from one benchmark to the next. The plain pointers come from the world in `w` and must
// not be used after it is gone.
struct Hud {
  std::unique_ptr<eng::World> w = std::make_unique<eng::World>(SNIPER_ASSET_DIR);
  ui::UiSystem* ui_sys = nullptr;
  eng::ScriptedInput* script = nullptr;
  int widgets = 0;

  Hud() {
    w->set_fixed_frame_time(1.f / 60.f);
    eng::Random::seed(1);
    auto& in = eng::Input::of(*w);
    in.set_screen_size(1920, 1080);
    script = &in.add_source<eng::ScriptedInput>();
    ui_sys = &ui::UiSystem::of(*w);
    eng::Object& root = w->create("hud");
    root.add_component<ui::Canvas>();
    for (int row = 0; row < 20; ++row) {
      eng::Object& panel = w->create("row", &root);
      // Rows hang from the top edge, 36 apart and 34 high, which leaves a gap of 2; the last row
      // sits at -684.
      panel.add_component<ui::RectTransform>()
          ->set_anchors({0, 1}, {1, 1})
          .set_pivot({0.5f, 1})
          .set_position({0, -36.f * row})
          .set_size({0, 34});
      // Rows 3, 7, 11, 15 and 19 are scaled, so five of the 20 panels take the scaled path.
      if (row % 4 == 3) panel.set_local_scale({0.9f, 0.9f, 1});
      for (int col = 0; col < 15; ++col) {
        eng::Object& o = w->create("cell", &panel);
        auto* rt = o.add_component<ui::RectTransform>();
        rt->set_anchors({col / 15.f, 0}, {(col + 1) / 15.f, 1}).set_size({-4, -4});
        // 300 cells over six kinds gives 50 of each: 50 labels and 250 images, 100 of which also
        // carry a button. Since 15 is not a multiple of 6, odd rows start at kind 3 and the kinds
        // don't line up in columns.
        int kind = (row * 15 + col) % 6;
        if (kind == 5) {
          auto* t = o.add_component<ui::Text>();
          t->text = "Score 1234";
          t->font_size = 18;
          t->alignment = ui::TextAnchor::MiddleCenter;
        } else {
          auto* img = o.add_component<ui::Image>();
          if (kind == 2) img->fill_method = eng::render::Fill::Radial360, img->fill_amount = 0.4f;
          if (kind == 3) o.set_local_euler_angles({0, 0, 15});
          if (kind == 1 || kind == 4) o.add_component<ui::Button>();  // 2 of every 6 cells
        }
        ++widgets;
      }
    }
    // One frame runs here so that first-frame work stays out of the timed loops.
    w->step(1.f / 60.f);
  }
};

void BM_Layout300(benchmark::State& state) {
  Hud hud;
  for (auto _ : state) hud.ui_sys->layout_now();
  state.counters["widgets"] = hud.widgets;
  // Counting widgets as items makes the reported rate one per widget; the 20 panels are not in the
  // count.
  state.SetItemsProcessed(state.iterations() * hud.widgets);
}
BENCHMARK(BM_Layout300);

// The same pass laid out right to left (every rectangle mirrored).
void BM_Layout300Mirrored(benchmark::State& state) {
  Hud hud;
  hud.ui_sys->set_layout_direction(ui::LayoutDirection::RightToLeft);
  for (auto _ : state) hud.ui_sys->layout_now();
  state.counters["widgets"] = hud.widgets;
  state.SetItemsProcessed(state.iterations() * hud.widgets);
}
BENCHMARK(BM_Layout300Mirrored);

void BM_HitTest300(benchmark::State& state) {
  Hud hud;
  hud.ui_sys->layout_now();
  std::vector<Vec2> points;
  eng::Random::seed(7);
  // The points are drawn before the loop to keep the random generator out of the timing, and the
  // fixed seed repeats them on every run. 1024 is a power of two, so `& 1023` below wraps the
  // index.
  for (int i = 0; i < 1024; ++i) points.emplace_back(eng::Random::range(0.f, 1920.f), eng::Random::range(0.f, 1080.f));
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    ui::Graphic* g = hud.ui_sys->raycast(points[i++ & 1023]);
    hits += g != nullptr;
    benchmark::DoNotOptimize(g);
  }
  state.counters["hit_share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_HitTest300);

void BM_DrawList300(benchmark::State& state) {
  Hud hud;
  eng::render::DrawList2D out;
  for (auto _ : state) {
    // Without the clear the list would grow with every iteration; this way the counter shows the
    // quads of one build.
    out.clear();
    hud.ui_sys->build_draw_list(out);
  }
  state.counters["quads"] = double(out.quads.size());
}
BENCHMARK(BM_DrawList300);

// A whole frame with two fingers dragging across the widgets: input, layout, routing, updates.
void BM_FrameWithTwoFingers300(benchmark::State& state) {
  Hud hud;
  int frame = 0;
  for (auto _ : state) {
    // The drags are queued again every 40 frames, counted from the script's current frame, so
    // input goes on however many iterations are run.
    if (frame % 40 == 0) {
      hud.script->at_frame(hud.script->frame()).drag({100, 1000}, {1800, 600}, 36, 0);
      hud.script->at_frame(hud.script->frame()).drag({1800, 1000}, {100, 700}, 36, 1);
    }
    ++frame;
    hud.w->step(1.f / 60.f);
  }
}
BENCHMARK(BM_FrameWithTwoFingers300);

}  // namespace
