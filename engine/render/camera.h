#pragma once
// A camera: what a view shows and how. Several may draw per frame, lowest depth first (a
// weapon-view camera with depth 1 and ClearFlags::DepthOnly draws the gun over the world).
//
// Screen points are window pixels from the bottom-left corner, y up; viewport points are 0..1
// across the camera's own rectangle. The z of a point is its distance in front of the camera
// along the view direction, in world units.
#include "engine/core/core.h"
#include "engine/render/backend.h"

namespace eng::render {

struct Ray {
  Vec3 origin{0.f};
  Vec3 direction{0.f, 0.f, 1.f};  // unit length
  Vec3 point(float distance) const { return origin + direction * distance; }
};

struct PixelRect {
  int x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
  ENGINE_COMPONENT(Camera)
 public:
  float field_of_view = 60;  // vertical, degrees
  float near_clip = 0.3f;
  float far_clip = 1000;
  int culling_mask = -1;  // one bit per layer; 0 draws no meshes and no particles
  float depth = 0;        // cameras draw from the lowest depth up
  ClearFlags clear_flags = ClearFlags::Sky;
  Color background_color{0.19f, 0.3f, 0.47f, 1.f};
  Vec4 rect{0.f, 0.f, 1.f, 1.f};  // x, y, width, height as shares of the window

  // The enabled camera on an active object tagged "MainCamera" (null when there is none).
  static Camera* main();
  static Camera* main(World& w);

  bool renders_layer(int layer) const { return layer >= 0 && layer < 32 && ((culling_mask >> layer) & 1); }
  PixelRect pixel_rect() const;
  float aspect() const;
  Mat4 view_matrix() const;
  Mat4 projection_matrix() const;

  Ray screen_point_to_ray(const Vec3& screen) const;
  Ray viewport_point_to_ray(const Vec3& viewport) const;
  Vec3 world_to_screen_point(const Vec3& world) const;
  Vec3 world_to_viewport_point(const Vec3& world) const;
  Vec3 screen_to_world_point(const Vec3& screen) const;
  Vec3 viewport_to_world_point(const Vec3& viewport) const;

  void on_enable() override;
  void on_disable() override;

  static void describe(TypeBuilder<Camera>& t);
};

// Scene files may name clear flags: "sky", "color", "depth_only", "nothing" (or give 0 to 3).
void read_field(const Json& j, ClearFlags& v, LoadContext& c);
std::string field_text(ClearFlags v);

}  // namespace eng::render
