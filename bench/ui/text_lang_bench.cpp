// What the language texts cost the interface: shaping a right-to-left label, laying out a label
// whose glyphs come from a fallback face (first time: fontconfig is asked; afterwards: cached),
// and a Latin label for comparison.
#include <benchmark/benchmark.h>

#include "engine/ui/ui.h"

namespace {

namespace ui = eng::ui;

const ui::Rect kBox{{0, 0}, {900, 80}};

void BM_ShapeRightToLeftLabel(benchmark::State& state) {
  const std::string s = "اسحب للتصويب، ارفع المنظار، اضغط على إطلاق";
  for (auto _ : state) benchmark::DoNotOptimize(ui::shape_right_to_left(s));
}
BENCHMARK(BM_ShapeRightToLeftLabel);

void layout_cached(benchmark::State& state, const std::string& s) {
  ui::FontLibrary fonts;
  ui::Font* f = fonts.get("DejaVu Sans");
  if (!f) {
    state.SkipWithError("no DejaVu Sans");
    return;
  }
  ui::layout_text(*f, s, 24, kBox, ui::TextAnchor::MiddleCenter, false);
  for (auto _ : state) benchmark::DoNotOptimize(ui::layout_text(*f, s, 24, kBox, ui::TextAnchor::MiddleCenter, false));
}

void BM_LayoutLatinLabel(benchmark::State& state) { layout_cached(state, "Drag to aim, raise the scope, hold FIRE"); }
BENCHMARK(BM_LayoutLatinLabel);

void BM_LayoutHanLabelFromFallbackFace(benchmark::State& state) { layout_cached(state, "拖动瞄准，升起瞄准镜，按住开火"); }
BENCHMARK(BM_LayoutHanLabelFromFallbackFace);

// A fresh library each time: fontconfig is asked for every new character, the face opened, the
// glyphs rendered.
void BM_FirstHanLabelWithFontLookup(benchmark::State& state) {
  for (auto _ : state) {
    ui::FontLibrary fonts;
    ui::Font* f = fonts.get("DejaVu Sans");
    if (!f) {
      state.SkipWithError("no DejaVu Sans");
      return;
    }
    benchmark::DoNotOptimize(ui::layout_text(*f, "拖动瞄准，升起瞄准镜，按住开火", 24, kBox, ui::TextAnchor::MiddleCenter, false));
  }
}
BENCHMARK(BM_FirstHanLabelWithFontLookup)->Unit(benchmark::kMillisecond);

}  // namespace
