#pragma once
// The other pieces of the golden bullet: the launch (muzzle flash and barrel left behind), its
// three sounds, and the kill camera's flight back to the player.
#include <memory>

#include "engine/core/core.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace game {

class golden_bullet_starter : public eng::Component {
  ENGINE_COMPONENT(golden_bullet_starter)
 public:
  eng::Ref<eng::Object> barrel_obj, muzzle;
  eng::Ref<eng::Object> start_point, end;
  float speed = 20;
  bool reached = false;

  // The bullet leaves its barrel behind: the barrel fades out of the shot.
  void fade_out();
  void on_enable() override;
  void start() override;
  void update() override;
  static void describe(eng::TypeBuilder<golden_bullet_starter>& t);
};

class golden_bullet_sounds : public eng::Component {
  ENGINE_COMPONENT(golden_bullet_sounds)
 public:
  static constexpr float kRemoveAfterHit = 0.5f;
  std::shared_ptr<const eng::AudioClip> bullet_fire_sound, bullet_moving_sound, bullet_hit_sound;
  eng::Ref<eng::AudioSource> audio_player;

  void play_fire_sound();
  void play_moving_sound();
  void play_hit_sound();
  void set_repeating();
  void set_non_repeating();

  void start() override;
  static void describe(eng::TypeBuilder<golden_bullet_sounds>& t);

 private:
  bool may_play() const;
  void play(const std::shared_ptr<const eng::AudioClip>& clip);
};

class goBack_to_player : public eng::Component {
  ENGINE_COMPONENT(goBack_to_player)
 public:
  static constexpr float kArrival = 5.f;
  bool start_going_back = false;
  float speed = 300;
  eng::Ref<eng::Object> target_obj;
  eng::Ref<eng::Object> player_trans;

  void start_backing(eng::Object* look_at);
  void update() override;
  static void describe(eng::TypeBuilder<goBack_to_player>& t);

 private:
  void arrive();
};

}  // namespace game
