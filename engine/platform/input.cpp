/*
 * Turns queued pointer and key events into one consistent picture per frame. Sources and the app
 * loop only push(); on_input() then polls the sources, builds touches and keys from the queues,
 * and runs the after-input hooks. A finger or key that has already changed state this frame has
 * its further events put back in the queue for the next one. The query methods read the result of
 * the last build, so their answers stay the same until the next on_input().
 */
#include "engine/platform/input.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

const char* touch_phase_name(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Cancelled: return "Cancelled";
  }
  return "?";
}

Input& Input::of(World& w) { return w.system_or_default<Input>(); }

void Input::push(const PointerInput& e) { pointer_queue_.push_back(e); }
void Input::push(const KeyInput& e) { key_queue_.push_back(e); }

// Works out what will be down once the queue has been played, then appends the matching cancels
// and releases. They take effect through the normal build: a press still queued shows as Began in
// one frame and Cancelled in the next. A second call adds nothing, because it finds the first
// call's events in the queue.
void Input::cancel_all() {
  // Fingers still waiting in the queue count too: a press that has not been seen yet must not
  // survive a lost focus.
  std::vector<int> down;
  // Ended and cancelled fingers stay in fingers_ until the next build, so they have to be skipped
  // here.
  for (const Finger& f : fingers_)
    if (f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Cancelled)
      down.push_back(f.touch.finger_id);
  for (const PointerInput& e : pointer_queue_) {
    if (e.kind == PointerInput::Kind::Down && std::find(down.begin(), down.end(), e.finger) == down.end())
      down.push_back(e.finger);
    if (e.kind == PointerInput::Kind::Up || e.kind == PointerInput::Kind::Cancel)
      down.erase(std::remove(down.begin(), down.end(), e.finger), down.end());
  }
  for (int id : down) {
    Vec2 at{0.f};
    if (Finger* f = find_finger(id)) at = f->touch.position;
    // The last queued position wins, so the cancel itself does not make the finger jump.
    for (const PointerInput& e : pointer_queue_)
      if (e.finger == id && e.kind != PointerInput::Kind::Hover) at = e.position;
    push(PointerInput{PointerInput::Kind::Cancel, id, at});
  }
  std::vector<bool> held(static_cast<size_t>(Key::Count));
  for (size_t i = 0; i < held.size(); ++i) held[i] = keys_[i].held;
  for (const KeyInput& k : key_queue_) held[static_cast<size_t>(k.key)] = k.down;
  // Starts at 1 because build_keys() ignores key index 0.
  for (size_t i = 1; i < held.size(); ++i)
    if (held[i]) push(KeyInput{static_cast<Key>(i), false});
}

// Clamped to at least 1, so a minimised window cannot leave a zero size for callers to divide by.
void Input::set_screen_size(int width, int height) {
  screen_width_ = std::max(1, width);
  screen_height_ = std::max(1, height);
}

// Matches by address and destroys the source, since sources_ owns it; the reference is dead
// afterwards. A source that is not in the list changes nothing.
void Input::remove_source(const InputSource& s) {
  sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [&](const auto& p) { return p.get() == &s; }),
                 sources_.end());
}

// The pointer is good only until the next input step, which rebuilds touches_.
const Touch* Input::find_touch(int finger_id) const {
  for (const Touch& t : touches_)
    if (t.finger_id == finger_id) return &t;
  return nullptr;
}

Input::Finger* Input::find_finger(int id) {
  for (Finger& f : fingers_)
    if (f.touch.finger_id == id) return &f;
  return nullptr;
}

void Input::on_input(World& w) {
  ++frame_;
  // Polling comes first so that events a source pushes now count in this frame. The index loop
  // still works if poll() adds a source and the vector grows.
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->poll(*this, w.time());
  build_touches();
  build_keys();
  for (auto& fn : after_input_) fn(w);
}

// A Down, Move and Up of one finger arriving together take two frames: the first shows Began and
// puts Move and Up back; the second applies the move, then ends the touch, with the moved distance
// in delta_position.
void Input::build_touches() {
  using K = PointerInput::Kind;
  // Touches that ended last frame are gone; the rest start the frame at rest.
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                [](const Finger& f) {
                                  return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Cancelled;
                                }),
                 fingers_.end());
  for (Finger& f : fingers_) {
    f.touch.phase = TouchPhase::Stationary;
    f.touch.delta_position = Vec2(0.f);
    f.changed = false;
  }
  pointer_motion_ = Vec2(0.f);

  std::vector<int> waiting;  // fingers whose later events belong to the next frame
  std::deque<PointerInput> later;
  auto wait = [&](const PointerInput& e) {
    later.push_back(e);
    if (std::find(waiting.begin(), waiting.end(), e.finger) == waiting.end()) waiting.push_back(e.finger);
  };
  auto mouse_moved_to = [&](Vec2 p) {
    pointer_motion_ += p - mouse_position_;
    mouse_position_ = p;
  };

  for (const PointerInput& e : pointer_queue_) {
    if (e.kind == K::Hover) {
      mouse_moved_to(e.position);
      continue;
    }
    // Once one event of a finger is put back, its later ones must follow, or they would be applied
    // out of order.
    if (std::find(waiting.begin(), waiting.end(), e.finger) != waiting.end()) {
      later.push_back(e);
      continue;
    }
    Finger* f = find_finger(e.finger);
    if (e.kind == K::Down) {
      if (f) {
        if (f->changed) {
          wait(e);
          continue;
        }
        // A second press of a finger that is down: the source lost an release. Treat it as a move.
      } else {
        Finger nf;
        nf.touch.finger_id = e.finger;
        nf.touch.phase = TouchPhase::Began;
        nf.touch.position = nf.touch.start_position = e.position;
        nf.changed = true;
        fingers_.push_back(nf);
        // Finger 0 doubles as the mouse, so its events also drive mouse_position() and the mouse
        // axes.
        if (e.finger == 0) mouse_moved_to(e.position);
        waiting.push_back(e.finger);
        continue;
      }
    }
    if (!f) continue;  // moves and releases of a finger that never went down
    if (f->changed) {
      wait(e);
      continue;
    }
    Vec2 d = e.position - f->touch.position;
    // Adds up over all moves of the frame, so 3 pixels right and 3 back leave a zero delta and the
    // phase Stationary.
    f->touch.delta_position += d;
    f->touch.position = e.position;
    if (e.finger == 0) mouse_moved_to(e.position);
    if (e.kind == K::Up || e.kind == K::Cancel) {
      f->touch.phase = e.kind == K::Up ? TouchPhase::Ended : TouchPhase::Cancelled;
      f->changed = true;
      waiting.push_back(e.finger);
    } else if (f->touch.delta_position != Vec2(0.f)) {
      f->touch.phase = TouchPhase::Moved;
    } else {
      f->touch.phase = TouchPhase::Stationary;
    }
  }
  // The events put back become the queue for the next frame, still in their order of arrival.
  pointer_queue_.swap(later);

  touches_.clear();
  for (const Finger& f : fingers_) touches_.push_back(f.touch);
}

void Input::build_keys() {
  // down and up last one frame; held carries over.
  for (KeyState& k : keys_) k.down = k.up = false;
  std::vector<bool> changed(static_cast<size_t>(Key::Count), false);
  std::deque<KeyInput> later;
  for (const KeyInput& e : key_queue_) {
    size_t i = static_cast<size_t>(e.key);
    if (i == 0 || i >= changed.size()) continue;
    // Press, release and press of one key in a single frame spread over three frames: down, up,
    // down.
    if (changed[i]) {
      later.push_back(e);
      continue;
    }
    KeyState& k = keys_[i];
    // A repeat does not use up the key's one change, so a real release behind it still counts this
    // frame.
    if (k.held == e.down) continue;  // repeats and stray releases
    k.held = e.down;
    (e.down ? k.down : k.up) = true;
    changed[i] = true;
  }
  key_queue_.swap(later);
}

// The check against Key::Count keeps an out-of-range key from reading past keys_.
bool Input::get_key(Key k) const { return k < Key::Count && keys_[static_cast<size_t>(k)].held; }
bool Input::get_key_down(Key k) const { return k < Key::Count && keys_[static_cast<size_t>(k)].down; }
bool Input::get_key_up(Key k) const { return k < Key::Count && keys_[static_cast<size_t>(k)].up; }

// Returns null for an unknown name. reported_ is shared with get_axis(), so a name unknown to both
// is logged once in total.
const std::vector<Key>* Input::button_keys(std::string_view name) const {
  auto it = buttons_.find(std::string(name));
  if (it != buttons_.end()) return &it->second;
  std::string n(name);
  if (std::find(reported_.begin(), reported_.end(), n) == reported_.end()) {
    reported_.push_back(n);
    log::warn("input: no button named '" + n + "'");
  }
  return nullptr;
}

bool Input::get_button(std::string_view name) const {
  if (auto* keys = button_keys(name))
    for (Key k : *keys)
      if (get_key(k)) return true;
  return false;
}

bool Input::get_button_down(std::string_view name) const {
  if (auto* keys = button_keys(name))
    for (Key k : *keys)
      if (get_key_down(k)) return true;
  return false;
}

// Works per key: letting go of one bound key gives true even while another still holds the button.
bool Input::get_button_up(std::string_view name) const {
  if (auto* keys = button_keys(name))
    for (Key k : *keys)
      if (get_key_up(k)) return true;
  return false;
}

// Replaces the whole list, or adds a new name. An empty list makes a button that is known but does
// not read as pressed.
void Input::set_button_keys(const std::string& name, std::vector<Key> keys) { buttons_[name] = std::move(keys); }

// At the default scale of 0.1, 30 pixels of movement read as 3. The value is a distance for this
// frame, not a speed.
float Input::get_axis(std::string_view name) const {
  if (name == "Mouse X") return pointer_motion_.x * mouse_axis_scale;
  if (name == "Mouse Y") return pointer_motion_.y * mouse_axis_scale;
  std::string n(name);
  if (std::find(reported_.begin(), reported_.end(), n) == reported_.end()) {
    reported_.push_back(n);
    log::warn("input: no axis named '" + n + "'");
  }
  return 0.f;
}

}  // namespace eng
