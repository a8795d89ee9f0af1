// Positioned sources on OpenAL's stereo loopback device: what a player would hear fades with
// distance by the distance model and comes from the side the source is on.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "sound_files.h"

namespace {

constexpr int kRate = 48000;
constexpr size_t kSettle = 2048;  // past OpenAL's gain ramp of a new voice

std::shared_ptr<const eng::AudioClip> tone(int channels) {
  eng::audio::Pcm pcm;
  pcm.sample_rate = kRate;
  pcm.channels = channels;
  pcm.samples = sound_files::sine(kRate, channels, 0.5, 440, 0.4);
  return eng::AudioClip::from_pcm("tone", std::move(pcm));
}

struct Ears {
  double left = 0, right = 0;
  double both() const { return std::sqrt(left * left + right * right); }
};

// Plays a looping tone from `at` (the listener at the origin, looking down +z) and measures each
// output channel.
Ears hear(const eng::Vec3& at, int clip_channels = 1) {
  std::string why;
  auto b = eng::audio::OpenALBackend::open_loopback(kRate, 2, &why);
  EXPECT_TRUE(b) << why;
  if (!b) return {};
  eng::audio::OpenALBackend* backend = b.get();
  eng::World w{SNIPER_ASSET_DIR};
  w.set_fixed_frame_time(0.02f);
  eng::AudioSystem::of(w).set_backend(std::move(b));
  w.create("camera").set_tag("MainCamera");
  auto& speaker = w.create("speaker");
  speaker.set_position(at);
  auto* src = speaker.add_component<eng::AudioSource>();
  src->play_on_awake = false;
  src->loop = true;
  src->spatial_blend = 1;
  src->clip = tone(clip_channels);
  src->play();
  w.step(0.02f);
  const size_t frames = kRate / 5;
  std::vector<float> out(frames * 2);
  backend->render(out.data(), static_cast<int>(frames));
  Ears e;
  for (size_t i = kSettle; i < frames; ++i) {
    e.left += out[2 * i] * out[2 * i];
    e.right += out[2 * i + 1] * out[2 * i + 1];
  }
  e.left = std::sqrt(e.left / static_cast<double>(frames - kSettle));
  e.right = std::sqrt(e.right / static_cast<double>(frames - kSettle));
  return e;
}

TEST(SpatialMix, ASourceTwiceAsFarIsHalfAsLoud) {
  struct Case {
    const char* name;
    eng::Vec3 near, far;
    int channels;
    double ratio;  // far over near
  };
  const Case cases[] = {
      {"ahead, 20 m and 40 m", {0, 0, 20}, {0, 0, 40}, 1, 0.5},
      {"behind, 30 m and 60 m", {0, 0, -30}, {0, 0, -60}, 1, 0.5},
      {"within the reference distance nothing fades", {0, 0, 4}, {0, 0, 8}, 1, 1.0},
      {"a stereo clip fades too", {0, 0, 20}, {0, 0, 40}, 2, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ears near = hear(c.near, c.channels), far = hear(c.far, c.channels);
    ASSERT_GT(near.both(), 1e-3);
    EXPECT_NEAR(far.both() / near.both(), c.ratio, 0.05);
  }
}

TEST(SpatialMix, ASourceOnTheLeftIsHeardOnTheLeft) {
  const Ears left = hear({-20, 0, 0}), right = hear({20, 0, 0}), ahead = hear({0, 0, 20});
  EXPECT_GT(left.left, 2 * left.right);
  EXPECT_GT(right.right, 2 * right.left);
  EXPECT_NEAR(ahead.left / ahead.right, 1.0, 0.05);
}

}  // namespace
