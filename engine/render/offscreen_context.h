#pragma once
// A headless OpenGL ES 3 context (EGL, Mesa's surfaceless platform, a pbuffer surface): real
// frames without a window or display, for screenshots, tests and benchmarks.
//
//   std::string why;
//   auto ctx = OffscreenContext::create(1280, 720, &why);   // null, with `why`, if impossible
//   RenderSystem::of(w).set_backend(std::make_unique<GlesBackend>());
//   w.step(dt);  write_png(ctx->read_pixels(), "frame.png");
#include <memory>
#include <string>

#include "engine/render/draw_2d.h"

namespace eng::render {

class OffscreenContext {
 public:
  // Creates the context and makes it current. Returns null and says why when EGL cannot.
  static std::unique_ptr<OffscreenContext> create(int width, int height, std::string* error = nullptr);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  void make_current();
  int width() const { return width_; }
  int height() const { return height_; }
  // Waits for drawing to finish and reads the whole surface (rows bottom to top).
  Image read_pixels() const;
  // The driver's name for what draws ("llvmpipe (LLVM 15...)").
  std::string renderer() const;

 private:
  OffscreenContext() = default;
  void* display_ = nullptr;
  void* surface_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace eng::render
