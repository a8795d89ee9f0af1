#pragma once
// The row of round marks that shows how many rounds are left before the next bolt cycle.
#include <vector>

#include "engine/core/core.h"

namespace game {

class clip_size_manager : public eng::Component {
  ENGINE_COMPONENT(clip_size_manager)
 public:
  std::vector<eng::Ref<eng::Object>> bullets;  // index 0 unused; mark i is bullets[i]
  eng::Ref<eng::Object> fired_bullet_anim;
  int last_time_bullets = 0;

  void set_bullet_active(int numbers);

  void start() override;
  static void describe(eng::TypeBuilder<clip_size_manager>& t);
};

}  // namespace game
