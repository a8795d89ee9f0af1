// A browser has no headless GL context to render into besides the page's canvas, which is already
// the picture (a page screenshot shows it); offscreen contexts cannot be made there.
#include "engine/render/offscreen_context.h"

#if defined(__clang__)
#pragma clang diagnostic ignored "-Wunused-private-field"  // the EGL handles have nothing to hold
#endif

namespace eng::render {

std::unique_ptr<OffscreenContext> OffscreenContext::create(int, int, std::string* error) {
  if (error) *error = "no offscreen rendering in a browser; the page's canvas shows every frame";
  return nullptr;
}

OffscreenContext::~OffscreenContext() = default;
void OffscreenContext::make_current() {}
Image OffscreenContext::read_pixels() const { return {}; }
std::string OffscreenContext::renderer() const { return {}; }

}  // namespace eng::render
