/*
 * Turns SDL mouse, touch, keyboard and window events into calls on the engine's Input. handle is
 * the entry point: it converts positions to drawable pixels with y growing upwards, gives the left
 * mouse button and the fingers ids from one shared pool, and pushes pointer or key events. A press
 * claims an id, moves reuse it and the release frees it, so mouse_finger_ and fingers_ must match
 * the presses Input has been told of. Window resizes refresh the sizes the conversions rely on,
 * and losing focus drops every press at once.
 */
#include "engine/platform/internal/sdl_input.h"

#include <algorithm>

namespace eng {

SdlInput::SdlInput(Input& input, SDL_Window* window) : input_(input), window_(window) {
  window_w_ = pixels_w_ = input.screen_width();
  window_h_ = pixels_h_ = input.screen_height();
  refresh_size_from_window();
}

void SdlInput::set_window_size(int window_w, int window_h, int pixels_w, int pixels_h) {
  // mouse_to_pixels divides by the window size, so a size of 0 is raised to 1 here.
  window_w_ = std::max(1, window_w);
  window_h_ = std::max(1, window_h);
  pixels_w_ = std::max(1, pixels_w);
  pixels_h_ = std::max(1, pixels_h);
  input_.set_screen_size(pixels_w_, pixels_h_);
}

void SdlInput::refresh_size_from_window() {
  if (!window_) return;
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  if (pw <= 0 || ph <= 0) {
    pw = ww;
    ph = wh;
  }
  set_window_size(ww, wh, pw, ph);
}

// Scales window units to drawable pixels and flips y. With an 800x600 window and a 1600x1200
// drawable, the mouse at (100, 0) becomes (200, 1198), and y = 599, the last row, becomes 0.
Vec2 SdlInput::mouse_to_pixels(int x, int y) const {
  float sx = static_cast<float>(pixels_w_) / static_cast<float>(window_w_);
  float sy = static_cast<float>(pixels_h_) / static_cast<float>(window_h_);
  return Vec2(static_cast<float>(x) * sx, static_cast<float>(window_h_ - 1 - y) * sy);
}

// SDL gives touches as fractions of the window, so only the drawable size matters: at 1600x1200,
// (0.25, 0) becomes (400, 1200).
Vec2 SdlInput::finger_to_pixels(float u, float v) const {
  return Vec2(u * static_cast<float>(pixels_w_), (1.f - v) * static_cast<float>(pixels_h_));
}

// The mouse counts as a finger here, so the two can't share an id. With the mouse on 0 and a
// finger on 2, the next press gets 1.
int SdlInput::lowest_free_id() const {
  for (int id = 0;; ++id) {
    bool used = id == mouse_finger_;
    for (const auto& f : fingers_) used |= f.second == id;
    if (!used) return id;
  }
}

int SdlInput::finger_id(SDL_FingerID f, bool create) {
  for (const auto& p : fingers_)
    if (p.first == f) return p.second;
  if (!create) return -1;
  int id = lowest_free_id();
  fingers_.emplace_back(f, id);
  return id;
}

void SdlInput::release_finger(SDL_FingerID f) {
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [&](const auto& p) { return p.first == f; }),
                 fingers_.end());
}

std::optional<Key> SdlInput::key_of(SDL_Keycode c) {
  // Letters and digits are mapped by offset, so Key must keep A onwards and Alpha0 onwards
  // consecutive: SDLK_c gives Key::A + 2.
  if (c >= SDLK_a && c <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (c - SDLK_a));
  if (c >= SDLK_0 && c <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (c - SDLK_0));
  switch (c) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;  // the phone's back button
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return std::nullopt;
  }
}

bool SdlInput::handle(const SDL_Event& e) {
  using K = PointerInput::Kind;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // a copy of a real touch
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      Vec2 p = mouse_to_pixels(e.button.x, e.button.y);
      if (e.button.button == SDL_BUTTON_LEFT) {
        // The pointer event is sent only when the pressed state changes. A release that arrives
        // after focus loss has no id left, so it sends no Up, just the MouseLeft key event below.
        if (down && mouse_finger_ < 0) {
          mouse_finger_ = lowest_free_id();
          input_.push(PointerInput{K::Down, mouse_finger_, p});
        } else if (!down && mouse_finger_ >= 0) {
          input_.push(PointerInput{K::Up, mouse_finger_, p});
          mouse_finger_ = -1;
        }
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        input_.push(KeyInput{Key::MouseRight, down});
      } else if (e.button.button == SDL_BUTTON_MIDDLE) {
        input_.push(KeyInput{Key::MouseMiddle, down});
      }
      if (e.button.button == SDL_BUTTON_LEFT) input_.push(KeyInput{Key::MouseLeft, down});
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      Vec2 p = mouse_to_pixels(e.motion.x, e.motion.y);
      if (mouse_finger_ >= 0) input_.push(PointerInput{K::Move, mouse_finger_, p});
      else input_.push(PointerInput{K::Hover, 0, p});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // a copy of the mouse
      Vec2 p = finger_to_pixels(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERDOWN) {
        if (finger_id(e.tfinger.fingerId, false) >= 0) return true;
        input_.push(PointerInput{K::Down, finger_id(e.tfinger.fingerId, true), p});
      } else {
        int id = finger_id(e.tfinger.fingerId, false);
        // A finger forgotten by cancel_all's callers below may still move or lift; without an id
        // those events are swallowed.
        if (id < 0) return true;
        input_.push(PointerInput{e.type == SDL_FINGERUP ? K::Up : K::Move, id, p});
        if (e.type == SDL_FINGERUP) release_finger(e.tfinger.fingerId);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return true;
      if (auto k = key_of(e.key.keysym.sym)) input_.push(KeyInput{*k, e.type == SDL_KEYDOWN});
      return true;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        // The event carries the window size alone, so the drawable size is read again; without a
        // window one size serves for both.
        if (window_) refresh_size_from_window();
        else set_window_size(e.window.data1, e.window.data2, e.window.data1, e.window.data2);
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The matching releases may never arrive while unfocused. Ids are cleared together with
        // Input's presses, or they would stay taken.
        input_.cancel_all();
        mouse_finger_ = -1;
        fingers_.clear();
        return true;
      }
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
      input_.cancel_all();
      mouse_finger_ = -1;
      fingers_.clear();
      return false;  // the app loop also wants to know
    default:
      return false;
  }
}

}  // namespace eng
