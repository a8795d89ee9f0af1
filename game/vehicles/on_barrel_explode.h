#pragma once
// An explosive prop, tagged "explosion_barrel": a barrel that goes off at the first bullet, or a
// building that takes several bullets (or one rocket). When it goes off it creates its debris,
// kills the soldiers and horses within its radius, plays its blast cue and disappears. A prop
// goes off once: hits that arrive after it went off (in the same frame) change nothing.
#include <memory>
#include <vector>

#include "engine/core/core.h"

namespace game {

class on_barrel_explode : public eng::Component {
  ENGINE_COMPONENT(on_barrel_explode)
 public:
  static constexpr float kBulletDamage = 100.f;
  static constexpr float kWoundDamage = 50.f;
  static constexpr float kEffectSeconds = 6.f;

  std::vector<std::shared_ptr<const eng::Template>> destroy_prefab = {nullptr, nullptr};
  std::shared_ptr<const eng::Template> barrel_explosion;
  bool is_building = false;
  float health = 1500;
  float min_explode_distance = 6;  // kill radius
  float max_explode_distance = 6;  // wound radius

  bool gone_off = false;

  void explode_barrel();
  void explode_barrel_rocket();

  void start() override;
  static void describe(eng::TypeBuilder<on_barrel_explode>& t);

 private:
  void go_off();
  eng::Routine check_and_strike();
  void strike_tagged(std::string_view tag, std::string_view kill_message);
};

// A falling piece of debris that bursts into an explosion when it lands on "blocker" or "ground".
class eexxplode : public eng::Component {
  ENGINE_COMPONENT(eexxplode)
 public:
  std::shared_ptr<const eng::Template> explosion;
  void on_collision_enter(const eng::Collision& c) override;
  static void describe(eng::TypeBuilder<eexxplode>& t);
};

// Throws loose parts apart once, on its first frame.
class ScatterParts : public eng::Component {
  ENGINE_COMPONENT(ScatterParts)
 public:
  bool x = false, y = false, z = false;
  float minimumForce = 0;
  float maximumForce = 10;
  std::vector<eng::Ref<eng::Object>> partsToScatter;
  void start() override;
  static void describe(eng::TypeBuilder<ScatterParts>& t);
};

}  // namespace game
