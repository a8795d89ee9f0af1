// Touch routing: the frame's touches, in the order their fingers went down, become pointer events
// on widgets. Per finger:
//   Began      raycast; enter, pointer-down (to the nearest down handler, or click handler, from
//              the hit upwards), initialize-drag (nearest drag handler); the hit image's own
//              on_pointer_down.
//   Moved      enter/exit as the finger crosses objects; the pressed image's on_drag; the drag
//              begins past the threshold (begin-drag, then pointer-up to the pressed object when
//              another object took the drag, which also rules out the click), then drag.
//   Ended      the pressed image's on_pointer_up; pointer-up to the pressed object; click when the
//              finger is over that same object; end-drag; exit.
//   Cancelled  as Ended, without the click.
#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/debug_overlay.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_system.h"

namespace eng::ui {
namespace {

template <class H>
bool has_handler(Object& o) {
  for (Component* c : o.get_components<Component>())
    if (dynamic_cast<H*>(c) && c->is_active_and_enabled()) return true;
  return false;
}

// The object itself, or its nearest ancestor, with an enabled handler of kind H.
template <class H>
Object* handler_object(Object* from) {
  for (Object* o = from; o; o = o->parent())
    if (has_handler<H>(*o)) return o;
  return nullptr;
}

// Calls every enabled handler of kind H on the object. Handlers may change anything, so each one
// is checked again just before its turn.
template <class H, class F>
bool send(Object* o, F&& f) {
  if (!o || !o->active_in_hierarchy()) return false;
  std::vector<std::pair<Ref<Component>, H*>> targets;
  for (Component* c : o->get_components<Component>())
    if (H* h = dynamic_cast<H*>(c)) targets.emplace_back(Ref<Component>(c), h);
  bool any = false;
  for (auto& [ref, h] : targets) {
    if (!ref || !ref->is_active_and_enabled()) continue;
    f(*h);
    any = true;
  }
  return any;
}

Object* object_of(Graphic* g) { return g ? &g->object() : nullptr; }

}  // namespace

UiSystem::Finger* UiSystem::find_finger(int id) {
  for (Finger& f : fingers_)
    if (f.id == id && !f.released) return &f;
  return nullptr;
}

bool UiSystem::finger_on_ui(int finger) const {
  for (const Finger& f : fingers_)
    if (f.id == finger) return f.on_ui;
  return false;
}

Object* UiSystem::pressed_object(int finger) const {
  for (const Finger& f : fingers_)
    if (f.id == finger && !f.released) return f.press.get();
  return nullptr;
}

PointerEventData UiSystem::event_for(const Finger& f, Vec2 position, Vec2 delta, Object* current) const {
  PointerEventData e;
  e.finger = f.id;
  e.position = position;
  e.delta = delta;
  e.press_position = f.press_position;
  e.hit = f.hit;
  e.current = Ref<Object>(current);
  e.dragging = f.dragging;
  return e;
}

void UiSystem::route(World&) {
  std::erase_if(fingers_, [](const Finger& f) { return f.released; });
  // Game code may have moved things since the last pass; this pass also gives components fresh
  // rectangles to read in this frame's updates.
  layout_now();
  const std::vector<Touch>& touches = input_->touches();
  for (const Touch& t : touches) {
    switch (t.phase) {
      case TouchPhase::Began: press(t); break;
      case TouchPhase::Moved: move(t); break;
      case TouchPhase::Ended: release(t, false); break;
      case TouchPhase::Cancelled: release(t, true); break;
      case TouchPhase::Stationary: break;
    }
  }
  // A finger the input no longer knows (its system was reset) lets go of what it held.
  for (Finger& f : fingers_) {
    if (f.released) continue;
    if (!input_->find_touch(f.id)) {
      Touch gone;
      gone.finger_id = f.id;
      gone.position = f.last_position;
      release(gone, true);
    }
  }
}

void UiSystem::press(const Touch& t) {
  if (Finger* old = find_finger(t.finger_id)) {
    Touch gone;
    gone.finger_id = old->id;
    gone.position = old->last_position;
    release(gone, true);
  }
  Finger f;
  f.id = t.finger_id;
  f.press_position = f.last_position = t.position;

  Vec2 screen = screen_size();
  for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it)
    if (DebugOverlay* ov = it->get(); ov && ov->visible() && DebugOverlay::clear_button_rect(screen).contains(t.position)) {
      f.overlay = ov;
      f.on_ui = true;
      fingers_.push_back(f);
      return;
    }

  Graphic* g = raycast(t.position);
  Object* hit = object_of(g);
  f.hit = hit;
  f.on_ui = hit != nullptr;
  if (!hit) {
    fingers_.push_back(f);
    return;
  }
  Ref<Graphic> graphic(g);
  PointerEventData e = event_for(f, t.position, Vec2(0.f), hit);

  Object* enter = handler_object<PointerEnterHandler>(hit);
  f.hover = enter;
  if (send<PointerEnterHandler>(enter, [&](PointerEnterHandler& h) { h.on_pointer_enter(e); })) layout_dirty_ = true;

  Object* pressed = handler_object<PointerDownHandler>(hit);
  if (!pressed) pressed = handler_object<PointerClickHandler>(hit);
  f.press = pressed;
  if (send<PointerDownHandler>(pressed, [&](PointerDownHandler& h) { h.on_pointer_down(e); })) layout_dirty_ = true;

  Object* drag = handler_object<DragHandler>(hit);
  f.drag = drag;
  if (send<DragHandler>(drag, [&](DragHandler& h) { h.on_initialize_drag(e); })) layout_dirty_ = true;

  if (auto* img = dynamic_cast<Image*>(graphic.get())) {
    f.image = img;
    img->on_pointer_down.invoke(e);
    layout_dirty_ = true;
  }
  fingers_.push_back(f);
}

void UiSystem::move(const Touch& t) {
  Finger* fp = find_finger(t.finger_id);
  if (!fp) return;
  int id = fp->id;
  Vec2 delta = t.position - fp->last_position;
  fp->last_position = t.position;
  if (fp->overlay) return;

  Object* current = object_of(raycast(t.position));
  PointerEventData e = event_for(*fp, t.position, delta, current);

  // Handlers may press other fingers' widgets or create objects: look the finger up again after
  // each step rather than holding on to it.
  Object* enter = current ? handler_object<PointerEnterHandler>(current) : nullptr;
  if (enter != fp->hover.get()) {
    Object* old = fp->hover.get();
    fp->hover = enter;
    send<PointerExitHandler>(old, [&](PointerExitHandler& h) { h.on_pointer_exit(e); });
    send<PointerEnterHandler>(enter, [&](PointerEnterHandler& h) { h.on_pointer_enter(e); });
    layout_dirty_ = true;
  }
  if (Finger* f = find_finger(id); f && f->image) {
    Ref<Image> img = f->image;
    img->on_drag.invoke(e);
    layout_dirty_ = true;
  }

  Finger* f = find_finger(id);
  if (!f || !f->drag) return;
  Object* drag = f->drag.get();
  if (!f->dragging) {
    bool threshold = false;
    send<DragHandler>(drag, [&](DragHandler& h) { threshold |= h.uses_drag_threshold(); });
    Vec2 d = t.position - f->press_position;
    if (threshold && glm::dot(d, d) < drag_threshold * drag_threshold) return;
    f->dragging = true;
    e.dragging = true;
    Ref<Object> pressed = f->press;
    send<DragHandler>(drag, [&](DragHandler& h) { h.on_begin_drag(e); });
    layout_dirty_ = true;
    if (pressed.get() != drag) {
      // Another object took the finger: the press is over and will not click.
      if (Finger* g = find_finger(id)) {
        g->press.reset();
        g->eligible_for_click = false;
      }
      send<PointerUpHandler>(pressed.get(), [&](PointerUpHandler& h) { h.on_pointer_up(e); });
    }
  }
  e.dragging = true;
  send<DragHandler>(drag, [&](DragHandler& h) { h.on_drag(e); });
  layout_dirty_ = true;
}

void UiSystem::release(const Touch& t, bool cancelled) {
  Finger* fp = find_finger(t.finger_id);
  if (!fp) return;
  Vec2 delta = t.position - fp->last_position;
  fp->last_position = t.position;
  fp->released = true;
  Finger f = *fp;  // handlers may add fingers; work on a copy

  if (f.overlay) {
    DebugOverlay* ov = f.overlay.get();
    if (!cancelled && ov && ov->visible() && DebugOverlay::clear_button_rect(screen_size()).contains(t.position))
      ov->clear();
    return;
  }
  if (!f.hit) return;

  Object* current = object_of(raycast(t.position));
  PointerEventData e = event_for(f, t.position, delta, current);
  if (Image* img = f.image.get()) {
    img->on_pointer_up.invoke(e);
    layout_dirty_ = true;
  }
  Object* pressed = f.press.get();
  send<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.on_pointer_up(e); });
  if (!cancelled && f.eligible_for_click && pressed) {
    if (f.press && f.press.get() == (current ? handler_object<PointerClickHandler>(current) : nullptr))
      send<PointerClickHandler>(f.press.get(), [&](PointerClickHandler& h) { h.on_pointer_click(e); });
  }
  if (f.dragging) send<DragHandler>(f.drag.get(), [&](DragHandler& h) { h.on_end_drag(e); });
  send<PointerExitHandler>(f.hover.get(), [&](PointerExitHandler& h) { h.on_pointer_exit(e); });
  layout_dirty_ = true;
}

}  // namespace eng::ui
