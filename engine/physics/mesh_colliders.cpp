/*
 * Builds Bullet shapes from user-supplied data: a convex hull or triangle mesh from vertices, and
 * a terrain from a grid of heights. Each make_shape() validates the public fields first, logging
 * the reason and returning null when they cannot be used. Scale is applied while the data is
 * copied into private baked arrays or the hull, except for the horizontal terrain spacing, which
 * goes into the shape's local scaling. Bullet reads the baked arrays in place, so they have to
 * outlive the shape and stay unchanged while it is in use.
 */
#include "engine/physics/mesh_colliders.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng {

// ---- triangle mesh ----

MeshCollider::MeshCollider() = default;
// Defined here because the header only forward-declares btTriangleIndexVertexArray, and destroying
// the unique_ptr needs the full type.
MeshCollider::~MeshCollider() = default;

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
  t.base<Collider>();
  t.field("vertices", &MeshCollider::vertices);
  t.field("triangles", &MeshCollider::triangles);
  t.field("convex", &MeshCollider::convex);
}
ENGINE_REGISTER(MeshCollider)

void MeshCollider::set_mesh(std::vector<Vec3> v, std::vector<int> tris) {
  // Both arrays are replaced before the refresh, so new indices are never checked against old
  // vertices.
  vertices = std::move(v);
  triangles = std::move(tris);
  refresh();
}

std::unique_ptr<btCollisionShape> MeshCollider::make_shape(const Vec3& scale) {
  auto reject = [this](const std::string& why) {
    log::error("mesh collider on '" + object().path() + "': " + why);
    return std::unique_ptr<btCollisionShape>();
  };
  if (vertices.size() < 3) return reject("needs at least 3 vertices, has " + std::to_string(vertices.size()));
  for (const Vec3& v : vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return reject("a vertex is not finite");

  // The hull stores its own scaled points and ignores triangles, so neither the index checks nor
  // the baked arrays are needed.
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which would otherwise run again for every point.
    for (const Vec3& v : vertices) hull->addPoint(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
    // Bullet wraps a hull in its margin; a thin one keeps the surface where the vertices say.
    hull->setMargin(0.005f);
    // Must follow setMargin(), because the cached bounds include the margin.
    hull->recalcLocalAabb();
    return hull;
  }

  // Seven indices, for example, would leave a triangle with a single corner.
  if (triangles.empty() || triangles.size() % 3 != 0)
    return reject("needs three indices per triangle, has " + std::to_string(triangles.size()));
  // With 4 vertices the valid indices are 0 to 3. Bullet does not check them and would read
  // outside the vertex array.
  for (int i : triangles)
    if (i < 0 || i >= static_cast<int>(vertices.size()))
      return reject("triangle index " + std::to_string(i) + " is outside the " + std::to_string(vertices.size()) +
                    " vertices");
  // Bullet reads these arrays for as long as the shape lives; they are ours, not the field's.
  mesh_.reset();
  // Flat x, y, z triples, already scaled: with scale (2, 1, 1) the vertex (1, 2, 3) is stored as
  // 2, 2, 3.
  baked_vertices_.clear();
  baked_vertices_.reserve(vertices.size() * 3);
  for (const Vec3& v : vertices) {
    baked_vertices_.push_back(v.x * scale.x);
    baked_vertices_.push_back(v.y * scale.y);
    baked_vertices_.push_back(v.z * scale.z);
  }
  baked_indices_ = triangles;
  // Stores pointers and strides, not copies, so it is created only after both arrays have reached
  // their final size.
  mesh_ = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(baked_indices_.size() / 3), baked_indices_.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(vertices.size()), baked_vertices_.data(), static_cast<int>(3 * sizeof(float)));
  // The shape does not own mesh_. The flag asks for a quantized bounding volume tree, which takes
  // less memory.
  return std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
}

// ---- height field ----

HeightFieldCollider::HeightFieldCollider() = default;
HeightFieldCollider::~HeightFieldCollider() = default;

void HeightFieldCollider::describe(TypeBuilder<HeightFieldCollider>& t) {
  t.base<Collider>();
  t.field("heights", &HeightFieldCollider::heights);
  t.field("samples_x", &HeightFieldCollider::samples_x);
  t.field("samples_z", &HeightFieldCollider::samples_z);
  t.field("spacing", &HeightFieldCollider::spacing);
}
ENGINE_REGISTER(HeightFieldCollider)

std::unique_ptr<btCollisionShape> HeightFieldCollider::make_shape(const Vec3& scale) {
  auto reject = [this](const std::string& why) {
    log::error("height field collider on '" + object().path() + "': " + why);
    return std::unique_ptr<btCollisionShape>();
  };
  if (samples_x < 2 || samples_z < 2)
    return reject("needs at least 2 x 2 samples, has " + std::to_string(samples_x) + " x " + std::to_string(samples_z));
  // Widened before multiplying: 50000 x 50000 samples would overflow an int. The check above has
  // already ruled out negative counts, which would turn into huge sizes here.
  size_t expected = static_cast<size_t>(samples_x) * static_cast<size_t>(samples_z);
  if (heights.size() != expected)
    return reject("has " + std::to_string(heights.size()) + " heights for " + std::to_string(samples_x) + " x " +
                  std::to_string(samples_z) + " samples");
  // Written as a negated comparison so that NaN is refused too.
  if (!(spacing.x > 0) || !(spacing.y > 0)) return reject("spacing must be positive");
  baked_heights_.resize(expected);
  for (size_t i = 0; i < expected; ++i) {
    if (!std::isfinite(heights[i])) return reject("height " + std::to_string(i) + " is not finite");
    baked_heights_[i] = heights[i] * scale.y;
  }
  // Taken from the scaled heights, so the range stays in order even when scale.y is negative.
  // Heights 0 to 4 with scale.y 2 give 0 and 8.
  auto [lo, hi] = std::minmax_element(baked_heights_.begin(), baked_heights_.end());
  min_height_ = *lo;
  max_height_ = *hi;
  // The 1 selects Y as the up axis; false leaves the quad diagonals unflipped.
  auto shape = std::make_unique<btHeightfieldTerrainShape>(samples_x, samples_z, baked_heights_.data(), min_height_,
                                                           max_height_, 1, false);
  // Samples sit one unit apart until scaled. Y stays at 1 because the baked heights already
  // contain scale.y.
  shape->setLocalScaling(btVector3(spacing.x * scale.x, 1.f, spacing.y * scale.z));
  return shape;
}

// Relies on the height range stored by make_shape(), so it must be called after it. Five samples
// along x, 2 apart at scale 1, span 8 units and give an x offset of 4.
Vec3 HeightFieldCollider::shape_origin(const Vec3& scale) const {
  // Bullet centres a height field on the middle of its bounds; ours starts at the corner sample.
  return Vec3((samples_x - 1) * spacing.x * scale.x * 0.5f, (min_height_ + max_height_) * 0.5f,
              (samples_z - 1) * spacing.y * scale.z * 0.5f);
}

}  // namespace eng
