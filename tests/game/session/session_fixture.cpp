/*
 * Puts the shared world, the preference store and the game's static level state into known
 * starting values, and builds the small scenes the session tests work in. SetUp does the reset
 * before a test body runs; next_case repeats it between the rows of a table and then calls the
 * build hook. The make functions all add objects to the one world w, so the pointers and
 * references they return are good until next_case empties that world or the test ends.
 */
#include "session_fixture.h"

#include "game/audio/interactive_sound_player.h"
#include "game/session/golden_effect_controller.h"

namespace session_test {

void SessionFixture::SetUp() {
  eng::set_prefs(eng::PrefsStore::open_in_memory());
  eng::Random::seed(1);
  w.set_fixed_frame_time(0.02f);
  eng::Time::set_time_scale(1);
  game::GameManager::level_no = 0;
  game::GameManager::game_mode = 1;
  game::GameManager::reset_level_counters();
  game::GameManager::level_start_count = 0;
  game::game_data::is_game_end = false;
  game::InGameGUI::Mode = game::InGameGUI::kModePlaying;
  game::InGameGUI::switch_weapon_always = false;
  game::HUDFPS::frame_rates = 0;
  game::HUDFPS::frame_counter = 0;
  game::GameManager1::sound_volume = 0;
  game::GameManager1::music_volume = 0;
}

void SessionFixture::TearDown() { eng::Time::set_time_scale(1); }

void SessionFixture::next_case() {
  // The loop walks its own copy of the root list, so destroying objects cannot disturb the
  // iteration.
  std::vector<eng::Object*> roots = w.roots();
  for (eng::Object* r : roots) w.destroy(*r);
  // The frame runs before the reset, so whatever it writes to the statics or the store is
  // overwritten by SetUp and does not reach the next case.
  w.step(0.02f);
  // The qualified name bypasses virtual dispatch: a derived SetUp is not run again here, so
  // per-case scenery belongs in build.
  SessionFixture::SetUp();
  build();
}

SessionFixture::Hud SessionFixture::make_hud() {
  auto& o = w.create("hud");
  o.set_tag("ingamegui");
  // The object stays inactive until its four panels are assigned, so activating it at the end
  // never meets an empty panel reference.
  o.set_active(false);
  auto* m = o.add_component<game::GameManager>();
  auto* g = o.add_component<game::InGameGUI>();
  auto panel = [&](const char* name, bool shown) {
    auto& p = w.create(name, &o);
    p.set_active(shown);
    return eng::Ref<eng::Object>(&p);
  };
  g->ingame_penel = panel("ingame_penel", true);
  g->pause_panel = panel("pause_panel", true);
  g->level_success_panel = panel("level_success_panel", false);
  g->level_fail_panel = panel("level_fail_panel", false);
  o.set_active(true);
  return {&o, m, g};
}

eng::Object& SessionFixture::make_enemy(const char* tag) {
  auto& e = w.create(tag);
  e.set_tag(tag);
  return e;
}

game::interactive_sound_player& SessionFixture::make_cue_player() {
  auto& o = w.create("cues");
  auto* src = o.add_component<eng::AudioSource>();
  // The source must not start by itself, or sounding would list a voice that no cue asked for.
  src->play_on_awake = false;
  auto* p = o.add_component<game::interactive_sound_player>();
  auto clip = [](const char* name) {
    eng::audio::Pcm pcm;
    pcm.sample_rate = 22050;
    pcm.channels = 1;
    // 22050 samples at 22050 Hz on one channel make a clip of one second.
    pcm.samples.assign(22050, 1000);
    return eng::AudioClip::from_pcm(name, std::move(pcm));
  };
  p->mission_accom = {clip("won")};
  p->generic_mission_fail = {clip("lost")};
  // SetUp mutes sound, so cues need the volume raised again; calling next_case mutes it once more.
  game::GameManager1::sound_volume = 1;
  return *p;
}

std::vector<std::string> SessionFixture::sounding() const {
  std::vector<std::string> out;
  // A voice without a clip is listed as an empty string, so the list's length still equals the
  // number of voices.
  for (const auto& v : eng::AudioSystem::of(const_cast<eng::World&>(w)).backend().voices())
    out.push_back(v.clip ? v.clip->name() : "");
  return out;
}

}  // namespace session_test
