/*
 * Turns a camera's settings and its object's pose into matrices, and converts points between
 * world, viewport and window. An enabled camera is joined to the RenderSystem, whose size turns
 * the fractional rect into pixels; that rectangle gives the aspect ratio, which feeds the
 * projection. The viewport conversions do the matrix work, and the screen ones only shift and
 * scale by the pixel rectangle around them. Nothing is cached, so each call sees the current
 * fields and pose.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/render_system.h"

namespace eng::render {

ENGINE_REGISTER(Camera)

namespace {
// Indexed by the numeric value of ClearFlags, for reading and for writing, so the order must match
// the enum.
constexpr const char* kClearNames[] = {"sky", "color", "depth_only", "nothing"};
}

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("field_of_view", &Camera::field_of_view);
  t.field("near_clip", &Camera::near_clip);
  t.field("far_clip", &Camera::far_clip);
  t.field("culling_mask", &Camera::culling_mask);
  t.field("depth", &Camera::depth);
  t.field("clear_flags", &Camera::clear_flags);
  t.field("background_color", &Camera::background_color);
  t.field("rect", &Camera::rect);
}

Camera* Camera::main() { return main(World::current()); }

Camera* Camera::main(World& w) {
  for (Object* o : w.find_all_with_tag("MainCamera"))
    for (Camera* c : o->get_components<Camera>())
      if (c->enabled()) return c;
  return nullptr;
}

void Camera::on_enable() { join_system<RenderSystem>(*this); }
void Camera::on_disable() { leave_system<RenderSystem>(*this); }

PixelRect Camera::pixel_rect() const {
  auto* sys = object().world().system<RenderSystem>();
  int w = sys ? sys->width() : RenderSystem::kDefaultWidth;
  int h = sys ? sys->height() : RenderSystem::kDefaultHeight;
  Vec4 r = glm::clamp(rect, Vec4(0.f), Vec4(1.f));
  PixelRect p;
  p.x = static_cast<int>(std::lround(r.x * w));
  p.y = static_cast<int>(std::lround(r.y * h));
  // The size is cut to what remains right of x: in a 1280 pixel window, x 0.75 with width 0.5
  // gives 320 pixels starting at 960. At least one pixel is kept, so aspect() never divides by
  // zero.
  p.width = std::max(1, static_cast<int>(std::lround(std::min(r.z, 1.f - r.x) * w)));
  p.height = std::max(1, static_cast<int>(std::lround(std::min(r.w, 1.f - r.y) * h)));
  return p;
}

float Camera::aspect() const {
  PixelRect p = pixel_rect();
  return static_cast<float>(p.width) / static_cast<float>(p.height);
}

Mat4 Camera::view_matrix() const {
  // Our cameras look along +Z; the graphics convention looks along -Z. Mirroring z turns one into
  // the other (and is why front faces come out clockwise on screen).
  Mat4 world = glm::translate(Mat4(1.f), object().position()) * glm::mat4_cast(object().rotation());
  return glm::scale(Mat4(1.f), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::projection_matrix() const {
  float fov = std::clamp(field_of_view, 0.01f, 179.f);
  // Near stays above zero and far stays beyond near, because the perspective matrix divides by
  // their difference.
  float n = std::max(near_clip, 1e-4f);
  float f = std::max(far_clip, n * 1.001f);
  return glm::perspective(fov * kDeg2Rad, aspect(), n, f);
}

Ray Camera::viewport_point_to_ray(const Vec3& vp) const {
  Mat4 inv = glm::inverse(projection_matrix() * view_matrix());
  Vec2 ndc(vp.x * 2.f - 1.f, vp.y * 2.f - 1.f);
  // The same viewport position is unprojected at depth -1 (near plane) and +1 (far plane); the ray
  // starts on the near plane, not at the eye.
  Vec4 a = inv * Vec4(ndc, -1.f, 1.f);
  Vec4 b = inv * Vec4(ndc, 1.f, 1.f);
  Vec3 near_point = Vec3(a) / a.w, far_point = Vec3(b) / b.w;
  return Ray{near_point, glm::normalize(far_point - near_point)};
}

Ray Camera::screen_point_to_ray(const Vec3& s) const {
  PixelRect p = pixel_rect();
  return viewport_point_to_ray(Vec3((s.x - p.x) / p.width, (s.y - p.y) / p.height, s.z));
}

Vec3 Camera::world_to_viewport_point(const Vec3& w) const {
  Vec4 v = view_matrix() * Vec4(w, 1.f);
  Vec4 clip = projection_matrix() * v;
  float depth_ahead = -v.z;
  // A point level with the camera has w near zero and no projection, so the viewport centre stands
  // in. Points behind it are still projected, with a negative depth.
  if (std::fabs(clip.w) < 1e-12f) return Vec3(0.5f, 0.5f, depth_ahead);
  Vec3 ndc = Vec3(clip) / clip.w;
  return Vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth_ahead);
}

Vec3 Camera::world_to_screen_point(const Vec3& w) const {
  Vec3 vp = world_to_viewport_point(w);
  PixelRect p = pixel_rect();
  return Vec3(p.x + vp.x * p.width, p.y + vp.y * p.height, vp.z);
}

Vec3 Camera::viewport_to_world_point(const Vec3& vp) const {
  // Walk along the ray to the plane `z` ahead of the camera (not `z` along the slanted ray).
  Ray r = viewport_point_to_ray(vp);
  Vec3 fwd = object().forward();
  float along = glm::dot(r.direction, fwd);
  Vec3 eye = object().position();
  // The origin already lies near_clip ahead, so that part is subtracted, and dividing by the
  // cosine allows for the slant. With near 0.3, z 10 and cosine 0.97, t is 9.7 / 0.97 = 10.
  float t = along > 1e-6f ? (vp.z - glm::dot(r.origin - eye, fwd)) / along : 0.f;
  return r.origin + r.direction * t;
}

Vec3 Camera::screen_to_world_point(const Vec3& s) const {
  PixelRect p = pixel_rect();
  return viewport_to_world_point(Vec3((s.x - p.x) / p.width, (s.y - p.y) / p.height, s.z));
}

void read_field(const Json& j, ClearFlags& v, LoadContext& c) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    for (int i = 0; i < 4; ++i)
      if (s == kClearNames[i]) {
        v = static_cast<ClearFlags>(i);
        return;
      }
    c.fail("clear flags must be sky, color, depth_only or nothing, got '" + s + "'");
  }
  int i = 0;
  eng::read_field(j, i, c);
  // Checked before the cast, since field_text() uses the value as an array index.
  if (i < 0 || i > 3) c.fail("clear flags must be 0 to 3");
  v = static_cast<ClearFlags>(i);
}

std::string field_text(ClearFlags v) { return kClearNames[static_cast<int>(v)]; }

}  // namespace eng::render
