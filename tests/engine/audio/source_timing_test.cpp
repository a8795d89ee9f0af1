// AudioSource on the null backend: how long things sound, in frames of 0.02 s of real time.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/core.h"

namespace {

constexpr float kFrame = 0.02f;

// The sample value is constant because these tests look at length, position and voice settings,
// not at the sound. 0.5 s at the default rate is 4000 samples.
std::shared_ptr<const eng::AudioClip> clip_of(double seconds, int rate = 8000) {
  eng::audio::Pcm pcm;
  pcm.sample_rate = rate;
  pcm.channels = 1;
  pcm.samples.assign(static_cast<size_t>(seconds * rate), 1000);
  return eng::AudioClip::from_pcm("clip" + std::to_string(seconds), std::move(pcm));
}

// A world with one silent source. Turning play_on_awake off means a voice starts only when a test
// asks for one, so voice counts start from zero.
struct Fixture {
  eng::World world{SNIPER_ASSET_DIR};
  eng::AudioSource* source = nullptr;
  Fixture() {
    world.set_fixed_frame_time(kFrame);
    eng::Random::seed(1);
    source = world.create("speaker").add_component<eng::AudioSource>();
    source->play_on_awake = false;
  }
  // Looks the backend up on each call, so after set_backend it returns the new one. Don't keep the
  // reference across a swap.
  eng::audio::AudioBackend& backend() { return eng::AudioSystem::of(world).backend(); }
};

// One row: settings applied before play(), the frames to run, and the state expected then.
// Position is frames * 0.02 * pitch, less whole clip lengths when looping: 30 frames at pitch 2 is
// 1.2 s, which wraps twice to 0.2. A clip that has ended reads 0, not its length. Time scale takes
// no part in the sum.
struct TimingCase {
  const char* name;
  float pitch;
  bool loop;
  float time_scale;
  int frames;
  bool playing;
  // For the 1000-frame loop, 20 s is exactly 40 rounds, so a position just short of the wrap would
  // read near 0.5 and fail.
  float time;  // expected position in the clip afterwards
};

// The clip lasts 0.5 s: 25 frames at pitch 1.
const TimingCase kTiming[] = {
    {"one frame short of the end", 1, false, 1, 24, true, 0.48f},
    {"ends after its length", 1, false, 1, 25, false, 0},
    {"pitch 2 takes half the time", 2, false, 1, 12, true, 0.48f},
    {"pitch 2 ends after half the length", 2, false, 1, 13, false, 0},
    {"pitch 0.5 takes twice the time", 0.5f, false, 1, 49, true, 0.49f},
    {"pitch 0.5 ends after twice the length", 0.5f, false, 1, 50, false, 0},
    {"a loop keeps playing and wraps", 1, true, 1, 30, true, 0.1f},
    {"a loop at pitch 2 wraps faster", 2, true, 1, 30, true, 0.2f},
    {"a loop plays on long after", 1, true, 1, 1000, true, 0},
    {"time scale 0 does not hold audio", 1, false, 0, 25, false, 0},
    {"slow motion does not stretch audio", 1, false, 0.25f, 24, true, 0.48f},
    {"slow motion still ends on time", 1, false, 0.25f, 25, false, 0},
};

// Each row gets its own world, so no voice carries over from the row before. The pairs of rows one
// frame apart pin the end of the clip to a single frame: at pitch 2, 12 frames reach 0.48 s and
// the 13th passes 0.5 s.
TEST(AudioSourceTiming, PlaysForTheClipLengthOverPitchInRealTime) {
  auto clip = clip_of(0.5);
  for (const TimingCase& c : kTiming) {
    Fixture f;
    f.source->clip = clip;
    f.source->pitch = c.pitch;
    f.source->loop = c.loop;
    // The time scale is a global setting, not a field of the source, so each row sets it,
    // including those that want 1.
    eng::Time::set_time_scale(c.time_scale);
    f.source->play();
    EXPECT_TRUE(f.source->is_playing()) << c.name;
    f.world.run_frames(c.frames, kFrame);
    EXPECT_EQ(f.source->is_playing(), c.playing) << c.name;
    EXPECT_EQ(f.source->clip_playing(), c.playing) << c.name;
    EXPECT_NEAR(f.source->time(), c.time, 1e-4) << c.name;
    EXPECT_FLOAT_EQ(f.source->clip_length(), 0.5f) << c.name;
  }
}

// Follows two voices of different length on one source. The 1.0 s shot starts at frame 10, so the
// clip ends at frame 25 and the shot at frame 60.
TEST(AudioSourceTiming, OneShotsSoundOnTopAndCountAsPlaying) {
  Fixture f;
  auto music = clip_of(0.5);
  auto shot = clip_of(1.0);
  f.source->clip = music;
  f.source->volume = 0.5f;
  f.source->play();
  f.world.run_frames(10, kFrame);
  f.source->play_one_shot(shot, 2.f);

  // The main clip went on where it was; the one-shot sounds beside it at volume times its scale.
  EXPECT_NEAR(f.source->time(), 0.2f, 1e-4);
  auto voices = f.backend().voices();
  // Stops the test here on a wrong count, since the checks below index the list. They also rely on
  // the main clip coming first and the one-shot second.
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].clip, music);
  EXPECT_FLOAT_EQ(voices[0].params.gain, 0.5f);
  EXPECT_EQ(voices[1].clip, shot);
  // 0.5 volume times a scale of 2. The main voice keeps 0.5, so the scale belongs to the one-shot
  // alone.
  EXPECT_FLOAT_EQ(voices[1].params.gain, 1.0f);
  EXPECT_FALSE(voices[1].params.loop);

  f.world.run_frames(15, kFrame);  // the main clip is over, the one-shot is not
  EXPECT_FALSE(f.source->clip_playing());
  EXPECT_EQ(f.source->one_shots_playing(), 1);
  EXPECT_TRUE(f.source->is_playing());
  // 15 + 34 = 49 frames, or 0.98 s of the 1.0 s shot.
  f.world.run_frames(34, kFrame);
  EXPECT_TRUE(f.source->is_playing());
  f.world.run_frames(1, kFrame);  // 50 frames after the one-shot started
  EXPECT_FALSE(f.source->is_playing());
  EXPECT_TRUE(f.backend().voices().empty());
}

// No main clip is set, so is_playing() here depends on the one-shot alone, which lasts 0.1 s, or 5
// frames.
TEST(AudioSourceTiming, OneShotsOfALoopingSourceDoNotLoop) {
  Fixture f;
  f.source->loop = true;
  f.source->play_one_shot(clip_of(0.1), 1.f);
  f.world.run_frames(5, kFrame);
  EXPECT_FALSE(f.source->is_playing());
}

// Without the restart the clip would end 5 frames after the first 20. Still playing 24 frames
// later shows that the position really went back.
TEST(AudioSourceTiming, PlayRestartsTheClipAndStopSilencesEverything) {
  Fixture f;
  f.source->clip = clip_of(0.5);
  f.source->play();
  f.world.run_frames(20, kFrame);
  f.source->play();  // from the top again
  EXPECT_NEAR(f.source->time(), 0.f, 1e-6);
  // Still one voice: the restart replaces the old voice instead of adding a second beside it.
  EXPECT_EQ(f.backend().voices().size(), 1u);
  f.world.run_frames(24, kFrame);
  EXPECT_TRUE(f.source->is_playing());

  f.source->play_one_shot(clip_of(2.0));
  // Both the clip, with a frame left, and the 2 s one-shot must go at once, without a frame being
  // run.
  f.source->stop();
  EXPECT_FALSE(f.source->is_playing());
  EXPECT_TRUE(f.backend().voices().empty());
}

// A paused source still counts as playing. The 100 held frames are 2 s, four times the clip, so
// any progress during the pause would show. After it, 10 + 14 frames leave one to go.
TEST(AudioSourceTiming, PauseHoldsThePositionUntilUnpaused) {
  Fixture f;
  f.source->clip = clip_of(0.5);
  f.source->play();
  f.world.run_frames(10, kFrame);
  f.source->pause();
  f.world.run_frames(100, kFrame);
  EXPECT_TRUE(f.source->is_playing());
  EXPECT_NEAR(f.source->time(), 0.2f, 1e-4);
  f.source->unpause();
  f.world.run_frames(14, kFrame);
  EXPECT_TRUE(f.source->is_playing());
  f.world.run_frames(1, kFrame);
  EXPECT_FALSE(f.source->is_playing());
}

// Listener settings act on the whole mix rather than on one source. The cast is needed because
// listener_gain() is read from the null backend type, and it throws if another backend is
// installed.
TEST(AudioSourceTiming, ListenerPauseHoldsEveryVoiceAndVolumeReachesTheBackend) {
  Fixture f;
  auto& null = dynamic_cast<eng::audio::NullAudioBackend&>(f.backend());
  eng::AudioListener::set_volume(0.25f);
  EXPECT_FLOAT_EQ(null.listener_gain(), 0.25f);
  // Volume above 1 is clamped, so 3 reads back as 1.
  eng::AudioListener::set_volume(3.f);
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 1.f);

  f.source->clip = clip_of(0.5);
  f.source->play();
  eng::AudioListener::set_pause(true);
  f.source->play_one_shot(clip_of(0.1));  // started while paused: waits too
  f.world.run_frames(100, kFrame);
  EXPECT_EQ(f.source->one_shots_playing(), 1);
  EXPECT_NEAR(f.source->time(), 0.f, 1e-6);
  eng::AudioListener::set_pause(false);
  // 5 frames is the whole one-shot and 0.1 s of the clip: both start counting only when the pause
  // is lifted.
  f.world.run_frames(5, kFrame);
  EXPECT_EQ(f.source->one_shots_playing(), 0);
  EXPECT_NEAR(f.source->time(), 0.1f, 1e-4);
}

TEST(AudioSourceTiming, FieldChangesReachSoundingVoicesByTheEndOfTheFrame) {
  Fixture f;
  f.source->clip = clip_of(0.5);
  f.source->loop = true;
  f.source->play();
  f.source->play_one_shot(clip_of(1.0), 0.5f);
  struct Change {
    float volume;
    bool mute;
    float pitch;
    float main_gain, shot_gain, pitch_seen;
  } changes[] = {
      {0.8f, false, 1.5f, 0.8f, 0.4f, 1.5f},
      {0.8f, true, 1.f, 0.f, 0.f, 1.f},    // muted: silent, but still sounding
      {1.7f, false, 1.f, 1.f, 0.5f, 1.f},  // volume is clamped to 1
      {-1.f, false, 9.f, 0.f, 0.f, eng::audio::kMaxPitch},
  };
  for (const Change& c : changes) {
    f.source->volume = c.volume;
    f.source->mute = c.mute;
    f.source->pitch = c.pitch;
    f.world.step(kFrame);
    auto voices = f.backend().voices();
    // Two voices must remain even when muted or at gain 0, as silence must not end a voice.
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FLOAT_EQ(voices[0].params.gain, c.main_gain);
    EXPECT_FLOAT_EQ(voices[1].params.gain, c.shot_gain);
    EXPECT_FLOAT_EQ(voices[0].params.pitch, c.pitch_seen);
    EXPECT_FLOAT_EQ(voices[1].params.pitch, c.pitch_seen);
    EXPECT_TRUE(f.source->is_playing());
  }
  // Clearing loop must reach the voice already sounding. Pitch is still at the maximum from the
  // last row, so 30 frames, 0.6 s, are more than the 0.5 s clip needs.
  f.source->loop = false;
  f.world.run_frames(30, kFrame);
  EXPECT_FALSE(f.source->clip_playing());
}

// Ties playback to the object's active state. The object is hidden before the source is added,
// which leaves time to assign the clip before play_on_awake acts.
TEST(AudioSourceLifecycle, PlaysOnAwakeAndStopsWhenItsObjectIsHidden) {
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(kFrame);
  auto& o = w.create("music");
  o.set_active(false);
  auto* s = o.add_component<eng::AudioSource>();
  s->clip = clip_of(0.5);
  EXPECT_FALSE(s->is_playing());
  o.set_active(true);  // enable with play_on_awake
  EXPECT_TRUE(s->is_playing());
  w.run_frames(5, kFrame);
  // Hiding stops the voice rather than pausing it, which is why showing the object again starts
  // from 0 and not from 0.1 s.
  o.set_active(false);
  EXPECT_FALSE(s->is_playing());
  EXPECT_TRUE(eng::AudioSystem::of(w).backend().voices().empty());
  o.set_active(true);  // shown again: plays afresh from the top
  EXPECT_NEAR(s->time(), 0.f, 1e-6);
  EXPECT_TRUE(s->is_playing());
  w.destroy(o);
  // The voice is checked after a step has run, not straight after destroy().
  w.step(kFrame);
  EXPECT_TRUE(eng::AudioSystem::of(w).backend().voices().empty());
}

// Each refusal logs a different message, so the one capture can serve all three checks. It has to
// exist before the first play().
TEST(AudioSourceLifecycle, RefusesToPlayNothingOrWhileDisabledAndSaysSo) {
  Fixture f;
  eng::log::Capture log;
  f.source->play();
  EXPECT_TRUE(log.contains("has no clip to play"));
  f.source->play_one_shot(nullptr);
  EXPECT_TRUE(log.contains("play_one_shot was given no clip"));
  // The clip is set first, so the refusal below comes from the disabled source and not from a
  // missing clip.
  f.source->clip = clip_of(0.5);
  f.source->set_enabled(false);
  f.source->play();
  EXPECT_TRUE(log.contains("disabled or inactive"));
  EXPECT_FALSE(f.source->is_playing());
}

// Looks fields and ops up by name in the type description; a renamed field or op makes its lookup
// return null. It then starts the clip through a message instead of a direct call.
TEST(AudioSourceLifecycle, ASourceFromASceneFileLoadsItsClipAndFields) {
  Fixture f;
  auto& o = f.world.create("from_fields");
  auto* s = o.add_component<eng::AudioSource>();
  // The same description the scene loader uses: every field the scene may set is listed.
  for (const char* field : {"clip", "volume", "pitch", "loop", "play_on_awake", "mute", "spatial_blend"})
    EXPECT_NE(s->type().find_field(field), nullptr) << field;
  for (const char* op : {"play", "stop", "pause", "unpause"}) EXPECT_NE(s->type().find_op(op), nullptr) << op;
  s->clip = clip_of(0.25);
  o.send_message("play");
  EXPECT_TRUE(s->is_playing());
  // 0.25 s is 12.5 frames, so the clip ends during the 13th.
  f.world.run_frames(13, kFrame);
  EXPECT_FALSE(s->is_playing());
}

// The source must notice that its voice went with the old backend and report not playing, yet be
// able to play again with no other setup.
TEST(AudioBackendSwap, ReplacingTheBackendForgetsOldVoicesAndKeepsListenerSettings) {
  Fixture f;
  f.source->clip = clip_of(0.5);
  f.source->play();
  eng::AudioListener::set_volume(0.5f);
  eng::AudioSystem::of(f.world).set_backend(std::make_unique<eng::audio::NullAudioBackend>());
  EXPECT_FALSE(f.source->is_playing());
  // Fetched after the swap, so this is the new backend. The 0.5 was set before it was installed,
  // so the audio system must have passed it on.
  auto& fresh = dynamic_cast<eng::audio::NullAudioBackend&>(f.backend());
  EXPECT_FLOAT_EQ(fresh.listener_gain(), 0.5f);
  f.source->play();
  EXPECT_TRUE(f.source->is_playing());
}

}  // namespace
