#pragma once
// The air strike. The jet (`air_strike_movement`, created by the consumables holder) flies past the
// player and drops a guided missile 100 units above the first soldier on the field. The missile
// (`missile`) takes over the view: a camera rig travels from the player's view to the missile, the
// missile's own camera shows the dive, and on impact every heavy enemy and horse is hit hard and
// the soldiers of the field die one after another, a tenth of a second apart. Then the view goes
// back to the player and the display's support buttons return.
//
// Every strike ends, also without a missile: with nobody to target the jet ends it when it leaves;
// a missile whose target is gone dives on the next soldier (or strikes where it is); a missile
// removed before the end (restart, home) gives the view and the strike lock back.
#include <memory>
#include <vector>

#include "engine/core/core.h"

namespace game {

class air_strike_movement : public eng::Component {
  ENGINE_COMPONENT(air_strike_movement)
 public:
  static constexpr float kRunableAfter = 1.5f;
  static constexpr float kLifetime = 8.f;
  static constexpr float kSpeed = 120.f;
  static constexpr float kMissileHeight = 100.f;

  std::shared_ptr<const eng::Template> missile;
  eng::Ref<eng::Object> player_trans;
  eng::Vec3 start_pos{0.f}, final_pos{0.f};
  bool can_move = false;
  std::vector<eng::Ref<eng::Object>> enemy_soldiers;
  bool missile_fired = false;

  void make_runable() { can_move = true; }
  void start() override;
  void update() override;
  void on_destroy() override;
  static void describe(eng::TypeBuilder<air_strike_movement>& t);

 private:
  void fire_missile(eng::Object& target);
};

class missile : public eng::Component {
  ENGINE_COMPONENT(missile)
 public:
  static constexpr float kImpactDistance = 5.f;
  static constexpr float kBetweenKills = 0.1f;
  static constexpr float kHeavyDamage = 10000.f;
  static constexpr float kRigArrival = 0.1f;

  eng::Ref<eng::Object> cam_obj;
  eng::Ref<eng::Object> missile_cam;
  float speed = 50;
  eng::Ref<eng::Object> target;
  std::vector<eng::Ref<eng::Object>> enemies;
  int main = -1;
  bool can_move = false;
  bool can_cam_move = false;

  // Called by the jet once; starts the sequence.
  void set_target(eng::Object* enemy, const std::vector<eng::Ref<eng::Object>>& _enemies);
  void Destroy_Heavy();
  static float distance(const eng::Vec3& a, const eng::Vec3& b) { return eng::distance(a, b); }
  static float AngleBetween(const eng::Vec3& d1, const eng::Vec3& d2);

  void update() override;
  void on_destroy() override;
  static void describe(eng::TypeBuilder<missile>& t);

  bool owns_view() const { return owns_view_; }

 private:
  bool owns_view_ = false;
  bool ended_ = false;
  void dive();
  void move_rig();
  void impact();
  eng::Routine destroy_all_enemies();
  void give_view_back();
};

// The step that closes every strike: the display's support buttons come back and the lock is
// cleared (the display does both; without a display the lock is cleared here).
void end_air_strike(eng::World& w);

}  // namespace game
