#pragma once
// A rewarded-video button: doubles the level's coins on the success panel, or gives free coins
// (a fixed amount or a random one) and shows a panel. Shown only while a video is available.
#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game::ads {

class reward_video_interface : public eng::Component {
  ENGINE_COMPONENT(reward_video_interface)
 public:
  bool is_double_coins = false;
  bool is_any_panel_to_enable = false;
  bool random_coins_or_not = false;
  int how_much_coins_to_give = 10;
  int random_range_start = 0, random_range_end = 10;
  eng::Ref<eng::Object> panel_to_enable_for_reward;
  eng::Ref<eng::ui::Text> coins_text;

  void start() override { refresh(); }
  void on_enable() override { refresh(); }
  void double_coins_pressed();
  void panel_close_button();
  // Completion of the video: pays only when it ran to its end.
  void on_video_done(bool completed, const std::string& network);
  static void describe(eng::TypeBuilder<reward_video_interface>& t);

 private:
  void refresh();
};

}  // namespace game::ads
