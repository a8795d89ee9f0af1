/*
 * Picks the mesh and material a renderer shows and computes its world bounds. current_mesh()
 * builds a primitive lazily and keeps it until the description changes; world_bounds() goes
 * through it, so asking for bounds can trigger a build. Enabling and disabling join and leave
 * RenderSystem.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/render_system.h"

namespace eng::render {

ENGINE_REGISTER(MeshRenderer)

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh);
  t.field("primitive", &MeshRenderer::primitive);
  t.field("material", &MeshRenderer::material);
  t.field("color", &MeshRenderer::color);
  t.field("cast_shadows", &MeshRenderer::cast_shadows);
  t.field("receive_shadows", &MeshRenderer::receive_shadows);
}

// Returns a reference to a member, so copy the pointer to keep a mesh across later changes.
const std::shared_ptr<const Mesh>& MeshRenderer::current_mesh() {
  if (mesh) return mesh;
  if (primitive.empty()) {
    built_.reset();
    return built_;
  }
  if (!built_ || !(primitive == built_from_)) {
    try {
      built_ = primitive_mesh(primitive);
    } catch (const LoadError& e) {
      // A shape set from code with impossible numbers: say so once and draw nothing.
      log::error(object().path() + ": " + e.what());
      built_.reset();
      // Clearing the description too stops the next call from retrying, and logging, the same bad
      // numbers.
      primitive = {};
    }
    built_from_ = primitive;
  }
  return built_;
}

const Material& MeshRenderer::current_material() const {
  if (material) return *material;
  if (mesh && mesh->material) return *mesh->material;
  return *Material::default_lit();
}

void MeshRenderer::world_bounds(const Mat4& w, Vec3& center, float& radius) {
  const auto& m = current_mesh();
  if (!m) {
    center = Vec3(w[3]);
    radius = 0;
    return;
  }
  center = Vec3(w * Vec4(m->bounds_center(), 1.f));
  float sx = glm::length(Vec3(w[0])), sy = glm::length(Vec3(w[1])), sz = glm::length(Vec3(w[2]));
  // The largest axis scale keeps the sphere big enough under uneven scaling: radius 0.5 with scale
  // (1, 3, 2) becomes 1.5.
  radius = m->bounds_radius() * std::max({sx, sy, sz});
}

void MeshRenderer::on_enable() { join_system<RenderSystem>(*this); }
void MeshRenderer::on_disable() { leave_system<RenderSystem>(*this); }

}  // namespace eng::render
