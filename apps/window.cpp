/*
 * Opens an SDL window with a GL context and releases both on destruction. The constructor stops at
 * the first failure and leaves its reason in error_, with the missing handle still null.
 */
#include "apps/window.h"

#include <SDL2/SDL.h>

namespace sniper_app {
namespace {

SDL_GLContext try_context(SDL_Window* w, int profile, int major, int minor) {
  // SDL reads these attributes when the context is created, so they must be set before the call.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  return SDL_GL_CreateContext(w);
}

}  // namespace

Window::Window(const std::string& title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("SDL video: ") + SDL_GetError();
    return;
  }
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // Depth and double buffering shape the window's pixel format, so they come before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error_ = std::string("SDL window: ") + SDL_GetError();
    return;
  }
  // Phones give GLES 3; desktops usually give both, and the shaders run on either.
  context_ = try_context(window_, SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
  gles_ = context_ != nullptr;
  if (!context_) context_ = try_context(window_, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
  if (!context_) {
    error_ = std::string("no GLES 3 or GL 3.3 context: ") + SDL_GetError();
    return;
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(1);
}

Window::~Window() {
  // The context goes before the window it was made for.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// In pixels, which can outnumber the window's own units on high-DPI screens.
void Window::drawable_size(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

void Window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace sniper_app
