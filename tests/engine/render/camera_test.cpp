// Camera geometry: rays through screen points, and world points back to the screen.
#include "render_fixture.h"

namespace render_test {
namespace {

using CameraTest = RenderWorld;

TEST_F(CameraTest, MainIsTheEnabledCameraOnTheMainCameraTag) {
  Camera& other = add_camera("other", {0, 0, 0});
  EXPECT_EQ(Camera::main(w), nullptr);
  Camera& a = add_camera("main_a", {0, 0, 0});
  a.object().set_tag("MainCamera");
  EXPECT_EQ(Camera::main(w), &a);
  EXPECT_EQ(Camera::main(), &a);  // the current world
  a.set_enabled(false);
  EXPECT_EQ(Camera::main(w), nullptr);
  other.object().set_tag("MainCamera");
  EXPECT_EQ(Camera::main(w), &other);
}

TEST_F(CameraTest, ScreenCentreRayLooksAlongTheCameraFromTheNearPlane) {
  Camera& cam = add_camera("cam", {1, 2, 3}, glm::normalize(Vec3(1, -0.2f, 0.5f)));
  cam.near_clip = 0.5f;
  Ray r = cam.screen_point_to_ray(Vec3(160, 90, 0));
  EXPECT_NEAR(glm::length(r.direction - cam.object().forward()), 0.f, 1e-4f);
  EXPECT_NEAR(glm::length(r.origin - (Vec3(1, 2, 3) + cam.object().forward() * 0.5f)), 0.f, 1e-4f);
  Ray vr = cam.viewport_point_to_ray(Vec3(0.5f, 0.5f, 0));
  EXPECT_NEAR(glm::length(vr.direction - r.direction), 0.f, 1e-5f);
}

TEST_F(CameraTest, EdgeRaysSpanTheVerticalFieldOfView) {
  Camera& cam = add_camera("cam", {0, 0, 0});
  for (float fov : {20.f, 60.f, 90.f}) {
    cam.field_of_view = fov;  // game code changes it every frame
    Ray top = cam.viewport_point_to_ray(Vec3(0.5f, 1, 0));
    Ray bottom = cam.viewport_point_to_ray(Vec3(0.5f, 0, 0));
    EXPECT_NEAR(angle_between(top.direction, bottom.direction), fov, 1e-2f);
    EXPECT_GT(top.direction.y, 0.f);  // screen y runs up
    Ray right = cam.viewport_point_to_ray(Vec3(1, 0.5f, 0));
    EXPECT_GT(right.direction.x, 0.f);  // and screen x runs to the camera's right
  }
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
  Camera& cam = add_camera("cam", {-3, 1.5f, 2}, glm::normalize(Vec3(0.3f, -0.1f, 1)));
  cam.field_of_view = 35;
  cam.rect = {0.25f, 0.f, 0.5f, 1.f};  // a camera drawing into the middle half of the window
  const Vec3 screens[] = {{160, 90, 10}, {81, 1, 0.4f}, {239, 179, 900}, {100, 40, 55.5f}};
  for (const Vec3& s : screens) {
    Vec3 world = cam.screen_to_world_point(s);
    Vec3 back = cam.world_to_screen_point(world);
    EXPECT_NEAR(back.x, s.x, 1e-2f);
    EXPECT_NEAR(back.y, s.y, 1e-2f);
    EXPECT_NEAR(back.z, s.z, 1e-3f * std::max(1.f, s.z));
    // The point lies on the ray through that pixel.
    Ray r = cam.screen_point_to_ray(s);
    Vec3 to_point = world - r.origin;
    EXPECT_NEAR(glm::length(glm::cross(to_point, r.direction)), 0.f, 2e-3f * std::max(1.f, s.z));
  }
  // A point straight ahead lands on the middle of the camera's own rectangle.
  Vec3 ahead = cam.object().position() + cam.object().forward() * 20.f;
  Vec3 sp = cam.world_to_screen_point(ahead);
  EXPECT_NEAR(sp.x, 160, 1e-2f);
  EXPECT_NEAR(sp.y, 90, 1e-2f);
  EXPECT_NEAR(sp.z, 20, 1e-3f);
  EXPECT_LT(cam.world_to_screen_point(cam.object().position() - cam.object().forward()).z, 0.f);  // behind
}

TEST_F(CameraTest, PixelRectFollowsTheViewport) {
  Camera& cam = add_camera("cam", {0, 0, 0});
  cam.rect = {0.5f, 0.5f, 0.5f, 0.5f};
  PixelRect p = cam.pixel_rect();
  EXPECT_EQ(p.x, 160);
  EXPECT_EQ(p.y, 90);
  EXPECT_EQ(p.width, 160);
  EXPECT_EQ(p.height, 90);
  rs->set_viewport(1280, 720);
  EXPECT_FLOAT_EQ(cam.aspect(), 16.f / 9.f);
  EXPECT_EQ(cam.pixel_rect().width, 640);
}

}  // namespace
}  // namespace render_test
