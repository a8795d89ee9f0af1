#pragma once
// The player's health (on the object tagged "Player"). Every hit arrives as "make_damage" with an
// amount; after a hit that lands, a short grace period ignores light hits while a red overlay
// fades out. The hit that uses up the health tells the level session the player is dead.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/image.h"

namespace game {

class player_damage_controller : public eng::Component {
  ENGINE_COMPONENT(player_damage_controller)
 public:
  // Hits of at least this much land even during the grace period.
  static constexpr float kHeavyHit = 12.f;
  static constexpr float kScriptedDeathDamage = 1000.f;

  int health = 100;
  float overall_damage = 0;
  bool can_damage = true;
  bool is_player_dead = false;
  float r = 1, g = 0, b = 0;
  eng::Ref<eng::Object> gui_obj;
  int level_no = 0;
  float healed_time = 1.2f;
  eng::Ref<eng::ui::Image> damage_shower_texture;
  eng::Ref<eng::Object> scraths;
  eng::Ref<eng::Object> ingame_panel;
  std::shared_ptr<const eng::Template> ragdol_player;
  std::vector<eng::Ref<eng::Object>> pos_to_shoot_heli;

  // Length of the grace period after a hit, for a level: shorter as the levels go on.
  static float grace_period(int level);

  void make_damage(float current_damage);
  void use_medic_kit();
  void kill_the_player();
  void show_damage();

  void start() override;
  void update() override;
  static void describe(eng::TypeBuilder<player_damage_controller>& t);

 private:
  eng::Routine healed();
  eng::Routine scripted_death();
  void reset_overlay();
  float overlay_alpha() const;
  void set_overlay_alpha(float a);
  eng::RoutineHandle healing_;
};

}  // namespace game
