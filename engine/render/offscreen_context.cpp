/*
 * Sets up a GLES 3 context on a pbuffer through EGL and reads its pixels back. create() goes
 * through display, config, surface and context in that order, since each step needs the handles of
 * the earlier ones, and leaves the new context current. read_pixels() and renderer() talk to
 * whichever context is current, so call make_current() first when several are in use.
 */
#include "engine/render/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>

namespace eng::render {

namespace {
std::string egl_error(const char* what) {
  char buf[96];
  // snprintf cuts the text to 95 characters plus the terminator, which the longest message used
  // here fits.
  std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04X)", what, eglGetError());
  return buf;
}
}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height, std::string* error) {
  // Stores the reason when the caller asked for one and yields null, so each failing step is a
  // single return.
  auto fail = [&](const std::string& why) -> std::unique_ptr<OffscreenContext> {
    if (error) *error = why;
    return nullptr;
  };
  // The upper limit also bounds read_pixels(): 16384 x 16384 x 4 bytes is 1 GiB.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return fail("bad offscreen size");
  // An extension function, so its address is looked up at run time.
  auto get_platform_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get_platform_display) return fail("EGL has no eglGetPlatformDisplayEXT");
  EGLDisplay display = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return fail(egl_error("eglGetPlatformDisplayEXT(surfaceless)"));
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return fail(egl_error("eglInitialize"));

  // EGL takes the colour and depth sizes as minimums, so the config it returns may have more bits.
  const EGLint config_attribs[] = {EGL_SURFACE_TYPE,
                                   EGL_PBUFFER_BIT,
                                   EGL_RENDERABLE_TYPE,
                                   EGL_OPENGL_ES3_BIT,
                                   EGL_RED_SIZE,
                                   8,
                                   EGL_GREEN_SIZE,
                                   8,
                                   EGL_BLUE_SIZE,
                                   8,
                                   EGL_ALPHA_SIZE,
                                   8,
                                   EGL_DEPTH_SIZE,
                                   24,
                                   EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, config_attribs, &config, 1, &count) || count < 1) {
    return fail(egl_error("eglChooseConfig (RGBA8, depth 24, GLES 3, pbuffer)"));
  }
  const EGLint surface_attribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  EGLSurface surface = eglCreatePbufferSurface(display, config, surface_attribs);
  if (surface == EGL_NO_SURFACE) {
    return fail(egl_error("eglCreatePbufferSurface"));
  }
  // eglCreateContext makes a context for the API bound on this thread, so this has to come first.
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint context_attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attribs);
  if (context == EGL_NO_CONTEXT) {
    eglDestroySurface(display, surface);
    return fail(egl_error("eglCreateContext (GLES 3)"));
  }
  if (!eglMakeCurrent(display, surface, surface, context)) {
    eglDestroyContext(display, context);
    eglDestroySurface(display, surface);
    return fail(egl_error("eglMakeCurrent"));
  }
  // The constructor is private, which rules out make_unique. The object is made once every step
  // has succeeded, so it owns a full set of handles.
  std::unique_ptr<OffscreenContext> c(new OffscreenContext());
  c->display_ = display;
  c->surface_ = surface;
  c->context_ = context;
  c->width_ = width;
  c->height_ = height;
  return c;
}

OffscreenContext::~OffscreenContext() {
  if (!display_) return;
  // Unbound first, because EGL puts off destroying a context or surface that is still current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  eglDestroySurface(display_, surface_);
  // The display is shared per process; terminating it would pull it from under any other
  // offscreen context still alive, so it stays initialised.
}

void OffscreenContext::make_current() { eglMakeCurrent(display_, surface_, surface_, context_); }

Image OffscreenContext::read_pixels() const {
  glFinish();
  Image img;
  img.width = width_;
  img.height = height_;
  // The cast comes first so the product is computed in size_t; 1280 x 720 needs 3,686,400 bytes.
  img.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
  // Rows must be packed tightly to match the buffer: with an alignment of 8, a 3-pixel row of 12
  // bytes would be padded to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  return img;
}

std::string OffscreenContext::renderer() const {
  const GLubyte* r = glGetString(GL_RENDERER);
  // glGetString gives null when no context is current, and a std::string must not be built from
  // null.
  return r ? reinterpret_cast<const char*>(r) : "";
}

}  // namespace eng::render
