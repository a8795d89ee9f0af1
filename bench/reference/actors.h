#pragma once
// The moving parts of the reference workload, as ordinary components: patrolling soldiers that
// face the player and fire, their bullets (moved by transform, removed with World::destroy), the
// player's two aiming rays per frame, and the 60 "damage_is" messages a frame.
#include <vector>

#include "bench/reference/level.h"
#include "engine/core/core.h"

namespace reference {

// What the components report back to the workload.
struct Tally {
  int bullets_alive = 0;
  long bullets_fired = 0;
  long bullets_into_player_volume = 0;
  long ray_hits = 0;
  long head_hits = 0;
};

// Damage taken through a direct (virtual) call, to compare with the named message.
class Damageable {
 public:
  virtual ~Damageable() = default;
  virtual void take_damage(float amount) = 0;
};

class patrol_soldier : public eng::Component, public Damageable {
  ENGINE_COMPONENT(patrol_soldier)
 public:
  std::vector<eng::Vec3> corners;
  int next_corner = 0;
  float speed = 5.f;
  float health = 100.f;
  float next_shot = 0.f;  // game time of the next shot
  Tally* tally = nullptr;

  void update() override;
  void damage_is(float amount);
  void take_damage(float amount) override { damage_is(amount); }
  static void describe(eng::TypeBuilder<patrol_soldier>& t);

 private:
  void fire();
  int frame_ = 0;
};

class enemy_bullet : public eng::Component {
  ENGINE_COMPONENT(enemy_bullet)
 public:
  eng::Vec3 target = kEye;
  float speed = 150.f;
  float life = 5.f;
  Tally* tally = nullptr;

  void start() override;
  void update() override;
  void on_trigger_enter(eng::Object& other) override;
  void on_destroy() override;
  static void describe(eng::TypeBuilder<enemy_bullet>& t);

 private:
  float born_ = 0;
  bool counted_ = false;
};

class player_aim : public eng::Component {
  ENGINE_COMPONENT(player_aim)
 public:
  float sweep_degrees_per_second = 20.f;
  Tally* tally = nullptr;
  void update() override;
  static void describe(eng::TypeBuilder<player_aim>& t);
};

class damage_dealer : public eng::Component {
  ENGINE_COMPONENT(damage_dealer)
 public:
  std::vector<eng::Ref<eng::Object>> soldiers;
  float amount = 10.f;
  void update() override;
  static void describe(eng::TypeBuilder<damage_dealer>& t);
};

// Soldiers on the level's squares, the player with its hit volume, and the damage dealer.
void populate(eng::World& w, const Level& level, Tally& tally);

}  // namespace reference
