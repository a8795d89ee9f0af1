#pragma once
// Shows a mesh at its object's transform: a mesh file, or a built shape (see primitives.h).
//   { "type": "MeshRenderer", "primitive": { "shape": "box", "size": [1, 2, 1] },
//     "material": "materials/crate", "color": [1, 1, 1] }
#include "engine/core/core.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"

namespace eng::render {

class MeshRenderer : public Component {
  ENGINE_COMPONENT(MeshRenderer)
 public:
  std::shared_ptr<const Mesh> mesh;  // a file; wins over `primitive` when both are set
  PrimitiveDesc primitive;
  std::shared_ptr<const Material> material;  // null: the mesh file's own, else plain white lit
  Color color{1.f};                          // multiplies the material's colour
  bool cast_shadows = true;                  // kept for the scenes; no shadows are drawn
  bool receive_shadows = true;

  // The mesh drawn: the file, else the shape (built on first use and when `primitive` changes).
  const std::shared_ptr<const Mesh>& current_mesh();
  const Material& current_material() const;
  // World-space bounding sphere of what is drawn with `model` (radius 0 when there is nothing).
  void world_bounds(const Mat4& model, Vec3& center, float& radius);

  void on_enable() override;
  void on_disable() override;
  static void describe(TypeBuilder<MeshRenderer>& t);

 private:
  std::shared_ptr<const Mesh> built_;
  PrimitiveDesc built_from_;
};

}  // namespace eng::render
