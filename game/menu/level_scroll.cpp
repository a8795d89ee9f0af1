#include "game/menu/level_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "game/menu/level_selection.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(LevelSelectionScroll)

void LevelSelectionScroll::describe(eng::TypeBuilder<LevelSelectionScroll>& t) {
  t.field("Scroll_Type", &LevelSelectionScroll::Scroll_Type);
  t.field("frames", &LevelSelectionScroll::frames);
  t.field("Com1", &LevelSelectionScroll::Com1);
  t.field("panel", &LevelSelectionScroll::panel);
  t.op("StartDrag", &LevelSelectionScroll::StartDrag);
}

namespace {
eng::ui::RectTransform* rect_of(const eng::Ref<eng::Object>& o) {
  return o ? o->get_component<eng::ui::RectTransform>() : nullptr;
}
}  // namespace

void LevelSelectionScroll::on_enable() { start_routine(begin()); }

eng::Routine LevelSelectionScroll::begin() {
  co_await eng::NextFrame{};  // the layout has placed the buttons
  auto* list = rect_of(panel);
  auto* mark = rect_of(Com1);
  auto* locks = object().get_component<level_selection_locking>();
  if (!list || !mark || !locks || frames <= 0) co_return;
  time_Fac = 1.f / frames;
  original_ = list->anchored_position;
  have_original_ = true;
  UnLocked_Level = eng::prefs().get_int(keys::levels_unlocked);
  if (UnLocked_Level > level_selection_locking::kButtons) UnLocked_Level = 1;
  // The key absent (0) reads as the first level rather than element 0, which is no button.
  if (UnLocked_Level < 1) UnLocked_Level = 1;
  if (static_cast<size_t>(UnLocked_Level) >= locks->unlocked_levels.size()) co_return;
  auto* newest = rect_of(locks->unlocked_levels[UnLocked_Level]);
  if (!newest || !newest->laid_out() || !mark->laid_out()) co_return;
  eng::Vec2 a = mark->screen_position(), b = newest->screen_position();
  // Pixels on screen to canvas units of the list's parent.
  float per_unit = 1.f;
  if (eng::Object* parent = panel->parent())
    if (auto* pr = parent->get_component<eng::ui::RectTransform>(); pr && pr->rect().size().x > 0)
      per_unit = pr->screen_rect().size().x / pr->rect().size().x;
  bool horizontal = Scroll_Type == scroll_type::HORIZONTAL;
  distance = std::fabs(horizontal ? a.x - b.x : a.y - b.y) / per_unit;
  initial_ = list->anchored_position;
  dest_ = initial_;
  if (horizontal) dest_.x -= distance;
  else dest_.y += distance;
  start_ = true;
}

void LevelSelectionScroll::update() {
  if (!start_) return;
  auto* list = rect_of(panel);
  // A step of 1/frames added up in floats may land a hair past 1 on the last step: allow for it,
  // and end exactly at the destination.
  if (!list || time_Fac > 1.f + 1e-4f) {
    start_ = false;
    return;
  }
  list->anchored_position = initial_ + (dest_ - initial_) * std::min(time_Fac, 1.f);
  time_Fac += 1.f / frames;
}

void LevelSelectionScroll::on_disable() {
  start_ = false;
  if (auto* list = rect_of(panel); list && have_original_) list->anchored_position = original_;
}

}  // namespace game
