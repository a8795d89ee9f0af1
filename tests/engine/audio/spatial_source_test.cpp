// Sources in space: a positioned source is panned to the side it lies on as seen from the main
// camera and fades beyond 10 units; a flat source sits on the listener whatever its place.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/core.h"

namespace {

std::shared_ptr<const eng::AudioClip> tone() {
  eng::audio::Pcm pcm;
  pcm.sample_rate = 8000;
  pcm.channels = 1;
  pcm.samples.assign(8000, 1000);
  return eng::AudioClip::from_pcm("tone", std::move(pcm));
}

TEST(SpatialAudioSource, PanAndFalloffFollowWhereTheSourceIsSeenFromTheCamera) {
  struct Case {
    const char* name;
    eng::Vec3 at;
    float camera_yaw;  // degrees
    float blend;
    float pan, gain;   // expected
  };
  const std::vector<Case> cases = {
      {"ahead, near", {0, 0, 5}, 0, 1, 0, 1},
      {"to the right", {5, 0, 0}, 0, 1, 1, 1},
      {"to the left", {-5, 0, 0}, 0, 1, -1, 1},
      {"right, but the camera turned to face it", {5, 0, 0}, 90, 1, 0, 1},
      {"behind the turned camera it is on the left", {0, 0, 5}, 90, 1, -1, 1},
      {"far ahead fades", {0, 0, 40}, 0, 1, 0, 0.25f},
      {"half blended", {40, 0, 0}, 0, 0.5f, 0.5f, 0.625f},
      {"flat", {-40, 0, 0}, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::World w{SNIPER_ASSET_DIR};
    w.set_fixed_frame_time(0.02f);
    auto& cam = w.create("camera");
    cam.set_tag("MainCamera");
    cam.set_euler_angles({0, c.camera_yaw, 0});
    auto& speaker = w.create("speaker");
    speaker.set_position(c.at);
    auto* src = speaker.add_component<eng::AudioSource>();
    src->play_on_awake = false;
    src->spatial_blend = c.blend;
    src->clip = tone();
    src->play();
    auto voices = eng::AudioSystem::of(w).backend().voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_NEAR(voices[0].params.pan, c.pan, 1e-3f);
    EXPECT_NEAR(voices[0].params.gain, c.gain, 1e-3f);
  }
}

TEST(SpatialAudioSource, AMovingSourceIsFollowedFrameByFrame) {
  eng::World w{SNIPER_ASSET_DIR};
  w.set_fixed_frame_time(0.02f);
  w.create("camera").set_tag("MainCamera");
  auto& heli = w.create("heli");
  heli.set_position({-8, 0, 1});
  auto* src = heli.add_component<eng::AudioSource>();
  src->play_on_awake = false;
  src->loop = true;
  src->spatial_blend = 1;
  src->clip = tone();
  src->play();
  EXPECT_LT(eng::AudioSystem::of(w).backend().voices()[0].params.pan, -0.9f);
  heli.set_position({8, 0, 1});
  w.step(0.02f);
  EXPECT_GT(eng::AudioSystem::of(w).backend().voices()[0].params.pan, 0.9f);
}

}  // namespace
