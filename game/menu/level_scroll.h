#pragma once
// Scrolls a list of level buttons so that the newest unlocked level comes to a reference point:
// over `frames` frames from when the list is shown; a drag stops it; hiding the list puts it back
// where it started.
#include <vector>

#include "engine/core/core.h"

namespace game {

class LevelSelectionScroll : public eng::Component {
  ENGINE_COMPONENT(LevelSelectionScroll)
 public:
  enum class scroll_type { HORIZONTAL = 0, VERTICAL = 1 };
  scroll_type Scroll_Type = scroll_type::HORIZONTAL;
  float frames = 20.f;
  eng::Ref<eng::Object> Com1;   // the point the newest level is brought to
  eng::Ref<eng::Object> panel;  // the list that moves
  int UnLocked_Level = 0;
  bool start_ = false;  // "start" in the scene: the scroll runs
  float distance = 0.f;
  float time_Fac = 0.f;

  void on_enable() override;
  void on_disable() override;
  void update() override;
  void StartDrag() { start_ = false; }

  static void describe(eng::TypeBuilder<LevelSelectionScroll>& t);

 private:
  eng::Routine begin();
  eng::Vec2 original_{0.f}, initial_{0.f}, dest_{0.f};  // anchored positions of `panel`
  bool have_original_ = false;
};

}  // namespace game
