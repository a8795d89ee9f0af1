/*
 * Tracks which fingers hold the button and which are over it, and derives its tint and its events
 * from those two lists. Pointer handlers update the lists first, then the look, and call listeners
 * last, so a listener on on_press already sees is_held() as true. The tint is rewritten on each
 * late update, so a tint set elsewhere does not last.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/object.h"

namespace eng::ui {

ENGINE_REGISTER(Button)

void Button::describe(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable);
  t.field("target_graphic", &Button::target_graphic);
  t.field("normal_color", &Button::normal_color);
  t.field("pressed_color", &Button::pressed_color);
  t.field("disabled_color", &Button::disabled_color);
  t.field("on_click", &Button::on_click);
  t.field("on_press", &Button::on_press);
  t.field("on_release", &Button::on_release);
  t.op("click", &Button::click);
}

namespace {
void add_once(std::vector<int>& v, int f) {
  if (std::find(v.begin(), v.end(), f) == v.end()) v.push_back(f);
}
bool drop(std::vector<int>& v, int f) {
  auto it = std::find(v.begin(), v.end(), f);
  if (it == v.end()) return false;
  v.erase(it);
  return true;
}
}  // namespace

Graphic* Button::graphic() const {
  if (Graphic* g = target_graphic.get()) return g;
  return object().get_component<Graphic>();
}

void Button::awake() { refresh_look(); }

// One finger must be in both lists: if finger 1 holds but has slid off while finger 2 hovers, the
// button looks normal.
bool Button::shows_pressed() const {
  for (int f : holding_)
    if (std::find(inside_.begin(), inside_.end(), f) != inside_.end()) return true;
  return false;
}

void Button::refresh_look() {
  if (Graphic* g = graphic()) g->tint = !interactable ? disabled_color : shows_pressed() ? pressed_color : normal_color;
}

void Button::click() {
  // Calls from code can reach a disabled button, hence the extra check.
  if (interactable && is_active_and_enabled()) on_click.invoke();
}

void Button::on_pointer_down(const PointerEventData& e) {
  if (!interactable) return;
  add_once(holding_, e.finger);
  // The press itself proves the finger is over the button, even if no enter event came first.
  add_once(inside_, e.finger);
  refresh_look();
  on_press.invoke();
}

void Button::on_pointer_up(const PointerEventData& e) {
  // Only a finger whose press was accepted gets a release. If the button stops being interactable
  // during a hold, on_release still fires.
  if (!drop(holding_, e.finger)) return;
  refresh_look();
  on_release.invoke();
}

void Button::on_pointer_click(const PointerEventData&) {
  if (interactable) on_click.invoke();
}

void Button::on_pointer_enter(const PointerEventData& e) {
  add_once(inside_, e.finger);
  refresh_look();
}

void Button::on_pointer_exit(const PointerEventData& e) {
  drop(inside_, e.finger);
  refresh_look();
}

void Button::on_disable() {
  // Forgetting the fingers here keeps the button from coming back held when it is enabled again.
  holding_.clear();
  inside_.clear();
  refresh_look();
}

}  // namespace eng::ui
