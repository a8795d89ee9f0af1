#pragma once
// A weapon mount that turns toward the player and, once the player is within its range or it is
// told "start_firing" (helicopters, humvees), fires bullets at a fixed rate; a mount with rockets
// switches at random between bullets and rockets. It never stops once it has opened fire.
#include <memory>
#include <vector>

#include "engine/core/core.h"

namespace eng {
class AudioSource;
}

namespace game {

class interactive_sound_player;
class InGameGUI;

class enemy_weapon_controller : public eng::Component {
  ENGINE_COMPONENT(enemy_weapon_controller)
 public:
  static constexpr float kRocketFireRate = 3.f;
  // Bullets between two draws of the firing mode.
  static constexpr int kBulletsPerModeDraw = 50;
  static constexpr int kDistanceCheckInterval = 5;

  // ---- scene ----
  float fire_rate = 0.04f;
  float min_distance = 0;
  bool can_fire = false;
  std::shared_ptr<const eng::Template> bullet_prefab;
  std::vector<eng::Ref<eng::Object>> bullet_pos;
  bool has_rocket = false;
  std::shared_ptr<const eng::Template> rocket_prefab;

  // ---- run time ----
  float simple_fire_rate = 0.04f;
  float rocket_fire_rate = kRocketFireRate;
  bool fire_rocket_on = false;
  float next_fire_time = 0;
  int number_of_fire = 0;
  int counter = 0;
  eng::Ref<eng::Object> player, player_pos;
  eng::Ref<interactive_sound_player> sound_player;
  eng::Ref<InGameGUI> gui_script;
  eng::Ref<eng::AudioSource> speaker;  // the mount's own, placed in the world, when it has one

  void start() override;
  void update() override;

  void start_firing() { can_fire = true; }
  void shoot();
  void can_fire_change(int max);

  static void describe(eng::TypeBuilder<enemy_weapon_controller>& t);

 private:
  // Creates a projectile at one of the muzzle points, aimed at the player shifted by whole units
  // in [-1, 1) on the axes asked for.
  eng::Object* launch(const eng::Template& prefab, bool shift_x);
  void pick_mode(int draw);
  void fire_sound();
  void rocket_sound();
};

}  // namespace game
