#pragma once
// Attack boats, the heavy enemy vehicles of the spawner's "tank" entries: a boat sails to the
// destination it is sent ("SetDestination"), drops the soldiers it carries and starts its rocket
// turret; it smokes at half health and, destroyed, explodes, leaves a wreck and counts once.
#include <memory>
#include <vector>

#include "engine/core/core.h"

namespace game {

class BoatMovement : public eng::Component {
  ENGINE_COMPONENT(BoatMovement)
 public:
  static constexpr float kArrivalDistance = 1;
  static constexpr float kNearDistance = 50;

  bool move = false;
  eng::Ref<eng::Object> destination;
  float speed = 3;
  float damping = 1;
  float damage_to_receive = 0.1f;

  void start() override { damage_to_receive = 0.1f; }
  void update() override;
  void SetDestination(eng::Object* dest);
  float CalculateDamage() const { return damage_to_receive; }
  // True once the boat has reached its destination and dropped its soldiers.
  bool arrived() const { return arrived_; }

  static void describe(eng::TypeBuilder<BoatMovement>& t);

 private:
  void arrive();
  bool arrived_ = false;
};

class BoatHealth : public eng::Component {
  ENGINE_COMPONENT(BoatHealth)
 public:
  static constexpr float kHealth = 2000;
  static constexpr float kTrialHealth = 500;
  static constexpr float kEffectSeconds = 5;

  std::shared_ptr<const eng::Template> explosion, destory_boat;
  eng::Ref<eng::Object> smoke_effect;
  float health = kHealth;
  float total_health = kHealth;
  bool once = false;

  void start() override;
  void damage_is(float damage);
  void Do_Destroy();
  bool destroyed() const { return destroyed_; }

  static void describe(eng::TypeBuilder<BoatHealth>& t);

 private:
  // Kept so that a second lethal hit in the same frame (the boat is removed only at the end of
  // it) neither counts the boat again nor leaves a second wreck.
  bool destroyed_ = false;
};

class enemy_boat_attacking : public eng::Component {
  ENGINE_COMPONENT(enemy_boat_attacking)
 public:
  static constexpr float kTurretTurnRate = 5;
  static constexpr int kAimedShotEvery = 5;

  std::shared_ptr<const eng::Template> bullet_prefab;
  eng::Ref<eng::Object> bullet_fire_pos;
  eng::Ref<eng::Object> Tank_Turret;
  float firerate = 5;
  bool can_shoot = true;
  int bullet_count = 0;
  int max_shooting_allowed = 5;
  eng::Ref<eng::Object> player_transform, cam_transform, sound_manager;

  void start() override;
  void update() override;
  void start_attack();
  // Fires one projectile; returns it (null when none was fired).
  eng::Object* boat_Attack();

  static void describe(eng::TypeBuilder<enemy_boat_attacking>& t);

 private:
  eng::Routine shooting();
  void refresh_targets();
};

// Two point lists kept for the level scenes.
class BoatPositions : public eng::Component {
  ENGINE_COMPONENT(BoatPositions)
 public:
  std::vector<eng::Ref<eng::Object>> boat_spwan_positions, boat_dest_positions;
  static void describe(eng::TypeBuilder<BoatPositions>& t);
};

}  // namespace game
