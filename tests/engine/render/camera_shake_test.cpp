// Camera shake: one shake per enable, then the pose comes back and the component switches off.
#include "render_fixture.h"

namespace render_test {
namespace {

using CameraShakeTest = RenderWorld;

// Moves its object a metre along +Z every frame, like a camera rig would.
struct Walker : Component {
  ENGINE_COMPONENT(Walker)
 public:
  void update() override { object().translate(Vec3(0, 0, 1), Space::World); }
};
ENGINE_REGISTER(Walker)

TEST_F(CameraShakeTest, PlaysOncePerEnableAndRestoresThePose) {
  Object& cam = w.create("cam");
  cam.set_local_position({1, 2, 3});
  auto* shake = cam.add_component<CameraShake>();
  shake->set_enabled(false);  // the way scenes carry it
  shake->duration = 0.2f;
  shake->magnitude = 0.5f;
  w.run_frames(5, 0.02f);
  EXPECT_EQ(cam.local_position(), Vec3(1, 2, 3));

  for (int round = 0; round < 2; ++round) {
    shake->set_enabled(true);
    EXPECT_TRUE(shake->shaking());
    int moved = 0;
    float last = 0;
    for (int i = 0; i < 9; ++i) {  // 0.18 s of the 0.2 s shake
      w.step(0.02f);
      float off = distance(cam.local_position(), Vec3(1, 2, 3));
      EXPECT_LE(off, 0.5f + 1e-5f);
      moved += off > 1e-4f;
      last = off;
      EXPECT_TRUE(shake->enabled());
    }
    EXPECT_GE(moved, 8);
    EXPECT_LE(last, 0.5f * (1.f - 0.18f / 0.2f) + 1e-5f);  // it dies away
    w.run_frames(3, 0.02f);
    EXPECT_FALSE(shake->enabled()) << "round " << round;
    EXPECT_FALSE(shake->shaking());
    EXPECT_EQ(cam.local_position(), Vec3(1, 2, 3)) << "round " << round;
    w.run_frames(5, 0.02f);
    EXPECT_EQ(cam.local_position(), Vec3(1, 2, 3));  // and it stays put
  }
}

TEST_F(CameraShakeTest, KeepsOtherMotionAndStopsCleanlyWhenCutShort) {
  Object& cam = w.create("cam");
  cam.add_component<Walker>();
  auto* shake = cam.add_component<CameraShake>();
  shake->duration = 0.1f;
  // Enabled on creation: it plays at once. Ten frames: the walker moved ten metres, the shake
  // is over and has taken its offset back.
  w.run_frames(10, 0.02f);
  EXPECT_FALSE(shake->enabled());
  EXPECT_NEAR(distance(cam.local_position(), Vec3(0, 0, 10)), 0.f, 1e-5f);

  shake->duration = 5.f;
  shake->set_enabled(true);
  w.run_frames(3, 0.02f);
  EXPECT_GT(distance(cam.local_position(), Vec3(0, 0, 13)), 1e-4f);
  shake->set_enabled(false);  // switched off mid-shake: the offset goes with it
  EXPECT_NEAR(distance(cam.local_position(), Vec3(0, 0, 13)), 0.f, 1e-5f);
}

TEST_F(CameraShakeTest, RunsOnUnscaledTime) {
  Object& cam = w.create("cam");
  auto* shake = cam.add_component<CameraShake>();
  shake->duration = 0.1f;
  Time::set_time_scale(0);
  w.run_frames(8, 0.02f);
  Time::set_time_scale(1);
  EXPECT_FALSE(shake->enabled());
  EXPECT_EQ(cam.local_position(), Vec3(0.f));
}

}  // namespace
}  // namespace render_test
