#pragma once
// The clip-animated soldier: one component does everything for a soldier animated by named clips.
// It stands where it was placed (or drops on a parachute as a paratrooper), faces the player and,
// once alarmed or landed, fires one bullet per play-through of its shooting clip. It keeps its own
// health, shown on a floating bar, dies in one of two death clips and is counted once.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip_animation.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace game {

class enemy_controller : public eng::Component {
  ENGINE_COMPONENT(enemy_controller)
 public:
  // Roles of the entries of `animations`.
  static constexpr size_t kDeathClip = 4, kShootClip = 5, kBlastDeathClip = 6, kStartClip = 7;
  static constexpr float kDropHeight = 50, kLandingLowering = 0.3f, kDescentSpeed = 45, kLandedDistance = 0.2f;
  static constexpr float kBlastRadius = 15, kHeavyProjectile = 80;
  static constexpr int kStartHealth = 100, kPlainProjectileDamage = 50;
  static constexpr int kBlastDamage = 100, kAirStrikeDamage = 1000, kScriptDamage = 200;
  static constexpr float kRemovalSeconds = 4, kLandingPause = 0.5f;
  static constexpr int kLastArrowLevel = 9, kAimedShotEvery = 5;

  std::vector<std::string> animations;
  eng::Ref<eng::ClipAnimation> anim;
  std::shared_ptr<const eng::Template> bullet_prefab, blood_prefab, air_strike_explosion;
  eng::Ref<eng::Object> bullet_fire_pos, blood_ins_pos, arrow_ptr, health_dis_contrl, parachute_obj;
  bool is_paratrooper = false;
  eng::Ref<eng::Object> cam_transform, player;
  int my_pos_id = -1;
  eng::Vec3 player_pos{0.f};
  eng::Vec3 target_point{0.f};
  bool is_running = false;
  std::string current_animation;
  int counter = 0;
  int health_value = kStartHealth;
  bool is_dead = false;
  bool is_soldier_dead = false;
  int bullet_count = 0;
  eng::Ref<eng::RigidBody> gameobject_rigid;

  void awake() override;
  void start() override;
  void update() override;
  void on_trigger_enter(eng::Object& other) override;

  void start_shooting();
  void damage_is(float damage_done);
  void damage();
  void explode(eng::Vec3 point);
  void die_with_air_strike();
  void my_spawn_id(int id) { my_pos_id = id; }
  void start_shooting_paraTrooper();
  // Fires one bullet; returns it (null without a bullet template).
  eng::Object* fire_one_bullet();

  static void describe(eng::TypeBuilder<enemy_controller>& t);

 private:
  const std::string& clip(size_t role) const;
  void play_current(float fade);
  void hit(int amount);
  void died_actions();
  void fall_freely();
  void face_player();
  eng::Routine land_then_shoot();
};

class health_bar_controller : public eng::Component {
  ENGINE_COMPONENT(health_bar_controller)
 public:
  static constexpr float kFullHealth = 100, kHalfWidth = 1.5f;

  eng::Ref<eng::Object> fg_object;
  eng::Ref<eng::Component> fg_image_bar;

  void awake() override;
  void change_health(int health_value);

  static void describe(eng::TypeBuilder<health_bar_controller>& t);
};

}  // namespace game
