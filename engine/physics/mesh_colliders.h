#pragma once
// Colliders made of data: a triangle mesh and a height-field terrain. Both keep their own copy of
// the data Bullet reads, so the fields may change (followed by refresh()) without pulling the
// ground from under the simulation.
#include <memory>
#include <vector>

#include "engine/physics/colliders.h"

class btTriangleIndexVertexArray;

namespace eng {

// Triangles given as vertex positions (object axes) and three indices per triangle. A concave mesh
// suits scenery and kinematic bodies; set `convex` to use the hull of the vertices on a dynamic body.
// A mesh collider should be its body's only collider (Bullet reports triangle indices, not child
// indices, for a mesh inside a compound).
class MeshCollider : public Collider {
  ENGINE_COMPONENT(MeshCollider)
 public:
  MeshCollider();
  ~MeshCollider() override;

  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  bool convex = false;
  static void describe(TypeBuilder<MeshCollider>& t);

  void set_mesh(std::vector<Vec3> vertices, std::vector<int> triangles);

 protected:
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) override;
  bool concave() const override { return !convex; }

 private:
  std::vector<float> baked_vertices_;
  std::vector<int> baked_indices_;
  std::unique_ptr<btTriangleIndexVertexArray> mesh_;
};

// A grid of heights: samples_x along +X by samples_z along +Z, `spacing` apart (x, z), heights in
// object units, row by row: heights[z * samples_x + x]. The object's origin is the corner sample
// (0, 0), like a terrain tile.
class HeightFieldCollider : public Collider {
  ENGINE_COMPONENT(HeightFieldCollider)
 public:
  HeightFieldCollider();
  ~HeightFieldCollider() override;

  std::vector<float> heights;
  int samples_x = 0;
  int samples_z = 0;
  Vec2 spacing{1.f, 1.f};
  static void describe(TypeBuilder<HeightFieldCollider>& t);

 protected:
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) override;
  Vec3 shape_origin(const Vec3& scale) const override;
  bool concave() const override { return true; }

 private:
  std::vector<float> baked_heights_;
  float min_height_ = 0;
  float max_height_ = 0;
};

}  // namespace eng
