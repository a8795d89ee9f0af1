#include "engine/ui/scroll_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace eng::ui {

ENGINE_REGISTER(ScrollList)

void ScrollList::describe(TypeBuilder<ScrollList>& t) {
  t.field("content", &ScrollList::content);
  t.field("horizontal", &ScrollList::horizontal);
  t.field("vertical", &ScrollList::vertical);
  t.field("inertia", &ScrollList::inertia);
  t.field("deceleration_rate", &ScrollList::deceleration_rate);
  t.field("clip_content", &ScrollList::clip_content);
  t.field("on_drag_begin", &ScrollList::on_drag_begin);
  t.op("stop", &ScrollList::stop);
}

Vec2 ScrollList::local_point(Vec2 pixel) const {
  auto* rt = object().get_component<RectTransform>();
  return rt ? rt->screen_to_local(pixel) : pixel;
}

Vec2 ScrollList::move_content(Vec2 delta) {
  RectTransform* c = content.get();
  auto* view_rt = object().get_component<RectTransform>();
  if (!c || !view_rt || !c->laid_out() || !view_rt->laid_out()) return Vec2(0.f);
  delta *= axes();
  // Both rectangles in the viewport's local space (the content is a direct child).
  Rect view = view_rt->rect();
  Vec2 s{c->object().local_scale().x, c->object().local_scale().y};
  Rect now{c->local_pivot_position() + c->rect().min * s, c->local_pivot_position() + c->rect().max * s};
  Vec2 applied = delta;
  for (int axis = 0; axis < 2; ++axis) {
    float lo, hi;  // allowed range of the move
    float cmin = now.min[axis], cmax = now.max[axis];
    if (cmax - cmin > view.max[axis] - view.min[axis]) {
      lo = view.max[axis] - cmax;  // the content's far end may come up to the viewport's
      hi = view.min[axis] - cmin;
    } else {
      lo = view.min[axis] - cmin;
      hi = view.max[axis] - cmax;
    }
    if (lo > hi) std::swap(lo, hi);
    applied[axis] = std::clamp(delta[axis], std::min(lo, 0.f), std::max(hi, 0.f));
  }
  c->anchored_position += c->as_drawn(applied);
  // Keep the cached placement in step so several moves in one frame add up.
  c->layout_.pivot_in_parent += applied;
  c->layout_.world.origin += c->layout_.parent_world.apply_vector(applied);
  return applied;
}

void ScrollList::on_begin_drag(const PointerEventData& e) {
  if (!content) return;
  dragging_ = true;
  drag_finger_ = e.finger;
  velocity_ = Vec2(0.f);
  // From where the finger went down, so the content stays under it over the drag threshold too.
  drag_start_pointer_ = local_point(e.press_position);
  drag_start_content_ = content->as_drawn(content->anchored_position);
  last_drag_time_ = Time::unscaled_time();
  on_drag_begin.invoke();
}

void ScrollList::on_drag(const PointerEventData& e) {
  if (!dragging_ || e.finger != drag_finger_ || !content) return;
  Vec2 p = local_point(e.position);
  Vec2 target = drag_start_content_ + (p - drag_start_pointer_) * axes();
  Vec2 moved = move_content(target - content->as_drawn(content->anchored_position));
  double now = Time::unscaled_time();
  float dt = static_cast<float>(now - last_drag_time_);
  if (dt > 1e-5f) velocity_ = glm::mix(velocity_, moved / dt, 0.5f);  // smoothed like a finger feels
  last_drag_time_ = now;
}

void ScrollList::on_end_drag(const PointerEventData& e) {
  if (e.finger != drag_finger_) return;
  dragging_ = false;
  drag_finger_ = -1;
  if (!inertia) velocity_ = Vec2(0.f);
}

void ScrollList::update() {
  if (dragging_ || !inertia || velocity_ == Vec2(0.f)) return;
  float dt = Time::unscaled_delta_time();
  if (dt <= 0) return;
  Vec2 want = velocity_ * dt;
  Vec2 moved = move_content(want);
  for (int axis = 0; axis < 2; ++axis)
    if (std::fabs(moved[axis] - want[axis]) > 1e-4f) velocity_[axis] = 0.f;  // hit an end
  velocity_ *= std::pow(std::clamp(deceleration_rate, 0.f, 1.f), dt);
  if (glm::length(velocity_) < 1.f) velocity_ = Vec2(0.f);
}

void ScrollList::on_disable() {
  dragging_ = false;
  drag_finger_ = -1;
  velocity_ = Vec2(0.f);
}

}  // namespace eng::ui
