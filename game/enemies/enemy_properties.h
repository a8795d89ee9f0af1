#pragma once
// What a placed soldier knows about where it was placed: the start point index handed out by the
// level ("my_spawn_id"), and a test receiver that only logs the hits it is sent.
#include "engine/core/core.h"

namespace game {

class enemy_properties : public eng::Component {
  ENGINE_COMPONENT(enemy_properties)
 public:
  int my_id = 0;
  void my_spawn_id(int id) { my_id = id; }
  static void describe(eng::TypeBuilder<enemy_properties>& t);
};

class test_enemy_script : public eng::Component {
  ENGINE_COMPONENT(test_enemy_script)
 public:
  void damage(int damage_amount);
  static void describe(eng::TypeBuilder<test_enemy_script>& t);
};

}  // namespace game
