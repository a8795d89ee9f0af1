/*
 * Opens an SDL window with an OpenGL context and feeds its events to a world. The constructor
 * stops at the first step that fails and leaves a message; whatever was opened by then stays in
 * Impl, where ok() and the destructor look for it. Each frame, pump_events drains SDL's queue into
 * an SdlInput tied to one world, and swap shows the picture.
 */
#include "engine/platform/window.h"

#include <SDL2/SDL.h>

#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/platform/internal/sdl_input.h"

namespace eng {
namespace {

// SDL keeps these attributes globally and reads them when a context is created, so each attempt
// sets all three again. Null means failure, which lets the caller try another profile.
SDL_GLContext try_context(SDL_Window* w, int profile, int major, int minor) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  return SDL_GL_CreateContext(w);
}

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool gles = false;
  bool video_up = false;
  std::string error;
  std::unique_ptr<SdlInput> input;  // made on the first pump, for that world's input
  World* input_world = nullptr;
};

Window::Window(const std::string& title, int width, int height) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    m.error = std::string("SDL video: ") + SDL_GetError();
    return;
  }
  m.video_up = true;
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // Depth size and double buffering must be set before SDL_CreateWindow, since they influence the
  // pixel format the window gets.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  m.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m.window) {
    m.error = std::string("SDL window: ") + SDL_GetError();
    return;
  }
  // Phones give GLES 3; desktops usually give both, and the shaders run on either.
  m.context = try_context(m.window, SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
  m.gles = m.context != nullptr;
  if (!m.context) m.context = try_context(m.window, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
  if (!m.context) {
    m.error = std::string("no GLES 3 or GL 3.3 context: ") + SDL_GetError();
    return;
  }
  SDL_GL_MakeCurrent(m.window, m.context);
  SDL_GL_SetSwapInterval(1);
}

Window::~Window() {
  Impl& m = *impl_;
  // Teardown runs opposite to construction: input, context, window, then the subsystems. The
  // checks cover a constructor that returned early.
  m.input.reset();
  if (m.context) SDL_GL_DeleteContext(m.context);
  if (m.window) SDL_DestroyWindow(m.window);
  if (m.video_up) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::ok() const { return impl_->window != nullptr && impl_->context != nullptr; }
const std::string& Window::error() const { return impl_->error; }
bool Window::is_gles() const { return impl_->gles; }

void Window::drawable_size(int& w, int& h) const { SDL_GL_GetDrawableSize(impl_->window, &w, &h); }

void Window::swap() { SDL_GL_SwapWindow(impl_->window); }

void Window::pump_events(World& world, const std::function<void(int, int)>& on_resize) {
  Impl& m = *impl_;
  // A different world gets a fresh SdlInput, because the old one is bound to the previous world's
  // Input.
  if (!m.input || m.input_world != &world) {
    m.input = std::make_unique<SdlInput>(Input::of(world), m.window);
    m.input_world = &world;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) world.quit();
    if (m.input->handle(e) && e.type == SDL_WINDOWEVENT && on_resize) {
      // The size is asked for in drawable pixels, which on a high-DPI screen can exceed the window
      // size carried by the event.
      int w = 0, h = 0;
      drawable_size(w, h);
      on_resize(w, h);
    }
  }
}

}  // namespace eng
