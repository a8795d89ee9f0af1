/*
 * Maps a finger's place along a track to a value and writes that value into the anchors of the
 * fill and the handle. Presses and drags end in set_value, so they share clamping and notification
 * with calls from code. The press has to come first, as it fixes the grab_offset_ that later drags
 * subtract.
 */
#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng::ui {

ENGINE_REGISTER(Slider)

void Slider::describe(TypeBuilder<Slider>& t) {
  // Bound straight to value_, so this path has neither the clamp nor the notification of set();
  // awake() brings the look in line.
  t.field("value", &Slider::value_);
  t.field("min_value", &Slider::min_value);
  t.field("max_value", &Slider::max_value);
  t.field("interactable", &Slider::interactable);
  t.field("fill_rect", &Slider::fill_rect);
  t.field("handle_rect", &Slider::handle_rect);
  t.field("on_value_changed", &Slider::on_value_changed);
  t.op("set_value", &Slider::set_value);
  t.op("set_value_without_notify", &Slider::set_value_without_notify);
}

// A reversed range works too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
float Slider::normalized_value() const {
  if (max_value == min_value) return 0.f;
  return std::clamp((value_ - min_value) / (max_value - min_value), 0.f, 1.f);
}

void Slider::set_value(float v) { set(v, true); }
void Slider::set_value_without_notify(float v) { set(v, false); }

void Slider::set(float v, bool notify) {
  // std::clamp needs its bounds in order, and min_value may be the larger.
  float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  v = std::clamp(v, lo, hi);
  if (v == value_) return;
  value_ = v;
  update_look();
  if (!notify) return;
  if (notifying_) {
    changed_while_notifying_ = true;  // heard once the running notification is over
    return;
  }
  notifying_ = true;
  // A listener may destroy the slider, so this handle is tested after each invoke before a member
  // is touched.
  Ref<Component> self(this);
  for (int round = 0;; ++round) {
    changed_while_notifying_ = false;
    float sent = value_;
    on_value_changed.invoke(sent);
    // If a listener turns 0.8 into 0.5, the second round sends 0.5; setting 0.5 again returns
    // early and the loop ends.
    if (!self || !changed_while_notifying_ || value_ == sent) break;
    if (round + 1 >= kMaxRounds) {
      log::warn("slider '" + object().path() + "': its change handlers keep changing the value; stopped after " +
                std::to_string(kMaxRounds) + " rounds");
      break;
    }
  }
  if (self) notifying_ = false;
}

void Slider::update_look() {
  float t = normalized_value();
  if (RectTransform* f = fill_rect.get()) {
    f->anchor_min.x = 0.f;
    f->anchor_max.x = t;
  }
  if (RectTransform* h = handle_rect.get()) h->anchor_min.x = h->anchor_max.x = t;
}

// The handle's anchors are fractions of its parent's rectangle, so measuring the finger there
// keeps the two together.
RectTransform* Slider::track() const {
  if (RectTransform* h = handle_rect.get())
    if (Object* p = h->object().parent())
      if (auto* rt = p->get_component<RectTransform>()) return rt;
  return object().get_component<RectTransform>();
}

void Slider::follow_finger(const PointerEventData& e, bool pressing) {
  RectTransform* tr = track();
  if (!interactable || !tr || !tr->laid_out()) return;
  Rect r = tr->rect();
  float x = tr->screen_to_local(e.position).x;
  if (pressing) {
    grab_offset_ = 0.f;
    RectTransform* h = handle_rect.get();
    // With the handle's pivot at 40 and a press at 46 the offset is 6, so the value does not jump.
    if (h && h->laid_out() && h->contains_screen_point(e.position))
      grab_offset_ = x - tr->screen_to_local(h->screen_position()).x;
  }
  float w = r.size().x;
  if (w <= 0) return;
  // Mirrored (right to left), the fill grows from the right edge.
  float along = tr->mirrored() ? r.max.x - (x - grab_offset_) : x - grab_offset_ - r.min.x;
  // On a track from -100 to 100, x = 50 gives 0.75, or 0.25 when mirrored.
  float t = std::clamp(along / w, 0.f, 1.f);
  set_value(min_value + (max_value - min_value) * t);
}

void Slider::on_pointer_down(const PointerEventData& e) { follow_finger(e, true); }
void Slider::on_drag(const PointerEventData& e) { follow_finger(e, false); }

}  // namespace eng::ui
