#pragma once
// Turns SDL's window events into the engine's input events. The app loop owns one and hands it
// every event it polls:
//
//   eng::SdlInput sdl(eng::Input::of(world), window);
//   while (SDL_PollEvent(&e)) if (!sdl.handle(e)) app_handles(e);
//
// The left mouse button drives a finger (id 0 when no real finger is down) so the desktop build
// plays like a phone; the right button is the key MouseRight (the "Aim" button). Fingers get the
// lowest free id, as phones number them. SDL's synthetic copies (mouse events made from touches
// and touches made from the mouse) are dropped so nothing arrives twice.
//
// Coordinates: SDL's mouse pixels are top-left based; the engine's are bottom-left, so a mouse
// pixel (x, y) becomes (x, h - 1 - y) in drawable pixels, and a finger at normalised (u, v)
// becomes (u * w, (1 - v) * h).
#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/platform/input.h"

namespace eng {

class SdlInput {
 public:
  explicit SdlInput(Input& input, SDL_Window* window = nullptr);
  // True when the event was an input or window-size event and has been taken.
  bool handle(const SDL_Event& e);
  // Window size in SDL's units and in drawable pixels (they differ on high-density screens).
  void set_window_size(int window_w, int window_h, int pixels_w, int pixels_h);

  static std::optional<Key> key_of(SDL_Keycode code);

 private:
  Vec2 mouse_to_pixels(int x, int y) const;
  Vec2 finger_to_pixels(float u, float v) const;
  int lowest_free_id() const;
  int finger_id(SDL_FingerID f, bool create);
  void release_finger(SDL_FingerID f);
  void refresh_size_from_window();

  Input& input_;
  SDL_Window* window_;
  int window_w_, window_h_, pixels_w_, pixels_h_;
  int mouse_finger_ = -1;
  std::vector<std::pair<SDL_FingerID, int>> fingers_;
};

}  // namespace eng
