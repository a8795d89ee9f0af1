#pragma once
// The desktop (and, later, phone) window: SDL2 with an OpenGL ES 3 context, or a desktop GL 3.3
// core context where the driver offers no GLES. Landscape, resizable on the desktop.
#include <string>

struct SDL_Window;
typedef void* SDL_GLContext;

namespace sniper_app {

class Window {
 public:
  // Opens the window; on failure ok() is false and error() says why.
  Window(const std::string& title, int width, int height);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool ok() const { return window_ != nullptr && context_ != nullptr; }
  const std::string& error() const { return error_; }
  bool is_gles() const { return gles_; }
  SDL_Window* sdl() const { return window_; }
  void drawable_size(int& w, int& h) const;
  void swap();

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool gles_ = false;
  std::string error_;
};

}  // namespace sniper_app
