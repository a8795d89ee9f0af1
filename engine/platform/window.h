#pragma once
// The desktop (and, later, phone) window: SDL2 with an OpenGL ES 3 context, or a desktop GL 3.3
// core context where the driver offers no GLES. Landscape, resizable on the desktop. Its events
// reach the world's input as touches, keys and screen sizes, exactly as on a phone.
//
//   eng::Window window("Sniper", 1280, 720);
//   if (!window.ok()) fall_back_to_headless(window.error());
//   while (!world.quit_requested()) { window.pump_events(world); world.step(dt); window.swap(); }
#include <functional>
#include <memory>
#include <string>

namespace eng {

class World;

class Window {
 public:
  // Opens the window; on failure ok() is false and error() says why.
  Window(const std::string& title, int width, int height);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool ok() const;
  const std::string& error() const;
  bool is_gles() const;
  void drawable_size(int& w, int& h) const;
  void swap();

  // Hands every pending window event to `world`'s input; closing the window asks the world to
  // quit. `on_resize` hears the new drawable size in pixels.
  void pump_events(World& world, const std::function<void(int w, int h)>& on_resize = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
