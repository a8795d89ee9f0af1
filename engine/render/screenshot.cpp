/*
 * Borrows a world's render system to draw some frames offscreen, reads back the last one and puts
 * the earlier backend and viewport in place again.
 */
#include "engine/render/screenshot.h"

#include <stdexcept>

#include "engine/render/gles_backend.h"
#include "engine/render/image_io.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_system.h"

namespace eng::render {

Image capture_frames(World& w, const ScreenshotOptions& o, std::string* error) {
  auto ctx = OffscreenContext::create(o.width, o.height, error);
  if (!ctx) return {};
  RenderSystem& rs = RenderSystem::of(w);
  int old_w = rs.width(), old_h = rs.height();
  std::unique_ptr<RenderBackend> previous;
  try {
    // The context has to exist before the GL backend is built. If the constructor throws,
    // set_backend has not run and the world still has its own backend.
    previous = rs.set_backend(std::make_unique<GlesBackend>());
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return {};
  }
  rs.set_viewport(o.width, o.height);
  // These are real steps that move the game on: 3 frames at 1/60 advance it by 0.05 s. A count of
  // 0 still steps once.
  for (int i = 0; i < std::max(1, o.frames); ++i) w.step(o.dt);
  Image img = ctx->read_pixels();
  // Our GL backend must go while its context is still current.
  rs.set_backend(std::move(previous));
  rs.set_viewport(old_w, old_h);
  return img;
}

bool capture_frames_to_png(World& w, const ScreenshotOptions& o, const std::filesystem::path& out, std::string* error) {
  Image img = capture_frames(w, o, error);
  // No pixels means capture_frames failed and has already filled in the error.
  if (img.rgba.empty()) return false;
  return write_png(img, out, error);
}

}  // namespace eng::render
