/*
 * Sets up the world, volumes, test clips and cue player that the audio tests share, and reports
 * what is sounding. Tests trigger a sound, then read the backend's voices as clip names and gains,
 * so no audio is judged by ear. Both volumes start at 1, which makes a measured gain equal to the
 * scale a cue was played at.
 */
#include "audio_fixture.h"

namespace audio_test {

// The length is cut to whole samples: 0.5 s gives 11025. The sign changes every 50 samples, so one
// period is 100 samples, about 220 Hz.
game::Clip tone(const std::string& name, float seconds) {
  eng::audio::Pcm pcm;
  pcm.sample_rate = 22050;
  pcm.channels = 1;
  pcm.samples.resize(static_cast<size_t>(seconds * 22050));
  for (size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = (i / 50) % 2 ? 3000 : -3000;
  return eng::AudioClip::from_pcm(name, std::move(pcm));
}

void AudioFixture::SetUp() {
  eng::set_prefs(eng::PrefsStore::open_in_memory());
  // A fixed seed makes random variants and skipped shots repeat from run to run.
  eng::Random::seed(1);
  w.set_fixed_frame_time(0.02f);
  eng::Time::set_time_scale(1);
  game::GameManager1::sound_volume = 1;
  game::GameManager1::music_volume = 1;
  eng::AudioSystem::of(w);
}

// The volumes are static and outlive the world, so they are put back to 0 for whatever runs next.
void AudioFixture::TearDown() {
  game::GameManager1::sound_volume = 0;
  game::GameManager1::music_volume = 0;
}

std::vector<Heard> AudioFixture::heard() const {
  std::vector<Heard> out;
  // The const_cast is there because AudioSystem::of takes a mutable world; the voices are only
  // read. A voice without a clip is listed under an empty name.
  for (const auto& v : eng::AudioSystem::of(const_cast<eng::World&>(w)).backend().voices())
    out.push_back({v.clip ? v.clip->name() : "", eng::audio::heard_gain(v.params)});
  return out;
}

// Compares the whole name, so a list entry has to be asked for with its suffix, as in
// "mans_left#1".
bool AudioFixture::hearing(const std::string& clip) const {
  for (const Heard& h : heard())
    if (h.clip == clip) return true;
  return false;
}

// Stops every source in the world, music included, so the next heard() holds only what is started
// afterwards.
void AudioFixture::silence_all() {
  for (eng::AudioSource* s : w.find_objects_of_type<eng::AudioSource>()) s->stop();
}

game::interactive_sound_player& AudioFixture::make_cue_player(float clip_seconds) {
  auto& o = w.create("cues");
  auto* src = o.add_component<eng::AudioSource>();
  src->play_on_awake = false;
  auto* p = o.add_component<game::interactive_sound_player>();
  auto one = [&](game::Clip& c, const char* name) { c = tone(name, clip_seconds); };
  // Two variants per list are the least that can show whether a random choice reaches more than
  // one entry.
  auto list = [&](game::ClipList& l, const char* name) {
    l = {tone(std::string(name) + "#0", clip_seconds), tone(std::string(name) + "#1", clip_seconds)};
  };
  one(p->rocket_sound, "rocket_sound");
  one(p->head_shot, "head_shot");
  one(p->looser, "looser");
  one(p->open_fire, "open_fire");
  one(p->random_military_sound, "random_military_sound");
  one(p->request_air_support, "request_air_support");
  one(p->shoot_for_head, "shoot_for_head");
  one(p->try_again, "try_again");
  one(p->try_some_time, "try_some_time");
  one(p->under_heavy_fire, "under_heavy_fire");
  one(p->you_are_notgood, "you_are_notgood");
  one(p->you_not_forjob, "you_not_forjob");
  one(p->spotted_sound, "spotted_sound");
  one(p->fire_sound, "fire_sound");
  one(p->barrel_blast, "barrel_blast");
  one(p->building_blast, "building_blast");
  one(p->wood_hit, "wood_hit");
  list(p->enemy_die_sound, "enemy_die_sound");
  list(p->enemy_hit_sound, "enemy_hit_sound");
  list(p->mans_left, "mans_left");
  list(p->golden_bullet, "golden_bullet");
  list(p->kill_them_all, "kill_them_all");
  list(p->mission_accom, "mission_accom");
  list(p->you_are_spotted, "you_are_spotted");
  list(p->generic_mission_fail, "generic_mission_fail");
  list(p->wave_sounds, "wave_sounds");
  list(p->player_bullet_hit, "player_bullet_hit");
  list(p->player_death_sound, "player_death_sound");
  w.step(0.02f);  // first frame: the player takes its own source
  return *p;
}

}  // namespace audio_test
