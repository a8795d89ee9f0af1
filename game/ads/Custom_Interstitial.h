#pragma once
// The game's own full-screen promotion: stands in when no ad network has an interstitial ready
// (the mediation raises On_Show_Custom_Interstitial). Shows the newest downloaded promotion image;
// with nothing downloaded yet, the scene's own slot 0.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game::ads {

class Get_Data_From_Server;

class Custom_Interstitial : public eng::Component {
  ENGINE_COMPONENT(Custom_Interstitial)
 public:
  eng::Ref<eng::Object> TimerImageObj;
  eng::Ref<eng::ui::Image> inst_bg;
  std::vector<std::shared_ptr<const eng::ui::Sprite>> inst_images;
  std::vector<std::string> links;
  eng::Ref<Get_Data_From_Server> server_obj;
  int random_number_for_links = 0;
  static inline bool custom_ins_started = false;

  void awake() override;
  void start() override;
  void on_enable() override;
  void on_disable() override;

  void Show_Custom_Interstitial();
  void open_game();
  void open_privacy();
  void UI_Close_btn();
  static void describe(eng::TypeBuilder<Custom_Interstitial>& t);

 private:
  void ensure_slot(int n);
};

}  // namespace game::ads
