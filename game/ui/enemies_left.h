#pragma once
// Two small labels of the level's interface.
//
// enemies_left: the count of enemies still standing (soldiers and vehicles on the field) and, while
// the spawner has waves to release, the wave in progress ("4 LEFT  WAVE 2/5"). Refreshed a few
// times a second, so a phone-sized glance tells the player how much of the fight remains.
//
// mission_complete_note: shown on the success panel only when the level just won is the last of
// the mission; its label then says the mission is complete.
#include <string>

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class enemies_left : public eng::Component {
  ENGINE_COMPONENT(enemies_left)
 public:
  eng::Ref<eng::ui::Text> text;  // this object's label when not set
  float refresh_every = 0.25f;   // seconds of game time between counts

  void start() override { refresh(); }
  void update() override;
  void refresh();
  // The label for `standing` enemies, wave `wave` of `waves` (no wave part when waves is 0 or all
  // waves are out).
  static std::string label(int standing, int wave, int waves);

  static void describe(eng::TypeBuilder<enemies_left>& t);

 private:
  float next_at_ = 0.f;
};

class mission_complete_note : public eng::Component {
  ENGINE_COMPONENT(mission_complete_note)
 public:
  eng::Ref<eng::Object> note;  // the object shown when the mission is complete
  eng::Ref<eng::ui::Text> text;

  void on_enable() override;
  // Whether winning `level` in the campaign completes the mission (`mission_size` levels).
  static bool completes_mission(int level, int game_mode, int mission_size);

  static void describe(eng::TypeBuilder<mission_complete_note>& t);
};

}  // namespace game
