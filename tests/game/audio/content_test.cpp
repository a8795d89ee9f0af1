// The shipped sound content: every field of the level's sound templates holds a real, decodable
// clip, and the cue record names only files that exist.
#include <nlohmann/json.hpp>

#include "audio_fixture.h"
#include "game/audio/AudioPause.h"
#include "game/audio/ingame_music.h"
#include "game/audio/play_fx.h"
#include "game/names.h"

namespace audio_test {
namespace {

// Loads the real templates and clips from the asset folder instead of generated tones, so a
// missing or damaged sound shows up here.
class SoundContent : public AudioFixture {
 protected:
  // The loaded template is dereferenced at once, so the id has to exist.
  eng::Object& instantiate(const char* id) { return w.instantiate(*w.assets().load<eng::Template>(id)); }
  // The first ASSERT leaves only this helper, which protects the dereferences below from a null
  // clip while the calling test goes on to the next field. The field name goes into each message
  // because many clips pass through here.
  static void expect_real(const game::Clip& c, const std::string& field) {
    ASSERT_TRUE(c) << field << " has no clip";
    EXPECT_GT(c->length(), 0.02f) << field;
    EXPECT_LT(c->length(), 20.f) << field;
    EXPECT_EQ(c->channels(), 1) << field;
    EXPECT_EQ(c->sample_rate(), 22050) << field;
    // Samples are counted across channels, so the total has to be frames times channels; a shorter
    // buffer means that decoding stopped early.
    EXPECT_EQ(c->samples().size(), c->frames() * static_cast<size_t>(c->channels())) << field << " does not decode to what it announces";
  }
};

TEST_F(SoundContent, TheCuePlayerTemplateFillsEveryClipAndListOfTheCuePlayer) {
  auto& o = instantiate("templates/interactive_sound");
  EXPECT_EQ(o.tag(), "interactive_sound");
  auto* p = o.get_component<game::interactive_sound_player>();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(o.get_component<game::AudioPause>(), nullptr);
  // Pairs each field with its name, and holds pointers so that the clips are read from the
  // instantiated component itself.
  const std::pair<const char*, const game::Clip*> singles[] = {
      {"rocket_sound", &p->rocket_sound}, {"head_shot", &p->head_shot}, {"looser", &p->looser},
      {"open_fire", &p->open_fire}, {"random_military_sound", &p->random_military_sound},
      {"request_air_support", &p->request_air_support}, {"shoot_for_head", &p->shoot_for_head},
      {"try_again", &p->try_again}, {"try_some_time", &p->try_some_time},
      {"under_heavy_fire", &p->under_heavy_fire}, {"you_are_notgood", &p->you_are_notgood},
      {"you_not_forjob", &p->you_not_forjob}, {"spotted_sound", &p->spotted_sound},
      {"fire_sound", &p->fire_sound}, {"barrel_blast", &p->barrel_blast},
      {"building_blast", &p->building_blast}, {"wood_hit", &p->wood_hit}};
  for (auto [name, clip] : singles) expect_real(*clip, name);
  const std::pair<const char*, const game::ClipList*> lists[] = {
      {"enemy_die_sound", &p->enemy_die_sound}, {"enemy_hit_sound", &p->enemy_hit_sound},
      {"mans_left", &p->mans_left}, {"golden_bullet", &p->golden_bullet},
      {"kill_them_all", &p->kill_them_all}, {"mission_accom", &p->mission_accom},
      {"you_are_spotted", &p->you_are_spotted}, {"generic_mission_fail", &p->generic_mission_fail},
      {"wave_sounds", &p->wave_sounds}, {"player_bullet_hit", &p->player_bullet_hit},
      {"player_death_sound", &p->player_death_sound}};
  for (auto [name, list] : lists) {
    // Without this check an empty list would pass, since the loop below would have nothing to
    // test.
    EXPECT_FALSE(list->empty()) << name;
    for (size_t i = 0; i < list->size(); ++i) expect_real((*list)[i], std::string(name) + "[" + std::to_string(i) + "]");
  }
  // The volume stored in the template has to match the 0.3 that the cue player tests expect for
  // spoken lines.
  EXPECT_FLOAT_EQ(p->generic_vol, 0.3f);
}

TEST_F(SoundContent, TheRealCuesPlayAtTheStoredEffectsVolume) {
  // Stored before the template is created, so the template's AudioPause finds 0.8 and copies it
  // into the global effects volume that the cues use.
  eng::prefs().set_float(game::keys::sound_value, 0.8f);
  auto& o = instantiate("templates/interactive_sound");
  w.step(0.02f);
  auto* p = o.get_component<game::interactive_sound_player>();
  EXPECT_FLOAT_EQ(game::GameManager1::sound_volume, 0.8f);
  p->play_mission_accomplished();
  p->enemy_die_play();
  ASSERT_EQ(heard().size(), 2u);
  EXPECT_FLOAT_EQ(heard()[0].gain, 0.8f);
  // Voices are listed oldest first, so this is the enemy's death cry: its scale of 2 times the
  // volume 0.8 gives 1.6. The mission line has scale 1 and stays at 0.8.
  EXPECT_FLOAT_EQ(heard()[1].gain, 1.6f);
}

TEST_F(SoundContent, MusicAndInterfaceTemplatesHoldRealClips) {
  auto& music = instantiate("templates/ingame_music");
  EXPECT_EQ(music.tag(), "ingame_music");
  auto* m = music.get_component<game::ingame_music>();
  ASSERT_NE(m, nullptr);
  expect_real(m->clip1, "clip1");
  expect_real(m->clip2, "clip2");
  // Two fields holding the same clip would make changing the track inaudible.
  EXPECT_NE(m->clip1, m->clip2);
  auto* src = music.get_component<eng::AudioSource>();
  EXPECT_TRUE(src->loop);
  // The music starts on the first frame, not at instantiation, so a step comes before the check.
  w.step(0.02f);
  EXPECT_TRUE(src->clip_playing());

  auto& ui = instantiate("templates/interface_sounds");
  auto* fx = ui.get_component<game::play_fx>();
  ASSERT_NE(fx, nullptr);
  for (auto [name, clip] : {std::pair{"click_sound", fx->click_sound}, std::pair{"play_sound", fx->play_sound},
                            std::pair{"buy_sound", fx->buy_sound}, std::pair{"next_sound", fx->next_sound},
                            std::pair{"lock_sound", fx->lock_sound}})
    expect_real(clip, name);
}

// Reads the record itself rather than the templates, so a wrong id is caught even when no template
// uses it.
TEST_F(SoundContent, TheCueRecordNamesOnlyShippedDecodableClips) {
  auto doc = nlohmann::json::parse(w.assets().read_bytes("sounds/cues.json"));
  // The ASSERT returns from the lambda only: a missing file is reported and not loaded, and the
  // remaining ids are still checked.
  auto check = [&](const std::string& id, const std::string& where) {
    ASSERT_TRUE(w.assets().exists(id)) << where << ": " << id;
    expect_real(w.assets().load<eng::AudioClip>(id), where);
  };
  for (const char* group : {"interactive_sound_player", "ingame_music", "play_fx", "weapons"}) {
    ASSERT_TRUE(doc.contains(group)) << group;
    // An empty group would otherwise pass unnoticed, because the loop over its fields would not
    // run.
    EXPECT_FALSE(doc[group].empty()) << group;
    for (auto& [field, v] : doc[group].items()) {
      // A field is either one clip id or a list of ids, matching the single clips and clip lists
      // of the components.
      if (v.is_string()) check(v.get<std::string>(), field);
      else
        for (auto& id : v) check(id.get<std::string>(), field);
    }
  }
}

}  // namespace
}  // namespace audio_test
