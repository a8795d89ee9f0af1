#pragma once
// Enemy projectiles. A shooter creates one and sets its target point; it flies straight there and
// hurts the player only if its flight passes through the player's trigger volume (tagged
// "Player"). Rockets may also hurt the player where they land. `projectile_damage` is what rocket
// templates carry to show their blast ("show_explosion") and go off ("Active").
#include <memory>

#include "engine/core/core.h"

namespace game {

class enemy_bullet_mover : public eng::Component {
  ENGINE_COMPONENT(enemy_bullet_mover)
 public:
  static constexpr float kSpeed = 150.f;
  static constexpr float kLifetime = 5.f;
  static constexpr float kRocketDamage = 4.f;
  static constexpr float kBoatBulletDamage = 3.f;

  eng::Vec3 target{0.f};  // (0, 0, 0): none
  float damage = 2;
  bool is_rocket = false;
  bool on_boat = false;
  eng::Ref<eng::Object> player;

  void start() override;
  void update() override;
  void on_trigger_enter(eng::Object& other) override;

  // The level's bullet damage: half the level number, held within [3, 6] ([2, 5] from a boat).
  void define_damage();

  static void describe(eng::TypeBuilder<enemy_bullet_mover>& t);

 private:
  double started_at_ = 0;
};

class enemy_rocket_mover : public eng::Component {
  ENGINE_COMPONENT(enemy_rocket_mover)
 public:
  static constexpr float kSpeed = 150.f;
  static constexpr float kBulletDamage = 10.f;
  static constexpr float kLandingDamage = 7.f;

  eng::Vec3 target{0.f};
  float damage = 2;
  bool is_rocket = false;
  std::shared_ptr<const eng::Template> hit_particles;  // kept for the scenes; not shown

  void start() override;
  void update() override;
  void on_trigger_enter(eng::Object& other) override;
  void define_damage() { damage = kBulletDamage; }

  static void describe(eng::TypeBuilder<enemy_rocket_mover>& t);
};

class projectile_damage : public eng::Component {
  ENGINE_COMPONENT(projectile_damage)
 public:
  static constexpr float kEffectSeconds = 3.f;

  std::shared_ptr<const eng::Template> effect;  // the blast, placed at the rocket
  bool explosive = true;
  float radius = 6;    // bodies within it are thrown
  float force = 600;
  int damage = 0;      // what a hit by this projectile takes from a clip-animated soldier

  void show_explosion();
  void Active();

  static void describe(eng::TypeBuilder<projectile_damage>& t);
};

// 1 in 4: a random integer in [1, 5) equal to 3.
bool landing_hit_roll();

}  // namespace game
