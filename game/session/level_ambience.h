#pragma once
// The look of a level when its scene starts: sky, ambient light and fog by level (env_start_meta),
// shadows and mesh colliders off (env_component_toner), scenery switched off when the last level
// ran slowly (level_optimizer), and a turning sky (sky_box_rotation).
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace game {

class env_start_meta : public eng::Component {
  ENGINE_COMPONENT(env_start_meta)
 public:
  enum class start_effects { random = 0, random_after = 1, public_seq = 2, seq = 3 };
  enum class fog_checker { use_fog = 0, no_fog = 1 };
  static constexpr float kFogMin = 0.002f, kFogMax = 0.003f;

  std::vector<std::shared_ptr<const eng::render::Material>> skyboxes;
  std::vector<eng::Color> ambient_color;  // indexed like skyboxes
  std::vector<int> public_seq_array;      // by level number; -1: random
  int random_after_no = 0;
  start_effects start_effects_type = start_effects::random;
  fog_checker fog_value = fog_checker::use_fog;
  eng::Ref<eng::render::Light> dir_light;

  void start() override;
  void fog_settings();
  // Which sky a level gets in the public sequence: the entry for the level, or `random_pick`
  // when the level is past the table or its entry is -1.
  static int public_sky(const std::vector<int>& seq, int level, int random_pick);

  static void describe(eng::TypeBuilder<env_start_meta>& t);

 private:
  void apply(int i);
  void fog_exception();
};

class env_component_toner : public eng::Component {
  ENGINE_COMPONENT(env_component_toner)
 public:
  void start() override;
  static void describe(eng::TypeBuilder<env_component_toner>&) {}
};

class level_optimizer : public eng::Component {
  ENGINE_COMPONENT(level_optimizer)
 public:
  std::vector<eng::Ref<eng::Object>> list1, list2, list3, list4;
  void start() override;
  // How many of the four lists go off for a stored average frame rate.
  static int lists_switched_off(float fps);
  static void describe(eng::TypeBuilder<level_optimizer>& t);
};

class sky_box_rotation : public eng::Component {
  ENGINE_COMPONENT(sky_box_rotation)
 public:
  float speed = 1.f;
  void update() override;
  static void describe(eng::TypeBuilder<sky_box_rotation>& t);
};

}  // namespace game
