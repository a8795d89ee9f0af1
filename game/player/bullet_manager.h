#pragma once
// Decides whether a rifle shot is the golden one: exactly one soldier (`enemy_tag`) is left on the
// field. A singleton (the one in the scene, or one made on first use and kept across scenes).
#include <string>

#include "engine/core/core.h"

namespace game {

class bullet_manager : public eng::Component {
  ENGINE_COMPONENT(bullet_manager)
 public:
  std::string enemy_tag = "enemy_soldier";
  float bullet_damage_capacity = 100;
  bool is_sound_on = true;

  bool should_golden_bullet() const;
  void set_enemy_tag(const std::string& tag) {
    if (!tag.empty()) enemy_tag = tag;
  }
  void set_bullet_damage_capacity(float c) { bullet_damage_capacity = c; }

  static void describe(eng::TypeBuilder<bullet_manager>& t);
};

}  // namespace game
