#pragma once
// Health, hits and death of an animator-driven soldier (on its root, tagged "enemy_soldier" while
// alive), and the soldier's receiver of the level-wide alarm and golden-bullet freeze, which it
// routes to whichever movement or attack behaviour the soldier has. Also here: a plain health
// pool for props (`enemy_damage_manager`).
#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/clip_animation.h"
#include "engine/core/core.h"

namespace game {

class enemy_damage : public eng::Component {
  ENGINE_COMPONENT(enemy_damage)
 public:
  // Health per level number in the campaign (level 5: 100).
  static constexpr int kHealthPerLevel = 20;
  // Harm that kills outright (air strikes, barrels, buildings).
  static constexpr float kLethalDamage = 1000.f;
  static constexpr float kBodyRemovalSeconds = 5.f;
  // How long the effects the soldier places stay in the scene.
  static constexpr float kBloodSeconds = 2.f;
  static constexpr float kExplosionSeconds = 5.f;

  int health_value = 100;
  bool is_dead = false;
  std::shared_ptr<const eng::Template> blood_prefab;
  std::shared_ptr<const eng::Template> explosion_prefeb;
  eng::Ref<eng::Animator> animator;

  void start() override;

  void damage_is(float damage_done);
  void die_with_barrel_explosion() { damage_is(kLethalDamage); }
  void die_with_building() { damage_is(kLethalDamage); }
  void die_with_air_strike();
  void start_shooting();
  void golden_shot_stop_navmesh_agent();

  static void describe(eng::TypeBuilder<enemy_damage>& t);

 private:
  void death_sequence();
  void set_bodies_kinematic(bool kinematic);
  void place_effect(const std::shared_ptr<const eng::Template>& effect, float seconds);
  eng::Animator* soldier_animator();
};

class enemy_damage_manager : public eng::Component {
  ENGINE_COMPONENT(enemy_damage_manager)
 public:
  float total_health = 100;
  void damage_is(float damage_amount);
  static void describe(eng::TypeBuilder<enemy_damage_manager>& t);
};

}  // namespace game
