/*
 * Draws views, particles and interface quads through GL calls, keeping the programs, buffers and
 * caches in one State. A frame runs begin_frame, then begin_view followed by that view's sky, mesh
 * and billboard draws, then draw_overlay and end_frame. begin_view stores the camera and lighting
 * that the later draws read, so they depend on it having run. Meshes and textures go to the card
 * when first drawn, keyed by serial, and end_frame periodically frees those whose owners are gone.
 * Each draw sets the depth, blend and cull state it needs instead of relying on the previous one.
 */
#include "engine/render/gles_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/render/internal/gl_program.h"
#include "engine/render/internal/gles_shaders.h"
#include "engine/render/internal/overlay_batches.h"
#include "engine/render/texture.h"

namespace eng::render {

namespace {

// The weak pointer lets the cache notice that the mesh has died without keeping it alive. The GL
// names are plain numbers, so dropping an entry without deleting them first would leak them.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei index_count = 0;
  std::weak_ptr<const Mesh> owner;
};

struct GpuTexture {
  GLuint id = 0;
  // Version of the texture at the last upload; texture_for compares it to decide whether to upload
  // again.
  uint64_t version = 0;
  std::weak_ptr<const Texture> owner;
};

// Fourteen packed floats. Their order must match the attribute sizes set up in the GlesBackend
// constructor and the input locations of the overlay vertex shader.
struct OverlayVertex {
  float x, y, u, v;
  float r, g, b, a;
  float lx, ly;
  float mode, amount, origin, clockwise;
};

// Binds the buffer and copies data to its start, reallocating only when the data outgrows it.
// Growth doubles the need: 1000 bytes into an empty buffer reserve 2000, so a later 1500 fits
// without a new allocation. The capacity belongs to this one buffer and must be kept beside it.
template <class T>
void stream(GLenum target, GLuint buffer, const std::vector<T>& data, size_t& capacity_bytes) {
  glBindBuffer(target, buffer);
  size_t bytes = data.size() * sizeof(T);
  if (bytes > capacity_bytes) {
    capacity_bytes = bytes * 2;
    glBufferData(target, static_cast<GLsizeiptr>(capacity_bytes), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

}  // namespace

struct GlesBackend::State {
  GlProgram mesh, sky, billboard, overlay;
  struct {
    GLint model, normal_matrix, view_projection, tiling, waves, time, color, texture, lit, specular, light_direction,
        light_color, ambient, eye, fog;
  } mu{};
  struct {
    GLint inverse_view_projection, top, horizon, bottom, textured, panorama, rotation;
  } su{};
  struct {
    GLint view_projection, camera_right, camera_up, eye, fog, additive;
  } bu{};
  struct {
    GLint screen, texture;
  } ou{};

  GLuint empty_vao = 0;
  GLuint billboard_vao = 0, billboard_vbo = 0;
  size_t billboard_bytes = 0;
  GLuint overlay_vao = 0, overlay_vbo = 0, overlay_ibo = 0;
  size_t overlay_bytes = 0;
  // How many quads the overlay index buffer covers. The index pattern is the same for any quads,
  // so it is rebuilt only when a list is longer than this.
  size_t overlay_index_quads = 0;
  GLuint white = 0;

  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<uint64_t, GpuTexture> textures;

  ViewSetup view;
  Lighting lighting;
  Mat4 view_projection{1.f};
  // Whether the mesh program already holds this view's camera, light and fog values. begin_view
  // clears it and the first draw_mesh of the view sets it.
  bool mesh_view_set = false;
  int width = 1, height = 1;
  uint64_t frame = 0;
  bool reported_error = false;

  std::vector<float> billboard_data;
  std::vector<OverlayVertex> overlay_vertices;
  std::vector<uint32_t> overlay_indices;

  // Creates a texture when id is 0, otherwise refills the existing one, and returns its name. It
  // binds to the active texture unit and leaves the texture bound there.
  GLuint upload(const Texture& t, GLuint id) {
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const Image& img = t.image();
    // The size is computed in size_t so that large images do not overflow int. An empty image or a
    // byte count that does not fit falls back to one magenta texel, so the pointer handed to GL
    // covers what it reads.
    bool ok = img.width > 0 && img.height > 0 && img.rgba.size() == static_cast<size_t>(img.width) * img.height * 4;
    static const uint8_t kMagenta[4] = {255, 0, 255, 255};  // a malformed image shows up loudly
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ok ? img.width : 1, ok ? img.height : 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 ok ? img.rgba.data() : kMagenta);
    // Only smooth, repeating textures get mipmaps. The others must use a filter without mip
    // levels, because a mipmap filter on a texture lacking them makes it incomplete and it would
    // not sample properly.
    bool mips = t.smooth() && t.repeat();
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    GLint min_filter = !t.smooth() ? GL_NEAREST : mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.smooth() ? GL_LINEAR : GL_NEAREST);
    GLint wrap = t.repeat() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
  }

  // Returns the GL name for a texture, with plain white standing in for null. May bind a texture
  // while uploading, so callers choose the texture unit first.
  GLuint texture_for(const std::shared_ptr<const Texture>& t) {
    if (!t) return white;
    // A serial seen for the first time gets an entry with id 0, which forces an upload. After a
    // version change the old id is passed in, so the same GL name is refilled.
    GpuTexture& g = textures[t->serial()];
    if (!g.id || g.version != t->version()) {
      g.id = upload(*t, g.id);
      g.version = t->version();
      g.owner = t;
    }
    return g.id;
  }

  // Uploads a mesh on its first draw and afterwards returns the cached entry. Needs a non-null
  // mesh. Unlike textures there is no version to compare, so vertices and indices are taken as
  // they are at the first draw.
  const GpuMesh& mesh_for(const std::shared_ptr<const Mesh>& m) {
    auto it = meshes.find(m->serial());
    if (it != meshes.end()) return it->second;
    GpuMesh g;
    g.owner = m;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices.size() * sizeof(Vertex)), m->vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array remembers the index buffer bound while it is current, so this must come
    // after binding g.vao. Drawing later needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(uint32_t)),
                 m->indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // Unbinding keeps a later index buffer binding from being recorded in this mesh's vertex
    // array.
    glBindVertexArray(0);
    g.index_count = static_cast<GLsizei>(m->indices.size());
    return meshes.emplace(m->serial(), g).first->second;
  }

  // Frees card copies of meshes and textures nobody holds any more.
  void sweep() {
    // The GL names are deleted before erase destroys the entry holding them, and erase returns the
    // next position, so the loop advances by hand only when an entry stays.
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.owner.expired()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.owner.expired()) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }
};

// Needs a current context, checked before any GL object is created. The kind of context is settled
// next, because it selects the version header each program is compiled with.
GlesBackend::GlesBackend() : s_(std::make_unique<State>()) {
  std::string version = current_context_version();
  if (version.empty()) throw std::runtime_error("GlesBackend: no OpenGL context is current");
  es_ = current_context_is_es();
  State& s = *s_;
  s.mesh = GlProgram(shaders::kMeshVertex, shaders::kMeshFragment, es_, "mesh");
  s.sky = GlProgram(shaders::kSkyVertex, shaders::kSkyFragment, es_, "sky");
  s.billboard = GlProgram(shaders::kBillboardVertex, shaders::kBillboardFragment, es_, "billboard");
  s.overlay = GlProgram(shaders::kOverlayVertex, shaders::kOverlayFragment, es_, "overlay");

  const GlProgram& m = s.mesh;
  // Locations are looked up once and stored by position, so this list must keep the order of the
  // fields in State::mu. Two swapped entries would still compile and send values to the wrong
  // uniforms. The sky and billboard lists below follow the same rule.
  s.mu = {m.uniform("u_model"),
          m.uniform("u_normal_matrix"),
          m.uniform("u_view_projection"),
          m.uniform("u_tiling"),
          m.uniform("u_waves"),
          m.uniform("u_time"),
          m.uniform("u_color"),
          m.uniform("u_texture"),
          m.uniform("u_lit"),
          m.uniform("u_specular"),
          m.uniform("u_light_direction"),
          m.uniform("u_light_color"),
          m.uniform("u_ambient"),
          m.uniform("u_eye"),
          m.uniform("u_fog")};
  const GlProgram& k = s.sky;
  s.su = {k.uniform("u_inverse_view_projection"),
          k.uniform("u_top"),
          k.uniform("u_horizon"),
          k.uniform("u_bottom"),
          k.uniform("u_textured"),
          k.uniform("u_panorama"),
          k.uniform("u_rotation")};
  const GlProgram& b = s.billboard;
  s.bu = {b.uniform("u_view_projection"),
          b.uniform("u_camera_right"),
          b.uniform("u_camera_up"),
          b.uniform("u_eye"),
          b.uniform("u_fog"),
          b.uniform("u_additive")};
  s.ou = {s.overlay.uniform("u_screen"), s.overlay.uniform("u_texture")};

  // The sky draws from the vertex number alone, but desktop core GL wants some array bound.
  glGenVertexArrays(1, &s.empty_vao);

  glGenVertexArrays(1, &s.billboard_vao);
  glGenBuffers(1, &s.billboard_vbo);
  glBindVertexArray(s.billboard_vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.billboard_vbo);
  glEnableVertexAttribArray(0);
  // Each billboard is eight floats: centre and size, then colour. The divisor of 1 moves to the
  // next eight once per instance instead of once per vertex, so all four corners share them.
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glVertexAttribDivisor(0, 1);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(1, 1);

  glGenVertexArrays(1, &s.overlay_vao);
  glGenBuffers(1, &s.overlay_vbo);
  glGenBuffers(1, &s.overlay_ibo);
  glBindVertexArray(s.overlay_vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.overlay_vbo);
  // Recorded in the overlay vertex array, which is why draw_overlay can refill the index buffer
  // after binding only that array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.overlay_ibo);
  const GLsizei stride = sizeof(OverlayVertex);
  // Components of position, uv, colour, local position and fill, in OverlayVertex order. The
  // running offsets come to 0, 8, 16, 32 and 40 bytes, ending at the 56-byte stride.
  const int sizes[] = {2, 2, 4, 2, 4};
  size_t offset = 0;
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    offset += sizes[i] * sizeof(float);
  }
  glBindVertexArray(0);

  // One white texel leaves the colour it is multiplied by unchanged, so untextured draws can use
  // the same shaders as textured ones.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &s.white);
  glBindTexture(GL_TEXTURE_2D, s.white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, which this texture does not have.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlesBackend::~GlesBackend() {
  // The context may be gone already when the process winds down; only free what it still owns.
  if (current_context_version().empty()) return;
  State& s = *s_;
  for (auto& [_, m] : s.meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [_, t] : s.textures) glDeleteTextures(1, &t.id);
  GLuint vaos[] = {s.empty_vao, s.billboard_vao, s.overlay_vao};
  glDeleteVertexArrays(3, vaos);
  GLuint buffers[] = {s.billboard_vbo, s.overlay_vbo, s.overlay_ibo};
  glDeleteBuffers(3, buffers);
  glDeleteTextures(1, &s.white);
}

std::string GlesBackend::name() const { return es_ ? "gles3" : "gl33"; }
// Includes entries whose owner has died since the last sweep.
size_t GlesBackend::meshes_on_card() const { return s_->meshes.size(); }
size_t GlesBackend::textures_on_card() const { return s_->textures.size(); }

void GlesBackend::begin_frame(int width, int height) {
  stats_ = {};
  State& s = *s_;
  s.width = width;
  s.height = height;
  ++s.frame;
  // Clearing obeys the scissor rectangle and the write masks, so leftovers from earlier drawing
  // are reset before glClear. Otherwise part of the window could keep old colour or depth.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0.f, 0.f, 0.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Keeps copies of the camera and lighting for the draws that follow. The scissor matches the
// viewport because glClear ignores the viewport and would otherwise wipe the other views in the
// window.
void GlesBackend::begin_view(const ViewSetup& view, const Lighting& lighting) {
  State& s = *s_;
  s.view = view;
  s.lighting = lighting;
  s.view_projection = view.projection * view.view;
  // Makes the next draw_mesh send the new view's values to the mesh program.
  s.mesh_view_set = false;
  glViewport(view.x, view.y, view.width, view.height);
  glScissor(view.x, view.y, view.width, view.height);
  glEnable(GL_SCISSOR_TEST);
  // Sky, billboard and transparent draws leave depth writes off, and the depth clear below would
  // then do nothing.
  glDepthMask(GL_TRUE);
  switch (view.clear) {
    case ClearFlags::Sky:
      // Colour is left alone because draw_sky is expected to cover the whole view.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case ClearFlags::Color:
      glClearColor(view.background.r, view.background.g, view.background.b, 1.f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case ClearFlags::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case ClearFlags::Nothing:
      break;
  }
}

// Covers the view without testing or writing depth, so it has to come before the view's meshes and
// billboards or it would paint over them.
void GlesBackend::draw_sky(const SkyDraw& sky) {
  State& s = *s_;
  s.sky.use();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // The shader uses the inverse to turn screen positions back into world directions.
  glUniformMatrix4fv(s.su.inverse_view_projection, 1, GL_FALSE, glm::value_ptr(glm::inverse(s.view_projection)));
  glUniform3fv(s.su.top, 1, glm::value_ptr(Vec3(sky.look.top)));
  glUniform3fv(s.su.horizon, 1, glm::value_ptr(Vec3(sky.look.horizon)));
  glUniform3fv(s.su.bottom, 1, glm::value_ptr(Vec3(sky.look.bottom)));
  glUniform1i(s.su.textured, sky.look.texture ? 1 : 0);
  glUniform1f(s.su.rotation, sky.rotation_deg * kDeg2Rad);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, s.texture_for(sky.look.texture));
  glUniform1i(s.su.panorama, 0);
  glBindVertexArray(s.empty_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  count_draw(1);
}

// Draws nothing for a null pointer, an empty shared pointer or a mesh without indices, so mesh_for
// below can rely on a real mesh.
void GlesBackend::draw_mesh(const MeshDraw& d) {
  if (!d.mesh || !*d.mesh || (*d.mesh)->indices.empty()) return;
  State& s = *s_;
  const Mesh& mesh = **d.mesh;
  const Material& mat = d.material ? *d.material : *Material::default_lit();
  const GpuMesh& g = s.mesh_for(*d.mesh);
  s.mesh.use();
  // Uniforms stay with their program when another is used, so the values shared by the whole view
  // are sent once and each later mesh sends only its own.
  if (!s.mesh_view_set) {
    const Lighting& l = s.lighting;
    glUniformMatrix4fv(s.mu.view_projection, 1, GL_FALSE, glm::value_ptr(s.view_projection));
    glUniform3fv(s.mu.light_direction, 1, glm::value_ptr(l.light_direction));
    glUniform3fv(s.mu.light_color, 1, glm::value_ptr(l.has_light ? l.light_color : Vec3(0.f)));
    glUniform3fv(s.mu.ambient, 1, glm::value_ptr(l.ambient));
    glUniform3fv(s.mu.eye, 1, glm::value_ptr(s.view.eye));
    // Density 0 tells the shader to skip fog, so no separate switch is needed. The light is turned
    // off in a similar way, by a black colour.
    glUniform4fv(s.mu.fog, 1, glm::value_ptr(Vec4(l.fog_color, l.fog ? l.fog_density : 0.f)));
    glUniform1f(s.mu.time, l.time);
    glUniform1i(s.mu.texture, 0);
    s.mesh_view_set = true;
  }
  glUniformMatrix4fv(s.mu.model, 1, GL_FALSE, glm::value_ptr(d.model));
  // The inverse transpose keeps normals perpendicular to a stretched surface. A model scaled by
  // (2, 1, 1) scales normals by (0.5, 1, 1); the fragment shader restores their length.
  glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
  glUniformMatrix3fv(s.mu.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
  glUniform4fv(s.mu.color, 1, glm::value_ptr(mat.color * d.tint));
  glUniform1i(s.mu.lit, mat.lit ? 1 : 0);
  glUniform2fv(s.mu.tiling, 1, glm::value_ptr(mat.tiling));
  glUniform3f(s.mu.waves, mesh.waves.amplitude, mesh.waves.wavelength, mesh.waves.speed);
  // Only meshes with waves get a highlight.
  glUniform1f(s.mu.specular, mesh.waves.amplitude > 0 ? 0.8f : 0.f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, s.texture_for(mat.texture));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The view mirrors z (our cameras look along +Z), so front faces come out clockwise.
  glFrontFace(GL_CW);
  if (mat.double_sided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  }
  // A tint with alpha below 1 makes even an opaque material blend, so objects can be faded without
  // changing their shared material.
  bool blend = mat.transparent || d.tint.a < 1.f;
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are tested against depth but do not write it, so something drawn later
    // behind them still shows. The blended result depends on draw order, which is left to the
    // caller.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(g.vao);
  glDrawElements(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr);
  count_draw(g.index_count / 3);
}

// Draws the whole span in one instanced call, blending in the order given. Billboards are hidden
// by nearer meshes already drawn but write no depth, so they never cut into one another.
void GlesBackend::draw_billboards(std::span<const Billboard> billboards, bool additive) {
  if (billboards.empty()) return;
  State& s = *s_;
  s.billboard_data.clear();
  for (const Billboard& b : billboards)
    s.billboard_data.insert(s.billboard_data.end(), {b.position.x, b.position.y, b.position.z, b.size, b.color.r,
                                                     b.color.g, b.color.b, b.color.a});
  glBindVertexArray(s.billboard_vao);
  stream(GL_ARRAY_BUFFER, s.billboard_vbo, s.billboard_data, s.billboard_bytes);
  s.billboard.use();
  const Mat4& v = s.view.view;
  // The first two rows of the view matrix's rotation are the camera's right and up axes in world
  // space. glm indexes by column first, hence the varying first index.
  Vec3 right(v[0][0], v[1][0], v[2][0]), up(v[0][1], v[1][1], v[2][1]);
  glUniformMatrix4fv(s.bu.view_projection, 1, GL_FALSE, glm::value_ptr(s.view_projection));
  glUniform3fv(s.bu.camera_right, 1, glm::value_ptr(right));
  glUniform3fv(s.bu.camera_up, 1, glm::value_ptr(up));
  glUniform3fv(s.bu.eye, 1, glm::value_ptr(s.view.eye));
  const Lighting& l = s.lighting;
  glUniform4fv(s.bu.fog, 1, glm::value_ptr(Vec4(l.fog_color, l.fog ? l.fog_density : 0.f)));
  glUniform1i(s.bu.additive, additive ? 1 : 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The shader has already multiplied colour by alpha, so the source factor is one in both modes.
  // Using source alpha here would apply it twice and darken soft edges.
  if (additive)
    glBlendFunc(GL_ONE, GL_ONE);
  else
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The four strip vertices come from the vertex number, repeated for each billboard, which is two
  // triangles apiece.
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(billboards.size()));
  count_draw(static_cast<int64_t>(billboards.size()) * 2);
}

// Draws over the whole window after the views. Each batch names a run of quads by first and count,
// so every quad is uploaded in list order, four vertices each, to keep those positions valid.
void GlesBackend::draw_overlay(const DrawList2D& list, std::span<const OverlayBatch> batches,
                               const TextureTable& textures) {
  if (batches.empty()) return;
  State& s = *s_;
  s.overlay_vertices.clear();
  for (const Quad2D& q : list.quads) {
    auto c = quad_corners(q);
    const Vec2 uv[4] = {
        {q.uv_min.x, q.uv_min.y}, {q.uv_max.x, q.uv_min.y}, {q.uv_max.x, q.uv_max.y}, {q.uv_min.x, q.uv_max.y}};
    // Corners of the quad's own unit square, in the same order as c and uv. Fills are measured in
    // it, so they turn with a rotated quad and do not depend on its texture region.
    const Vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
      s.overlay_vertices.push_back({c[i].x, c[i].y, uv[i].x, uv[i].y, q.color.r, q.color.g, q.color.b, q.color.a,
                                    local[i].x, local[i].y, static_cast<float>(q.fill), q.fill_amount,
                                    static_cast<float>(q.fill_origin), q.fill_clockwise ? 1.f : 0.f});
  }
  glBindVertexArray(s.overlay_vao);
  stream(GL_ARRAY_BUFFER, s.overlay_vbo, s.overlay_vertices, s.overlay_bytes);
  // Builds indices for twice the quads needed, so a slowly growing list does not rebuild them each
  // frame. Quad 2 gets 8, 9, 10, 8, 10, 11: two triangles sharing a diagonal.
  if (list.quads.size() > s.overlay_index_quads) {
    size_t quads = list.quads.size() * 2;
    s.overlay_indices.clear();
    for (uint32_t k = 0; k < quads; ++k)
      for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) s.overlay_indices.push_back(k * 4 + i);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.overlay_indices.size() * sizeof(uint32_t)),
                 s.overlay_indices.data(), GL_STATIC_DRAW);
    s.overlay_index_quads = quads;
  }
  s.overlay.use();
  glUniform2f(s.ou.screen, static_cast<float>(s.width), static_cast<float>(s.height));
  glUniform1i(s.ou.texture, 0);
  // Quad positions are window pixels, so the last view's smaller viewport has to be replaced.
  glViewport(0, 0, s.width, s.height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  for (const OverlayBatch& b : batches) {
    if (!b.count) continue;
    // An id missing from the table draws as plain white, which is also how id 0 works if the table
    // has no entry for it.
    auto t = textures.find(b.texture);
    glBindTexture(GL_TEXTURE_2D, t == textures.end() ? s.white : s.texture_for(t->second));
    // An empty clip rectangle means no clipping, so the scissor must be switched off, or the
    // previous batch's or view's rectangle would still apply.
    if (b.clip_max.x > b.clip_min.x && b.clip_max.y > b.clip_min.y) {
      glEnable(GL_SCISSOR_TEST);
      // Rounds outwards so partly covered pixels stay visible: a clip from 10.4 to 20.2 becomes 10
      // to 21, 11 pixels wide.
      int x0 = static_cast<int>(std::floor(b.clip_min.x)), y0 = static_cast<int>(std::floor(b.clip_min.y));
      int x1 = static_cast<int>(std::ceil(b.clip_max.x)), y1 = static_cast<int>(std::ceil(b.clip_max.y));
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // The last argument is a byte offset into the index buffer. A batch starting at quad 3 skips 3
    // * 6 indices of 4 bytes, 72 bytes.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(b.first * 6 * sizeof(uint32_t)));
    count_draw(static_cast<int64_t>(b.count) * 2);
  }
  glDisable(GL_SCISSOR_TEST);
}

void GlesBackend::end_frame() {
  State& s = *s_;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  // Walking both caches is spread out to every 120th frame, so dead meshes and textures can stay
  // on the card until then.
  if (s.frame % 120 == 0) s.sweep();
  GLenum err = glGetError();
  // The flag is never cleared, so a fault that repeats each frame does not flood the log.
  if (err != GL_NO_ERROR && !s.reported_error) {
    s.reported_error = true;
    log::error("render: GL error 0x" + [&] {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%04X", err);
      return std::string(buf);
    }() + " during a frame (reported once)");
  }
}

}  // namespace eng::render
