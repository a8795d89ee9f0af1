// What sound costs: checking and decoding clips, and per frame the bookkeeping of many voices
// (null backend) and the real mix (OpenAL loopback device, one 20 ms frame of 48 kHz stereo).
#include <benchmark/benchmark.h>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "sound_files.h"

namespace {
namespace sf = sound_files;

void BM_DecodeWav(benchmark::State& state) {
  std::string file = sf::wav(2, 44100, 16, sf::sine(44100, 2, 1.0, 440, 0.5));
  for (auto _ : state) benchmark::DoNotOptimize(eng::audio::decode_wav(file));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
  state.counters["audio_s_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeWav);

void BM_DecodeOgg(benchmark::State& state) {
  std::string file = sf::ogg(2, 44100, sf::to_float(sf::sine(44100, 2, 1.0, 440, 0.5)));
  for (auto _ : state) benchmark::DoNotOptimize(eng::audio::decode_ogg(file));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
  state.counters["audio_s_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeOgg);

// What an Ogg clip costs at load now: the page and header check, the decode left for its first play.
void BM_ProbeOgg(benchmark::State& state) {
  std::string file = sf::ogg(2, 44100, sf::to_float(sf::sine(44100, 2, 1.0, 440, 0.5)));
  for (auto _ : state) benchmark::DoNotOptimize(eng::audio::probe_ogg(file));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
  state.counters["audio_s_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProbeOgg);

std::shared_ptr<const eng::AudioClip> clip(int rate, double seconds) {
  eng::audio::Pcm pcm;
  pcm.sample_rate = rate;
  pcm.channels = 1;
  pcm.samples = sf::sine(rate, 1, seconds, 440, 0.2);
  return eng::AudioClip::from_pcm("bench", std::move(pcm));
}

// One world frame with N sources each sounding a looping clip and asked is_playing every frame.
void BM_FrameWithSources(benchmark::State& state) {
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  auto c = clip(8000, 1.0);
  std::vector<eng::AudioSource*> sources;
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = w.create("s").add_component<eng::AudioSource>();
    s->clip = c;
    s->loop = true;
    s->play();
    sources.push_back(s);
  }
  int playing = 0;
  for (auto _ : state) {
    w.step(0.02f);
    for (auto* s : sources) playing += s->is_playing();
  }
  benchmark::DoNotOptimize(playing);
}
BENCHMARK(BM_FrameWithSources)->Arg(1)->Arg(16)->Arg(64)->Arg(128);

// Mixing one 20 ms frame on the loopback device with N voices (clips at the device rate, and at
// 22050 Hz so every voice is resampled).
void BM_LoopbackMixFrame(benchmark::State& state) {
  auto backend = eng::audio::OpenALBackend::open_loopback(48000, 2);
  if (!backend) {
    state.SkipWithError("no loopback device");
    return;
  }
  auto c = clip(static_cast<int>(state.range(1)), 2.0);
  eng::audio::VoiceParams p;
  p.loop = true;
  p.gain = 0.05f;
  for (int i = 0; i < state.range(0); ++i) backend->play(c, p);
  std::vector<float> out(960 * 2);
  for (auto _ : state) backend->render(out.data(), 960);
  state.counters["frame_budget_pct"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 0.02 / 100, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoopbackMixFrame)->Args({1, 48000})->Args({16, 48000})->Args({64, 48000})->Args({16, 22050})->Args({64, 22050});

}  // namespace
