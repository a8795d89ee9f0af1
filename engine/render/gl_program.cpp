/*
 * Builds a linked GL program from vertex and fragment source and owns its id. The constructor
 * compiles each stage, links them and throws with the driver's log if a step fails, leaving no GL
 * object behind. Moving passes the id on and leaves 0, so it is deleted once.
 */
#include "engine/render/internal/gl_program.h"

#include <stdexcept>
#include <utility>

namespace eng::render {

namespace {

GLuint compile(GLenum type, const std::string& source, const std::string& name) {
  GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(name + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log);
  }
  return s;
}

}  // namespace

std::string current_context_version() {
  const GLubyte* v = glGetString(GL_VERSION);
  return v ? reinterpret_cast<const char*>(v) : "";
}

// Matches only the start of the text: "OpenGL ES 3.2" is true, "3.3.0" is false, and so is the
// empty string given without a context.
bool current_context_is_es() { return current_context_version().rfind("OpenGL ES", 0) == 0; }

GlProgram::GlProgram(const char* vertex, const char* fragment, bool es, const std::string& name) {
  std::string header = es ? "#version 300 es\n" : "#version 330 core\n";
  GLuint vs = compile(GL_VERTEX_SHADER, header + vertex, name);
  GLuint fs = 0;
  try {
    fs = compile(GL_FRAGMENT_SHADER, header + fragment, name);
  } catch (...) {
    // The fragment stage has thrown, so nobody else would free the vertex shader.
    glDeleteShader(vs);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Attached shaders are only marked here and go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    // A throwing constructor never reaches the destructor, so the program is deleted by hand.
    glDeleteProgram(id_);
    id_ = 0;
    throw std::runtime_error(name + " program does not link: " + log);
  }
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

GlProgram::GlProgram(GlProgram&& o) noexcept : id_(std::exchange(o.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
  if (this != &o) {
    if (id_) glDeleteProgram(id_);
    id_ = std::exchange(o.id_, 0);
  }
  return *this;
}

}  // namespace eng::render
