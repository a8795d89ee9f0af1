// One real frame through the GLES backend on a headless EGL context, checked pixel by pixel.
#include "render_fixture.h"

namespace render_test {
namespace {

float colour_distance(const Color& a, const Vec3& b) { return glm::length(Vec3(a) - b); }

TEST(OffscreenGles, GroundSkyAndDenseFog) {
  std::string why;
  auto ctx = OffscreenContext::create(320, 180, &why);
  if (!ctx) GTEST_SKIP() << "no headless EGL context on this machine: " << why;

  // Declared after the context so it is torn down (with the backend) while the context lives.
  World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  RenderSystem& rs = RenderSystem::of(w);
  rs.set_backend(std::make_unique<GlesBackend>());
  rs.set_viewport(320, 180);

  const Vec3 sky_top(0.1f, 0.25f, 0.8f), sky_horizon(0.7f, 0.8f, 0.95f);
  const Vec3 fog(0.9f, 0.55f, 0.25f), ground(0.3f, 0.6f, 0.2f), ambient(0.2f);
  auto* env = w.create("env").add_component<RenderSettings>();
  env->sky_top = Color(sky_top, 1);
  env->sky_horizon = Color(sky_horizon, 1);
  env->ambient_color = Color(ambient, 1);
  env->fog = true;
  env->fog_color = Color(fog, 1);
  env->fog_density = 0.05f;

  Object& sun = w.create("sun");
  sun.set_rotation(look_rotation(-kUp, kForward));  // straight down
  sun.add_component<Light>()->color = Color(1.f);

  Object& floor = w.create("ground");
  auto* r = floor.add_component<MeshRenderer>();
  r->primitive.shape = Shape::Plane;
  r->primitive.size = Vec3(2000, 0, 2000);
  r->primitive.resolution = 8;
  auto mat = std::make_shared<Material>();
  mat->color = Color(ground, 1);
  r->material = mat;

  // Eye 2 m up, looking 10 degrees below the horizon with a 60 degree vertical view.
  Object& eye = w.create("eye");
  eye.set_tag("MainCamera");
  eye.set_position({0, 2, 0});
  eye.set_rotation(look_rotation(Vec3(0, -std::sin(10 * kDeg2Rad), std::cos(10 * kDeg2Rad))));
  auto* cam = eye.add_component<Camera>();
  cam->field_of_view = 60;
  cam->far_clip = 3000;

  w.step(0.02f);
  Image img = ctx->read_pixels();
  ASSERT_EQ(img.width, 320);
  ASSERT_EQ(img.height, 180);

  // Top rows: sky, 20 degrees above the horizon, somewhere between the horizon and top colours,
  // and untouched by the fog.
  for (int x : {5, 160, 314}) {
    Color c = pixel_color(img, x, 178);
    for (int ch = 0; ch < 3; ++ch) {
      EXPECT_GE(c[ch], std::min(sky_top[ch], sky_horizon[ch]) - 0.02f) << "x " << x << " channel " << ch;
      EXPECT_LE(c[ch], std::max(sky_top[ch], sky_horizon[ch]) + 0.02f) << "x " << x << " channel " << ch;
    }
    EXPECT_GT(colour_distance(c, fog), 0.3f);
  }
  // Row 110 looks about 2.7 degrees down: ground some 40 m away, where fog hides it all but ~1%.
  EXPECT_LT(colour_distance(pixel_color(img, 160, 110), fog), 0.05f) << "distant ground should be fog";
  // The bottom row meets the ground about 3 m away: lit ground colour (ambient + full sun), 2% fog.
  Vec3 lit = ground * (ambient + Vec3(1.f));
  Color near = pixel_color(img, 160, 1);
  EXPECT_LT(colour_distance(near, lit), 0.05f) << "near ground " << near.r << " " << near.g << " " << near.b;

  // The real backend issues exactly the draws the null one counts.
  FrameStats real = rs.last_frame();
  EXPECT_EQ(real.draw_calls, 2);  // sky + ground
  rs.set_backend(nullptr);
  rs.render(w);
  EXPECT_EQ(rs.last_frame().draw_calls, real.draw_calls);
  EXPECT_EQ(rs.last_frame().triangles, real.triangles);
}

}  // namespace
}  // namespace render_test
