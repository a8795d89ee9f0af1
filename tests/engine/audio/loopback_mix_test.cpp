// The OpenAL backend on OpenAL's loopback device: the samples a player would hear are rendered into
// memory and compared with the clips that went in. Needs no sound card.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "sound_files.h"

namespace {

constexpr int kRate = 48000;
// OpenAL ramps a new voice's gain in over its first samples; compare after that.
constexpr size_t kRamp = 256;

std::shared_ptr<const eng::AudioClip> tone(double seconds, double hz, double amplitude) {
  eng::audio::Pcm pcm;
  pcm.sample_rate = kRate;
  pcm.channels = 1;
  pcm.samples = sound_files::sine(kRate, 1, seconds, hz, amplitude);
  return eng::AudioClip::from_pcm("tone", std::move(pcm));
}

double rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// Least-squares gain of `out` against `in` over [from, to), and the worst residual left.
struct Fit {
  double gain = 0;
  double worst = 0;
};
Fit fit(const std::vector<float>& out, const std::vector<float>& in, size_t from, size_t to) {
  double xy = 0, xx = 0;
  for (size_t i = from; i < to; ++i) {
    xy += out[i] * in[i];
    xx += in[i] * in[i];
  }
  Fit f;
  f.gain = xy / xx;
  for (size_t i = from; i < to; ++i) f.worst = std::max(f.worst, std::abs(out[i] - f.gain * in[i]));
  return f;
}

class LoopbackMix : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    auto b = eng::audio::OpenALBackend::open_loopback(kRate, 1, &why);
    ASSERT_TRUE(b) << why;
    backend = b.get();
    world.set_fixed_frame_time(0.02f);
    eng::AudioSystem::of(world).set_backend(std::move(b));
    source = world.create("speaker").add_component<eng::AudioSource>();
    source->play_on_awake = false;
  }
  // Renders `seconds` of output, one game frame per 20 ms rendered.
  std::vector<float> render(double seconds) {
    size_t frames = static_cast<size_t>(seconds * kRate);
    std::vector<float> out(frames);
    const size_t per_frame = kRate / 50;
    for (size_t at = 0; at < frames; at += per_frame) {
      size_t n = std::min(per_frame, frames - at);
      backend->render(out.data() + at, static_cast<int>(n));
      world.step(0.02f);
    }
    return out;
  }
  // The output gain of a lone voice at gain 1 (the device's panning of a centred mono voice).
  double unit_gain() {
    auto probe = tone(0.1, 500, 0.3);
    auto* s = world.create("probe").add_component<eng::AudioSource>();
    s->play_on_awake = false;
    s->clip = probe;
    s->play();
    auto out = render(0.1);
    return fit(out, probe->to_float(), kRamp, probe->frames()).gain;
  }

  eng::World world{SNIPER_ASSET_DIR};
  eng::audio::OpenALBackend* backend = nullptr;
  eng::AudioSource* source = nullptr;
};

TEST_F(LoopbackMix, AClipComesOutAsItWentInThenSilence) {
  auto clip = tone(0.25, 440, 0.5);
  source->clip = clip;
  source->play();
  auto out = render(0.5);
  Fit f = fit(out, clip->to_float(), kRamp, clip->frames());
  EXPECT_GT(f.gain, 0.5);
  EXPECT_LT(f.worst, 0.01);
  EXPECT_LT(rms(out, clip->frames() + 64, out.size()), 1e-4);
  EXPECT_FALSE(source->is_playing());
}

TEST_F(LoopbackMix, VolumeOneShotScaleAndListenerVolumeScaleTheOutput) {
  double g = unit_gain();
  ASSERT_GT(g, 0.5);
  auto clip = tone(0.2, 440, 0.1);
  struct Case {
    float volume, scale, listener;
    double expected;
  } cases[] = {{0.5f, 1, 1, 0.5}, {1, 5, 1, 5.0}, {0.4f, 2, 1, 0.8}, {1, 1, 0.25f, 0.25}, {1, 1, 0, 0}};
  for (const Case& c : cases) {
    source->volume = c.volume;
    eng::AudioListener::set_volume(c.listener);
    source->play_one_shot(clip, c.scale);
    auto out = render(0.2);
    Fit f = fit(out, clip->to_float(), kRamp, clip->frames() - 64);
    EXPECT_NEAR(f.gain / g, c.expected, 0.02) << "volume " << c.volume << " scale " << c.scale;
  }
}

TEST_F(LoopbackMix, AOneShotAddsToTheSoundingClip) {
  double g = unit_gain();
  auto music = tone(0.5, 300, 0.3);
  auto shot = tone(0.2, 1250, 0.2);
  source->clip = music;
  source->play();
  source->play_one_shot(shot, 1.f);
  auto out = render(0.3);
  auto a = music->to_float();
  auto b = shot->to_float();
  double worst = 0;
  for (size_t i = kRamp; i < shot->frames() - 64; ++i) worst = std::max(worst, std::abs(out[i] - g * (a[i] + b[i])));
  EXPECT_LT(worst, 0.01);
  // After the one-shot the clip goes on alone.
  Fit rest = fit(out, a, shot->frames() + 64, out.size());
  EXPECT_NEAR(rest.gain, g, 0.01);
  EXPECT_TRUE(source->clip_playing());
  EXPECT_EQ(source->one_shots_playing(), 0);
}

TEST_F(LoopbackMix, PitchTwoEndsInHalfTheTimeAndALoopGoesOn) {
  const double sounding = 0.5 * unit_gain() / std::sqrt(2.0) * 0.8;  // rms of the tone, less a margin
  auto clip = tone(0.2, 440, 0.5);
  source->clip = clip;
  source->pitch = 2;
  source->play();
  auto out = render(0.3);
  EXPECT_GT(rms(out, kRamp, 4700), sounding);  // sounding until 0.1 s ...
  EXPECT_LT(rms(out, 4900, out.size()), 1e-4);  // ... and silent from just after it
  EXPECT_FALSE(source->is_playing());

  source->pitch = 1;
  source->loop = true;
  source->play();
  out = render(0.7);
  EXPECT_GT(rms(out, static_cast<size_t>(0.45 * kRate), out.size()), sounding);
  EXPECT_TRUE(source->is_playing());
}

TEST_F(LoopbackMix, ListenerPauseSilencesAndResumesWhereItWas) {
  const double sounding = 0.5 * unit_gain() / std::sqrt(2.0) * 0.8;
  auto clip = tone(0.3, 440, 0.5);
  source->clip = clip;
  source->play();
  render(0.1);
  eng::AudioListener::set_pause(true);
  auto paused = render(0.2);
  EXPECT_LT(rms(paused, 512, paused.size()), 1e-4);
  EXPECT_TRUE(source->is_playing());
  double at = source->time();
  EXPECT_NEAR(at, 0.1, 0.03);
  eng::AudioListener::set_pause(false);
  auto resumed = render(0.3);
  EXPECT_GT(rms(resumed, kRamp, static_cast<size_t>((0.3 - at - 0.01) * kRate)), sounding);
  EXPECT_FALSE(source->is_playing());
}

}  // namespace
