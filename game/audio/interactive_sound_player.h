#pragma once
// The level's sound-cue player (on the object tagged "interactive_sound"). Every gameplay sound is
// one of its named cues, reached by a direct call or a named message. Voice lines go through a
// one-deep queue so that a second line waits for the first. Every cue is silent while the effects
// volume (GameManager1::sound_volume) is 0.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"

namespace game {

using Clip = std::shared_ptr<const eng::AudioClip>;
using ClipList = std::vector<Clip>;

class interactive_sound_player : public eng::Component {
  ENGINE_COMPONENT(interactive_sound_player)
 public:

  eng::Ref<eng::AudioSource> audio_player;  // replaced on the first frame by this object's source

  Clip rocket_sound, head_shot, looser, open_fire, random_military_sound, request_air_support,
      shoot_for_head, try_again, try_some_time, under_heavy_fire, you_are_notgood, you_not_forjob,
      spotted_sound, fire_sound, barrel_blast, building_blast, wood_hit;

  ClipList enemy_die_sound, enemy_hit_sound, mans_left, golden_bullet, kill_them_all, mission_accom,
      you_are_spotted, generic_mission_fail, wave_sounds, player_bullet_hit, player_death_sound;

  float generic_vol = 0.3f;  // volume scale of voice lines

  Clip current_clip;  // the voice line played last through the queue
  Clip queued_clip;   // the voice line waiting
  bool is_queued = false;

  eng::Ref<eng::Object> main_menu_music;  // the object tagged "ingame_music"

  void awake() override;
  void start() override;

  // ---- cues ----
  void play_fire_sound();
  void play_rocket_sound();
  void play_mans_left(int no);
  void player_hit();
  void play_player_death();
  void play_enemy_hit_sound();
  void enemy_die_play();
  void play_looser();
  void play_mission_accomplished();
  void play_open_fire();
  void play_random_military_sound();
  void play_request_air_support();
  void play_under_heavyfire();
  void play_spotted_sound();
  void play_generic_mission_fail();
  void play_wave_sound();
  void play_youare_notforjob();
  void play_you_spotted();
  void play_youare_notgood();
  void play_golden_shot();
  void play_head_shot();
  void play_kill_em_all();
  void play_kill_them_all();
  void play_shoot_for_head();
  void play_try_again();
  void try_some_othertime();
  void barrel_shot_sound();
  void building_blast_sound();
  void wood_hit_sound();
  // Plays a voice line now, or queues it behind the one sounding.
  void generic_player(const Clip& clip);

  static void describe(eng::TypeBuilder<interactive_sound_player>& t);

 private:
  bool muted() const;
  void play(const Clip& clip, float scale);
  // One clip of a list at a random index; null for an empty list.
  Clip pick(const ClipList& list) const;
  eng::Routine play_queued_after(float seconds);
  eng::Routine restore_music_after(float seconds, eng::Ref<eng::AudioSource> music);
};

}  // namespace game
