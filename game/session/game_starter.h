#pragma once
// Level set-up and the start gate: places the level's layout, terrain variant, ride and fixed
// enemies, then holds the world frozen behind the start panel until start_the_game.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class InGameGUI;

class game_starter : public eng::Component {
  ENGINE_COMPONENT(game_starter)
 public:
  std::vector<eng::Ref<eng::Object>> envirnoments;                  // terrain variants
  std::vector<std::shared_ptr<const eng::Template>> env_array;      // layout per level (0: trial)
  std::vector<eng::Ref<eng::Object>> env_array_pos;                 // where each layout goes
  std::vector<std::shared_ptr<const eng::Template>> enemy_templates;  // what a layout may place
  eng::Ref<eng::ui::Text> level_show_text;
  eng::Ref<eng::Object> start_panel, tutorial_panel;
  std::vector<eng::Ref<eng::Object>> start_objs;  // shown only once the level has started
  eng::Ref<eng::Object> player;
  bool play_it_is = false;  // skip the level set-up

  void awake() override;
  void on_enable() override;
  void start() override;
  // Bound to the start panel's start button; only the first call counts.
  void start_the_game();

  int chosen_level() const { return level_no_; }
  // Whether the start button shows the tutorial panel for this stored "tut" value.
  static bool tutorial_step_pending(int stored_tut);

  static void describe(eng::TypeBuilder<game_starter>& t);

 private:
  void set_up_level();
  void place_fixed_enemies(eng::Object& layout);
  InGameGUI* gui() const;

  eng::Ref<eng::Object> ads_obj_;
  int level_no_ = 0;
  bool is_game_started_ = false;
  bool once_called_ = false;
  eng::Ref<InGameGUI> gui_script_;
};

}  // namespace game
