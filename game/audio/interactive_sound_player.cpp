/*
 * Turns each cue into a clip and a volume scale and sends it to play(), the one place that reaches
 * the speaker. Cues backed by a list let pick() choose the clip first. Queued voice lines go
 * through generic_player(), which starts the line or parks it in queued_clip for
 * play_queued_after(), with is_queued marking the slot as taken. The win line also silences the
 * music source on the object found in start(), and restore_music_after() turns it up again. Since
 * play() tests the mute level itself, a delayed line obeys a change made while it waited.
 */
#include "game/audio/interactive_sound_player.h"

#include "game/audio/GameManager1.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(interactive_sound_player)

void interactive_sound_player::describe(eng::TypeBuilder<interactive_sound_player>& t) {
  using S = interactive_sound_player;
  t.field("audio_player", &S::audio_player);
  t.field("rocket_sound", &S::rocket_sound);
  t.field("head_shot", &S::head_shot);
  t.field("looser", &S::looser);
  t.field("open_fire", &S::open_fire);
  t.field("random_military_sound", &S::random_military_sound);
  t.field("request_air_support", &S::request_air_support);
  t.field("shoot_for_head", &S::shoot_for_head);
  t.field("try_again", &S::try_again);
  t.field("try_some_time", &S::try_some_time);
  t.field("under_heavy_fire", &S::under_heavy_fire);
  t.field("you_are_notgood", &S::you_are_notgood);
  t.field("you_not_forjob", &S::you_not_forjob);
  t.field("spotted_sound", &S::spotted_sound);
  t.field("fire_sound", &S::fire_sound);
  t.field("barrel_blast", &S::barrel_blast);
  t.field("building_blast", &S::building_blast);
  t.field("wood_hit", &S::wood_hit);
  t.field("enemy_die_sound", &S::enemy_die_sound);
  t.field("enemy_hit_sound", &S::enemy_hit_sound);
  t.field("mans_left", &S::mans_left);
  t.field("golden_bullet", &S::golden_bullet);
  t.field("kill_them_all", &S::kill_them_all);
  t.field("mission_accom", &S::mission_accom);
  t.field("you_are_spotted", &S::you_are_spotted);
  t.field("generic_mission_fail", &S::generic_mission_fail);
  t.field("wave_sounds", &S::wave_sounds);
  t.field("player_bullet_hit", &S::player_bullet_hit);
  t.field("player_death_sound", &S::player_death_sound);
  t.field("generic_vol", &S::generic_vol);
  t.field("is_queued", &S::is_queued);
  t.field("main_menu_music", &S::main_menu_music);

  // Each cue is registered under its own method name. generic_player() is not registered, so it is
  // reached by direct calls only.
  t.op("play_fire_sound", &S::play_fire_sound);
  t.op("play_rocket_sound", &S::play_rocket_sound);
  t.op("play_mans_left", &S::play_mans_left);
  t.op("player_hit", &S::player_hit);
  t.op("play_player_death", &S::play_player_death);
  t.op("play_enemy_hit_sound", &S::play_enemy_hit_sound);
  t.op("enemy_die_play", &S::enemy_die_play);
  t.op("play_looser", &S::play_looser);
  t.op("play_mission_accomplished", &S::play_mission_accomplished);
  t.op("play_open_fire", &S::play_open_fire);
  t.op("play_random_military_sound", &S::play_random_military_sound);
  t.op("play_request_air_support", &S::play_request_air_support);
  t.op("play_under_heavyfire", &S::play_under_heavyfire);
  t.op("play_spotted_sound", &S::play_spotted_sound);
  t.op("play_generic_mission_fail", &S::play_generic_mission_fail);
  t.op("play_wave_sound", &S::play_wave_sound);
  t.op("play_youare_notforjob", &S::play_youare_notforjob);
  t.op("play_you_spotted", &S::play_you_spotted);
  t.op("play_youare_notgood", &S::play_youare_notgood);
  t.op("play_golden_shot", &S::play_golden_shot);
  t.op("play_head_shot", &S::play_head_shot);
  t.op("play_kill_em_all", &S::play_kill_em_all);
  t.op("play_kill_them_all", &S::play_kill_them_all);
  t.op("play_shoot_for_head", &S::play_shoot_for_head);
  t.op("play_try_again", &S::play_try_again);
  t.op("try_some_othertime", &S::try_some_othertime);
  t.op("barrel_shot_sound", &S::barrel_shot_sound);
  t.op("building_blast_sound", &S::building_blast_sound);
  t.op("wood_hit_sound", &S::wood_hit_sound);
}

// The tag is set in awake, while this class leaves its own search for a tagged object until
// start().
void interactive_sound_player::awake() { object().set_tag(tags::interactive_sound); }

void interactive_sound_player::start() {
  // A source on this object replaces the assigned one; without it the assigned audio_player stays
  // in use.
  if (auto* own = object().get_component<eng::AudioSource>()) audio_player = own;
  // The search may find nothing; the win line then plays without touching any music.
  main_menu_music = world().find_with_tag(tags::ingame_music);
}

// The shared level is read on each call, so a changed setting counts from the next cue. It serves
// as a gate here: play() does not multiply its scale by it.
bool interactive_sound_player::muted() const { return GameManager1::sound_volume <= 0; }

void interactive_sound_player::play(const Clip& clip, float scale) {
  // A null clip is normal input: it comes from an unassigned cue or from pick() on an empty list,
  // and the cue is then silent.
  if (muted() || !clip || !audio_player) return;
  audio_player->play_one_shot(clip, scale);
}

Clip interactive_sound_player::pick(const ClipList& list) const {
  // Must come before the draw, since an empty list has no valid index. The range excludes its end,
  // so three clips give index 0, 1 or 2.
  if (list.empty()) return nullptr;
  return list[static_cast<size_t>(eng::Random::range(0, static_cast<int>(list.size())))];
}

// ---- single clips ----
void interactive_sound_player::play_fire_sound() {
  // Enemies fire far more often than they should be heard: one shot in three.
  if (eng::Random::range(0, 3) == 0) play(fire_sound, 1);
}
void interactive_sound_player::play_rocket_sound() { play(rocket_sound, 1); }
void interactive_sound_player::play_looser() { play(looser, 1); }
void interactive_sound_player::play_random_military_sound() { play(random_military_sound, 1); }
void interactive_sound_player::play_request_air_support() { play(request_air_support, 1); }
void interactive_sound_player::play_head_shot() { play(head_shot, 1); }
void interactive_sound_player::barrel_shot_sound() { play(barrel_blast, 1); }
void interactive_sound_player::building_blast_sound() { play(building_blast, 1); }
void interactive_sound_player::wood_hit_sound() { play(wood_hit, 1); }

void interactive_sound_player::play_mans_left(int no) {
  // The number is used directly as an index, so with five clips 0 to 4 are accepted and 5 is
  // logged. The range tests come first because the last test reads the element. The check also
  // runs while muted, so a gap in the list is logged even with the sound off.
  if (no < 0 || no >= static_cast<int>(mans_left.size()) || !mans_left[static_cast<size_t>(no)]) {
    eng::log::print("check mans left array! there is a problem");
    return;
  }
  play(mans_left[static_cast<size_t>(no)], generic_vol);
}

// ---- one of a list ----
void interactive_sound_player::player_hit() { play(pick(player_bullet_hit), 1); }
void interactive_sound_player::play_player_death() { play(pick(player_death_sound), 5); }
void interactive_sound_player::play_enemy_hit_sound() { play(pick(enemy_hit_sound), 1); }
void interactive_sound_player::enemy_die_play() { play(pick(enemy_die_sound), 2); }
// This cue and the four after it use the voice-line scale but bypass the queue: they never wait,
// and they leave current_clip alone, so they do not affect how long a queued line waits.
void interactive_sound_player::play_generic_mission_fail() { play(pick(generic_mission_fail), generic_vol); }
void interactive_sound_player::play_wave_sound() { play(pick(wave_sounds), generic_vol); }
void interactive_sound_player::play_you_spotted() { play(pick(you_are_spotted), generic_vol); }
void interactive_sound_player::play_kill_em_all() { play(pick(kill_them_all), generic_vol); }
void interactive_sound_player::play_kill_them_all() { play(pick(kill_them_all), generic_vol); }

void interactive_sound_player::play_golden_shot() {
  // The kill camera's line is dropped, not queued, when the speaker is busy.
  if (audio_player && audio_player->is_playing()) return;
  // Reached without a speaker too; play() then returns without a sound.
  play(pick(golden_bullet), generic_vol);
}

// ---- voice lines through the queue ----
void interactive_sound_player::play_open_fire() { generic_player(open_fire); }
void interactive_sound_player::play_youare_notforjob() { generic_player(you_not_forjob); }
void interactive_sound_player::play_youare_notgood() { generic_player(you_are_notgood); }
void interactive_sound_player::play_shoot_for_head() { generic_player(shoot_for_head); }
void interactive_sound_player::play_try_again() { generic_player(try_again); }
void interactive_sound_player::try_some_othertime() { generic_player(try_some_time); }

void interactive_sound_player::play_under_heavyfire() {
  generic_player(you_not_forjob);
  play(under_heavy_fire, 1);
}

void interactive_sound_player::play_spotted_sound() {
  generic_player(spotted_sound);
  play(spotted_sound, 1);
}

// A line is parked only when an earlier queue line is known, the speaker is playing and the slot
// is free. In every other unmuted case it starts at once.
void interactive_sound_player::generic_player(const Clip& clip) {
  // Tested before the queue, so a line asked for while muted is dropped for good: it neither takes
  // the slot nor replaces current_clip.
  if (muted()) return;
  if (current_clip && audio_player && audio_player->is_playing() && !is_queued) {
    // Kept in a member because play_queued_after() reads it after this call has returned. If a
    // 3-second line starts at 0 and the next is asked for at 2, that one starts at about 5.
    queued_clip = clip;
    is_queued = true;
    // Waits the whole length of the line last started, counted from now.
    start_routine(play_queued_after(current_clip->length()));
    return;
  }
  // Stored even when null. The test above then fails for the next line, so length() is not called
  // on a null clip.
  current_clip = clip;
  play(clip, generic_vol);
}

eng::Routine interactive_sound_player::play_queued_after(float seconds) {
  co_await eng::WaitSeconds{seconds};
  // The slot is freed before the line starts, so a line requested while this one sounds can be
  // parked in turn.
  is_queued = false;
  // The parked line becomes the current one, so the next wait is measured by its length. This
  // happens even if play() stays silent because the sound was turned off meanwhile.
  current_clip = queued_clip;
  play(current_clip, generic_vol);
}

// ---- the win line, over ducked music ----
void interactive_sound_player::play_mission_accomplished() {
  // play() would stay silent anyway, but without this test the music would still be turned down
  // for a line nobody hears.
  if (muted()) return;
  Clip chosen = pick(mission_accom);
  // Leaving before the music is touched keeps it playing when the list is empty, and the length
  // read below needs a clip.
  if (!chosen) return;
  // Stays null when there is no music object or it has no audio source; the line then plays
  // without ducking.
  eng::Ref<eng::AudioSource> music;
  if (main_menu_music) music = main_menu_music->get_component<eng::AudioSource>();
  if (music) music->volume = 0;
  play(chosen, 1);
  // The wait is the length of the chosen clip, so the music stays down for as long as the line
  // lasts.
  if (music) start_routine(restore_music_after(chosen->length(), music));
}

eng::Routine interactive_sound_player::restore_music_after(float seconds, eng::Ref<eng::AudioSource> music) {
  co_await eng::WaitSeconds{seconds};
  // Tested again because the music source may have gone away during the wait.
  if (music) music->volume = 1;
}

}  // namespace game
