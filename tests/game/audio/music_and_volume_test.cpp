/*
 * Covers the level music, the components that carry the volume settings, and the interface sounds.
 * A setting travels from a slider to the preferences and the global level, and a follower copies
 * the stored value into its audio source and the same global level. Cues and interface sounds
 * scale their gain by the effects level, while a win also turns the music down for the length of
 * its line. Each test builds only the objects it needs and steps the world in frames of 0.02 s.
 */
#include "audio_fixture.h"
#include "engine/ui/slider.h"
#include "game/audio/AudioPause.h"
#include "game/audio/effects_volume.h"
#include "game/audio/ingame_music.h"
#include "game/audio/play_fx.h"
#include "game/audio/volume_sliders.h"
#include "game/names.h"

namespace audio_test {
namespace {

class Music : public AudioFixture {
 protected:
  // Builds a music object whose source has a clip of its own, different from clip1 and clip2, so a
  // test can tell the starting track from a selected one.
  game::ingame_music& make_music() {
    auto& o = w.create("music");
    // The cue player finds the music by this tag, so the music has to exist before make_cue_player
    // runs its first frame.
    o.set_tag("ingame_music");
    auto* src = o.add_component<eng::AudioSource>();
    // With this off, any music heard was started by the ingame_music component and not by the
    // source itself.
    src->play_on_awake = false;
    src->loop = true;
    src->clip = tone("level_theme", 2.f);
    auto* m = o.add_component<game::ingame_music>();
    m->clip1 = tone("clip1", 2.f);
    m->clip2 = tone("clip2", 2.f);
    return *m;
  }
  eng::AudioSource& source_of(eng::Component& c) { return *c.object().get_component<eng::AudioSource>(); }
};

TEST_F(Music, PlaysItsSourceClipFromTheFirstFrame) {
  auto& m = make_music();
  w.step(0.02f);
  EXPECT_TRUE(source_of(m).clip_playing());
  EXPECT_TRUE(hearing("level_theme"));
}

TEST_F(Music, ChangeMusicOneSelectsTheFirstTrackAnythingElseTheSecond) {
  auto& m = make_music();
  w.step(0.02f);
  struct Case {
    int i;
    const char* track;
  };
  // Only 1 selects clip1; 0, 2 and 7 all give clip2. Ending on 1 shows that switching back works
  // too.
  for (Case c : {Case{1, "clip1"}, Case{0, "clip2"}, Case{2, "clip2"}, Case{7, "clip2"}, Case{1, "clip1"}}) {
    SCOPED_TRACE(c.i);
    m.object().send_message("change_music", eng::arg(c.i));
    EXPECT_EQ(source_of(m).clip->name(), c.track);
    ASSERT_EQ(heard().size(), 1u);  // the old track stopped
    EXPECT_EQ(heard()[0].clip, c.track);
  }
}

// The line lasts 0.5 s. After 20 frames, 0.4 s, the music is still at 0; after 30 frames, 0.6 s,
// it is back at 1.
TEST_F(Music, MissionAccomplishedDucksTheMusicForTheLineThenRestoresIt) {
  auto& m = make_music();
  auto& cues = make_cue_player(0.5f);
  EXPECT_EQ(cues.main_menu_music.get(), &m.object());
  cues.play_mission_accomplished();
  EXPECT_FLOAT_EQ(source_of(m).volume, 0.f);
  w.run_frames(20, 0.02f);
  EXPECT_FLOAT_EQ(source_of(m).volume, 0.f);
  w.run_frames(10, 0.02f);
  EXPECT_FLOAT_EQ(source_of(m).volume, 1.f);
}

TEST_F(Music, AWinWithTheSoundSettingAtZeroLeavesTheMusicAlone) {
  auto& m = make_music();
  auto& cues = make_cue_player();
  // 0.4 is neither 0 nor 1, so both turning the music down and restoring it to full volume would
  // be noticed.
  source_of(m).volume = 0.4f;
  game::GameManager1::sound_volume = 0;
  cues.play_mission_accomplished();
  EXPECT_FLOAT_EQ(source_of(m).volume, 0.4f);
}

// No music object exists when the cue player starts, so the win line has to cope with having
// nothing to turn down.
TEST_F(Music, MissionAccomplishedWithoutAMusicObjectStillPlays) {
  auto& cues = make_cue_player();
  cues.play_mission_accomplished();
  ASSERT_EQ(heard().size(), 1u);
  EXPECT_EQ(heard()[0].clip.rfind("mission_accom#", 0), 0u);
}

// ---- volume follower ----

class Volume : public AudioFixture {};

TEST_F(Volume, FollowerCopiesTheStoredSettingIntoItsSourceAndTheGlobalLevel) {
  struct Case {
    bool is_music;
    const char* key;  // nullptr: the key is absent
    float stored;
    float expect;
  };
  const Case cases[] = {
      {false, nullptr, 0, 0},  // before the main menu ran: silent
      {false, "sound_value", 0.8f, 0.8f},
      {true, nullptr, 0, 0},
      {true, "music_value", 0.4f, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key ? c.key : "absent") + (c.is_music ? " music" : " sound"));
    // A new store for each case, so a key written by the previous one doesn't make an absent key
    // look present.
    eng::set_prefs(eng::PrefsStore::open_in_memory());
    if (c.key) eng::prefs().set_float(c.key, c.stored);
    // A value no case expects: the follower has to replace its own level and leave the other one
    // at 0.77.
    game::GameManager1::sound_volume = game::GameManager1::music_volume = 0.77f;
    auto& o = w.create("speaker");
    // isMusic decides which key and which level are used, so it is set before the component is
    // activated.
    o.set_active(false);
    auto* src = o.add_component<eng::AudioSource>();
    auto* f = o.add_component<game::AudioPause>();
    f->isMusic = c.is_music;
    o.set_active(true);
    // The stored volume is in place on activation, before any frame has run.
    EXPECT_FLOAT_EQ(src->volume, c.expect);
    src->volume = 1;  // someone else turns it up; the follower wins within the frame
    w.step(0.02f);
    EXPECT_FLOAT_EQ(src->volume, c.expect);
    EXPECT_FLOAT_EQ(c.is_music ? game::GameManager1::music_volume : game::GameManager1::sound_volume, c.expect);
    EXPECT_FLOAT_EQ(c.is_music ? game::GameManager1::sound_volume : game::GameManager1::music_volume, 0.77f);
    // The old follower has to be gone before the next case, or it could go on writing its global
    // level over the 0.77 set there.
    w.destroy(o);
    w.step(0.02f);
  }
}

// ---- sliders ----

template <class S>
struct SliderRig {
  eng::ui::Slider* slider;
  S* driver;
};

// Puts a slider and its driver S on one object and links them while it is inactive, so that
// sen_slider is set when the driver starts. S needs a sen_slider field, and on_slider_change for
// the tests that drag.
template <class S>
SliderRig<S> make_slider(eng::World& w) {
  auto& o = w.create("volume_slider");
  o.set_active(false);
  auto* sl = o.add_component<eng::ui::Slider>();
  sl->min_value = -1;  // a slider whose own range is wider: the setting must still stay in [0, 1]
  sl->max_value = 2;
  auto* d = o.add_component<S>();
  d->sen_slider = sl;
  o.set_active(true);
  return {sl, d};
}

// With no stored setting the slider writes 0.5 to the preferences, the handle and the global
// level. A follower in the same situation only reads the value and gives 0.
TEST_F(Volume, ASliderShownBeforeAnySettingStoresAndShowsTheMiddle) {
  auto rig = make_slider<game::sound_value>(w);
  w.step(0.02f);
  EXPECT_FLOAT_EQ(eng::prefs().get_float(game::keys::sound_value), 0.5f);
  EXPECT_FLOAT_EQ(rig.slider->value(), 0.5f);
  EXPECT_FLOAT_EQ(game::GameManager1::sound_volume, 0.5f);
}

TEST_F(Volume, SlidersStoreTheirValueClampedToZeroOne) {
  struct Case {
    float dragged;
    float stored;
  };
  // The slider's range of -1 to 2 lets both outer values through, so the clamp has to come from
  // the driver: -0.5 becomes 0, 1.5 becomes 1, and 0.3 is kept.
  for (Case c : {Case{-0.5f, 0.f}, Case{1.5f, 1.f}, Case{0.3f, 0.3f}}) {
    SCOPED_TRACE(c.dragged);
    auto sound = make_slider<game::sound_value>(w);
    auto music = make_slider<game::music_value>(w);
    // Moves the handle without calling listeners, so the explicit on_slider_change below is the
    // only thing that handles the drag.
    sound.slider->set_value_without_notify(c.dragged);
    sound.driver->on_slider_change();
    music.slider->set_value_without_notify(c.dragged);
    music.driver->on_slider_change();
    EXPECT_FLOAT_EQ(eng::prefs().get_float(game::keys::sound_value), c.stored);
    EXPECT_FLOAT_EQ(eng::prefs().get_float(game::keys::music_value), c.stored);
    // The handle itself is moved back to the clamped value, so the screen and the stored setting
    // agree.
    EXPECT_FLOAT_EQ(sound.slider->value(), c.stored);
    EXPECT_FLOAT_EQ(game::GameManager1::sound_volume, c.stored);
    EXPECT_FLOAT_EQ(game::GameManager1::music_volume, c.stored);
  }
}

// ---- interface sounds ----

class InterfaceSounds : public AudioFixture {};

// Sends each message once at full volume and once muted. The clip plays at scale 2, hence a gain
// of 2 at volume 1. play_click_sound and Click are two names for the same sound.
TEST_F(InterfaceSounds, EachMessagePlaysItsClipTwiceAsLoudAndNoneWhileMuted) {
  auto& cam = w.create("camera");
  cam.set_tag("MainCamera");
  auto* src = cam.add_component<eng::AudioSource>();
  src->play_on_awake = false;
  auto* fx = cam.add_component<game::play_fx>();
  fx->click_sound = tone("click", 0.1f);
  fx->play_sound = tone("play", 0.1f);
  fx->buy_sound = tone("buy", 0.1f);
  fx->next_sound = tone("next", 0.1f);
  fx->lock_sound = tone("lock", 0.1f);
  const std::pair<const char*, const char*> cases[] = {
      {"play_click_sound", "click"}, {"Click", "click"}, {"Play", "play"},
      {"Buy", "buy"}, {"Next", "next"}, {"Lock", "lock"}};
  for (auto [msg, clip] : cases) {
    SCOPED_TRACE(msg);
    silence_all();
    game::GameManager1::sound_volume = 1;
    cam.send_message(msg, eng::MessageOptions::DontRequireReceiver);
    ASSERT_EQ(heard().size(), 1u);
    EXPECT_EQ(heard()[0].clip, clip);
    EXPECT_FLOAT_EQ(heard()[0].gain, 2.f);
    // Ends the audible voice first, so the empty list below speaks only for the muted message.
    silence_all();
    game::GameManager1::sound_volume = 0;
    cam.send_message(msg, eng::MessageOptions::DontRequireReceiver);
    EXPECT_TRUE(heard().empty());
  }
}

}  // namespace
}  // namespace audio_test

namespace audio_test {
namespace {

TEST_F(AudioFixture, SoundsThatStartByThemselvesFollowTheEffectsVolume) {
  // An engine loop at its own volume 0.6 and one without the follower, side by side.
  auto make = [&](const char* name, bool follows) {
    auto& o = w.create(name);
    auto* src = o.add_component<eng::AudioSource>();
    src->volume = 0.6f;
    src->loop = true;
    src->clip = tone(name, 1.f);
    src->play();
    // Added after the source's volume is set, so 0.6 is the base that the effects level scales.
    if (follows) o.add_component<game::effects_volume>();
    return src;
  };
  auto* engine = make("engine", true);
  auto* other = make("other", false);
  struct Case {
    float effects, expected;
  };
  // Each result is the base 0.6 times the level: 0.5 gives 0.3 and 0.8 gives 0.48. The step from 0
  // to 0.8 matters, because a component that kept multiplying the current volume would be stuck at
  // 0.
  for (const Case& c : {Case{1, 0.6f}, Case{0.5f, 0.3f}, Case{0, 0}, Case{0.8f, 0.48f}}) {
    game::GameManager1::sound_volume = c.effects;
    w.step(0.02f);
    EXPECT_FLOAT_EQ(engine->volume, c.expected) << c.effects;
    EXPECT_FLOAT_EQ(other->volume, 0.6f);
  }
  game::GameManager1::sound_volume = 0;
  w.step(0.02f);
  bool found = false;
  for (const Heard& h : heard()) {
    if (h.clip != "engine") continue;
    found = true;
    EXPECT_FLOAT_EQ(h.gain, 0.f);  // still looping, silent
  }
  // Without this the loop would pass even if the engine had no voice at all; a muted loop has to
  // keep running so that it can be heard again later.
  EXPECT_TRUE(found);
  EXPECT_TRUE(engine->clip_playing());
}

}  // namespace
}  // namespace audio_test
