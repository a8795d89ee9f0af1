// Sources in space: a positioned source is panned to the side it lies on as seen from the main
// camera and fades beyond 10 units; a flat source sits on the listener whatever its place.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio.h"
#include "engine/core/core.h"

namespace {

// One second of a constant sample value, 8000 mono samples at 8000 Hz. The tests below read the
// voice's parameters and never rendered output, so the waveform itself plays no part.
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
  // The gain is 10 over the distance once past 10 units, so 40 ahead gives 0.25. A yaw of 90 turns
  // the view from +z to +x: {5, 0, 0} is then straight ahead and {0, 0, 5} lies to the left. Half
  // blended mixes flat and positioned evenly: at 40 to the right, pan is 0.5 * 0 + 0.5 * 1 = 0.5
  // and gain is 0.5 * 1 + 0.5 * 0.25 = 0.625.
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
    // No frame is stepped before this read, so play() itself has to hand over a voice that is
    // already placed.
    auto voices = eng::AudioSystem::of(w).backend().voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_NEAR(eng::audio::heard_pan(voices[0].params), c.pan, 1e-3f);
    EXPECT_NEAR(eng::audio::heard_gain(voices[0].params), c.gain, 1e-3f);
  }
}

TEST(SpatialAudioSource, AMovingSourceIsFollowedFrameByFrame) {
  eng::World w{SNIPER_ASSET_DIR};
  w.set_fixed_frame_time(0.02f);
  w.create("camera").set_tag("MainCamera");
  auto& heli = w.create("heli");
  // From here the sideways share of the direction is 8 / sqrt(65), about 0.99, so the 0.9 bounds
  // leave some room on both sides.
  heli.set_position({-8, 0, 1});
  auto* src = heli.add_component<eng::AudioSource>();
  src->play_on_awake = false;
  src->loop = true;
  src->spatial_blend = 1;
  src->clip = tone();
  src->play();
  EXPECT_LT(eng::audio::heard_pan(eng::AudioSystem::of(w).backend().voices()[0].params), -0.9f);
  heli.set_position({8, 0, 1});
  w.step(0.02f);
  EXPECT_GT(eng::audio::heard_pan(eng::AudioSystem::of(w).backend().voices()[0].params), 0.9f);
}

TEST(SpatialAudioSource, TheDistanceModelFadesByInverseDistanceBetweenItsLimits) {
  struct Case {
    const char* name;
    eng::Vec3 at;
    float min_distance, max_distance;
    float gain;  // heard
  };
  // The expected gain is min_distance / d, with d the distance held between the two limits. For
  // example 400 with limits 10 and 100 counts as 100, giving 10 / 100 = 0.1, and 40 with a
  // reference of 20 gives 20 / 40 = 0.5.
  const std::vector<Case> cases = {
      {"within the reference distance", {0, 0, 6}, 10, 1000, 1},
      {"twice the reference distance", {0, 0, 20}, 10, 1000, 0.5f},
      {"four times", {0, 0, 40}, 10, 1000, 0.25f},
      {"above counts like ahead", {0, 40, 0}, 10, 1000, 0.25f},
      {"a larger reference carries further", {0, 0, 40}, 20, 1000, 0.5f},
      {"no quieter beyond the far limit", {0, 0, 400}, 10, 100, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::World w{SNIPER_ASSET_DIR};
    w.create("camera").set_tag("MainCamera");
    auto& speaker = w.create("gun");
    speaker.set_position(c.at);
    auto* src = speaker.add_component<eng::AudioSource>();
    src->play_on_awake = false;
    src->spatial_blend = 1;
    src->min_distance = c.min_distance;
    src->max_distance = c.max_distance;
    src->clip = tone();
    src->play();
    const auto voices = eng::AudioSystem::of(w).backend().voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_NEAR(eng::audio::heard_gain(voices[0].params), c.gain, 1e-3f);
    // The voice keeps the source's own volume; the distance model is applied by the backend.
    EXPECT_FLOAT_EQ(voices[0].params.gain, 1.f);
  }
}

TEST(SpatialAudioSource, BadDistanceFiguresNeverMakeANonFiniteGain) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (float bad : {nan, inf, -inf, 0.f, -5.f}) {
    eng::audio::Spatial s;
    s.on = true;
    s.z = 50;
    using S = eng::audio::Spatial;
    // Each round copies s afresh and spoils one field through a member pointer, so a bad value
    // never carries over into the next field's check.
    for (float S::*field : {&S::x, &S::reference_distance, &S::max_distance, &S::rolloff, &S::blend}) {
      S t = s;
      t.*field = bad;
      const float g = eng::audio::distance_gain(t);
      EXPECT_TRUE(std::isfinite(g)) << bad;
      EXPECT_GE(g, 0.f);
      EXPECT_LE(g, 1.f);
    }
  }
}

}  // namespace
