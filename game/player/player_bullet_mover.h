#pragma once
// The visible bullet (or rocket) of one player shot. What the shot hit was decided when it was
// fired; the bullet flies straight to that point at 500 units per second and delivers the effect
// on arrival, to the target as it is then (a target gone meanwhile receives nothing).
#include <memory>

#include "engine/core/core.h"

namespace game {

class interactive_sound_player;

class player_bullet_mover : public eng::Component {
  ENGINE_COMPONENT(player_bullet_mover)
 public:
  static constexpr float kSpeed = 500.f;
  static constexpr float kLifetime = 2.f;
  // How long the impact effects it places stay in the scene.
  static constexpr float kEffectSeconds = 3.f;

  eng::Vec3 target{0.f};
  eng::Ref<eng::Object> target_object;
  float damage_is = 0;
  eng::Ref<interactive_sound_player> sound_player;
  bool is_rocket = false;
  std::shared_ptr<const eng::Template> explosion, sand_effect, wood_effect;
  bool is_call = false;

  void start() override;
  void update() override;
  static void describe(eng::TypeBuilder<player_bullet_mover>& t);

 private:
  void resolve_bullet(eng::Object& t);
  void resolve_rocket(eng::Object& t);
  void effect(const std::shared_ptr<const eng::Template>& what);
  void wood_hit();
  void shake_camera();
  void splash(eng::Object& t, const char* barrel_message);
  // "damage_is" to the object of the nearest enemy_damage at or above `from`.
  void damage_soldier_at(eng::Object& from, float amount);
  void damage_heli(eng::Object& t, float amount);
};

}  // namespace game
