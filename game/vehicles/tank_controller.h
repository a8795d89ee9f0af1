#pragma once
// The tank, the heavy target of land levels. The spawner releases it at a tank start point and
// sends it "SetDestination" with one of the layout's tank end points: it drives there in a straight
// line, keeping to the ground under it, stops, turns its turret to the player and fires shells
// that burst near the player. Its armour takes rifle
// bullets at a fraction of their damage; rockets and air strikes count in full. It smokes at half
// health and, destroyed, explodes, shakes the camera, leaves a wreck and counts once as a
// destroyed tank. Tagged "Enemy" in its template.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/core.h"

namespace game {

class rotate;

class tank_controller : public eng::Component {
  ENGINE_COMPONENT(tank_controller)
 public:
  static constexpr float kHealth = 3000;
  static constexpr float kTrialHealth = 500;
  // Hits at least this strong (rockets, air strikes, blasts) go through the armour in full.
  static constexpr float kPiercingDamage = 5000;
  static constexpr float kWreckSeconds = 20;
  static constexpr float kExplosionSeconds = 5;
  static constexpr float kGroundProbe = 30;  // how far above and below it looks for the ground
  static constexpr float kFlashSeconds = 0.12f;
  // Where it feels the ground for its tilt: the ends and the sides of its tracks.
  static constexpr float kHalfLength = 3.2f, kHalfWidth = 1.75f;

  // ---- scene ----
  eng::Ref<eng::Object> turret;      // turns about the hull's up axis
  eng::Ref<eng::Object> gun;         // the barrel's pivot on the turret; pitches to the aim
  eng::Ref<eng::Object> muzzle;      // where shells leave
  eng::Ref<eng::Object> muzzle_flash;  // shown for a moment at each shot
  eng::Ref<eng::Object> smoke_effect;
  std::vector<eng::Ref<rotate>> wheels;
  std::shared_ptr<const eng::Template> shell_prefab, explosion, wreck;
  float speed = 4;                 // metres per second
  float hull_turn_rate = 45;       // degrees per second
  float turret_turn_rate = 35;     // degrees per second
  float ride_height = 1.1f;        // the root (middle of the hull) above the ground
  float stopping_distance = 2;
  float armour = 0.5f;             // the share of a rifle bullet's damage that gets through
  float aim_tolerance = 3;         // degrees off the player at which it may fire
  float fire_interval_min = 3, fire_interval_max = 6;
  float spread = 2.5f;             // metres around the player where a shell may burst

  // ---- run time ----
  float total_health = kHealth;
  float health = kHealth;
  bool moving = false;
  bool smoking = false;
  int shells_fired = 0;

  void SetDestination(eng::Object* destination);
  void damage_is(float amount);
  // An explosive projectile ran into it: it is destroyed at once.
  void explode();

  bool destroyed() const { return destroyed_; }
  bool arrived() const { return arrived_; }
  // Degrees between where the turret points and the player (0 without a player).
  float aim_error() const;
  // Fires one shell now; returns it (null when none could be fired).
  eng::Object* fire();

  void start() override;
  void update() override;
  static void describe(eng::TypeBuilder<tank_controller>& t);

 private:
  void drive(float dt);
  void arrive();
  void keep_on_ground();
  // The height of the ground (anything but itself) under `p`, if any within reach.
  std::optional<float> ground_at(const eng::Vec3& p) const;
  void aim_turret(float dt);
  void destroy_tank();
  eng::Object* target() const;
  eng::Routine flash();

  eng::Ref<eng::Object> destination_;
  eng::RoutineHandle flash_;
  float reload_left_ = 0;
  float heading_ = 0;  // degrees about the up axis
  bool arrived_ = false;
  // Kept so that a second lethal hit in the same frame (the tank is removed only at the end of it)
  // neither counts it again nor leaves a second wreck.
  bool destroyed_ = false;
};

}  // namespace game
