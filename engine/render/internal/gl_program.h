#pragma once
// A linked GLSL program built from the shared sources with the right #version for the context.
#include <GLES3/gl3.h>

#include <string>

namespace eng::render {

class GlProgram {
 public:
  GlProgram() = default;
  // Throws std::runtime_error carrying the driver's compile or link log.
  GlProgram(const char* vertex, const char* fragment, bool es, const std::string& name);
  ~GlProgram();
  GlProgram(GlProgram&& o) noexcept;
  GlProgram& operator=(GlProgram&& o) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

// True when the current context is OpenGL ES (else desktop GL); false too when none is current.
bool current_context_is_es();
// GL_VERSION of the current context, or "" when none is current.
std::string current_context_version();

}  // namespace eng::render
