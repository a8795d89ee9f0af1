/*
 * Connects the engine's systems to a window, to null backends or, for one frame, to an offscreen
 * context. The constructor installs the systems and settles which kind of run this is. After that
 * a headless run goes through before_frame(), the world's step and after_frame(), while a window
 * run repeats window_frame(). Failures that do not stop the run are logged and kept in rc, which
 * finish() returns as the exit code.
 */
#include "apps/engine_setup.h"

#include <chrono>
#include <cstdlib>

#include "engine/anim/anim_system.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/core.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/input.h"
#include "engine/platform/sdl_clipboard_share.h"
#include "engine/platform/window.h"
#include "engine/platform/web_system.h"
#include "engine/render/gles_backend.h"
#include "engine/render/image_io.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace sniper_app {

// Outside the browser, a variable that is set but empty counts as no display.
bool display_available() {
#if defined(__EMSCRIPTEN__)
  return true;  // the page's canvas
#endif
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}

namespace {
constexpr int kScreenshotWidth = 1280;
constexpr int kScreenshotHeight = 720;
}  // namespace

struct EngineSetup::Impl {
  Impl(eng::World& w, bool h, const Options& o) : world(w), headless(h), opt(o) {}
  eng::World& world;
  bool headless;
  Options opt;
  int rc = 0;
  std::unique_ptr<eng::Window> window;
  std::unique_ptr<eng::render::OffscreenContext> offscreen;
  bool screenshot_written = false;
  std::chrono::steady_clock::time_point last_frame;
  bool has_stepped = false;
};

EngineSetup::EngineSetup(eng::World& world, bool headless, const Options& opt)
    : impl_(std::make_unique<Impl>(world, headless, opt)) {
  // Every service is installed here, once, so the backend choice lives in one place. Order
  // matters only for input: the interface routes touches right after the input system.
  eng::Input::of(world);
  auto& ui = eng::ui::UiSystem::of(world);
  eng::PhysicsSystem::of(world);
  eng::NavSystem::of(world);
  eng::AnimSystem::of(world);
  eng::WebSystem::of(world);
  auto& audio = eng::AudioSystem::of(world);
  auto& render = eng::render::RenderSystem::of(world);
  ui.set_renderer(&render);

  if (headless) {
    eng::Input::of(world).set_screen_size(kScreenshotWidth, kScreenshotHeight);
    render.set_viewport(kScreenshotWidth, kScreenshotHeight);
    return;  // null renderer and null audio: the defaults
  }
  impl_->window = std::make_unique<eng::Window>("Sniper", kScreenshotWidth, kScreenshotHeight);
  // A window that cannot open turns the run headless instead of ending it, so callers must ask
  // is_headless() after construction and not rely on the flag they passed in.
  if (!impl_->window->ok()) {
    eng::log::error("no window (" + impl_->window->error() + "): running headless");
    impl_->window.reset();
    impl_->headless = true;
    return;
  }
  try {
    render.set_backend(std::make_unique<eng::render::GlesBackend>());
  } catch (const std::exception& e) {
    eng::log::error(std::string("renderer: ") + e.what());
    // The run goes on without this backend, but finish() will return 1.
    impl_->rc = 1;
  }
  int w = 0, h = 0;
  impl_->window->drawable_size(w, h);
  render.set_viewport(w, h);
  eng::install_clipboard_share();  // a shared text lands on the clipboard
  audio.set_backend(eng::audio::make_device_backend());
}

// This body runs before impl_ is destroyed, so the window and the offscreen context still exist
// while the backend is dropped. The interface lets go of its renderer first.
EngineSetup::~EngineSetup() {
  auto& w = impl_->world;
  if (auto* ui = w.system<eng::ui::UiSystem>()) ui->set_renderer(nullptr);
  // GL objects go while their context is still there.
  if (auto* r = w.system<eng::render::RenderSystem>()) r->set_backend(nullptr);
}

bool EngineSetup::is_headless() const { return impl_->headless; }

void EngineSetup::before_frame(bool last_frame) {
  if (!last_frame || impl_->opt.screenshot.empty() || impl_->offscreen) return;
  // Only the frame that is written is drawn for real; the ones before it cost nothing to render.
  std::string why;
  impl_->offscreen = eng::render::OffscreenContext::create(kScreenshotWidth, kScreenshotHeight, &why);
  if (!impl_->offscreen) {
    eng::log::error("screenshot: no offscreen context: " + why);
    impl_->rc = 1;
    return;
  }
  try {
    eng::render::RenderSystem::of(impl_->world).set_backend(std::make_unique<eng::render::GlesBackend>());
  } catch (const std::exception& e) {
    eng::log::error(std::string("screenshot: ") + e.what());
    impl_->rc = 1;
    // With no context left, after_frame() returns early and no picture is written.
    impl_->offscreen.reset();
  }
}

void EngineSetup::after_frame(bool last_frame) {
  if (!last_frame || !impl_->offscreen || impl_->screenshot_written) return;
  // Set before the write, so a failed write is not tried again and finish() does not log a second
  // error for it.
  impl_->screenshot_written = true;
  std::string why;
  if (!eng::render::write_png(impl_->offscreen->read_pixels(), impl_->opt.screenshot, &why)) {
    eng::log::error("screenshot: " + why);
    impl_->rc = 1;
  } else {
    eng::log::info("screenshot written to " + impl_->opt.screenshot);
  }
}

// Events come first, so a resize or a quit takes effect before the step. A quit asked for by
// per_frame comes after the check: that frame still steps and swaps, and the next call returns
// false.
bool EngineSetup::window_frame(const std::function<void()>& per_frame) {
  auto& world = impl_->world;
  auto& render = eng::render::RenderSystem::of(world);
  impl_->window->pump_events(world, [&](int w, int h) { render.set_viewport(w, h); });
  if (world.quit_requested()) return false;
  auto now = std::chrono::steady_clock::now();
  // The first call has no earlier frame to measure from and counts as 1/60 s. Later calls use the
  // time since the previous one, so a 3 s gap gives 3 here and is then cut to 0.1.
  float dt = impl_->has_stepped ? std::chrono::duration<float>(now - impl_->last_frame).count() : 1.f / 60.f;
  impl_->last_frame = now;
  impl_->has_stepped = true;
  if (dt > 0.1f) dt = 0.1f;  // a long stall (window dragged, breakpoint) is not a time jump
  if (per_frame) per_frame();
  world.step(dt);
  impl_->window->swap();
  return true;
}

int EngineSetup::target_frame_rate() const {
  const int fps = impl_->world.time().target_frame_rate;
  return fps > 0 ? fps : 60;
}

int EngineSetup::finish() {
  // With --frames 100, a headless run that quits after frame 60 never had a last frame, so the
  // picture is missing and that becomes an error here. Testing rc keeps an earlier failure from
  // being reported twice.
  if (!impl_->opt.screenshot.empty() && !impl_->screenshot_written && impl_->rc == 0) {
    eng::log::error("screenshot: the run ended before its last frame");
    impl_->rc = 1;
  }
  return impl_->rc;
}

}  // namespace sniper_app
