#pragma once
// Small promotion helpers: the top-new-games button, the store-page opener, the rotating
// more-games panels and the static promotion tile with entries set in the scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game::ads {

class Get_Data_From_Server;

class Top_new_games : public eng::Component {
  ENGINE_COMPONENT(Top_new_games)
 public:
  eng::Ref<Get_Data_From_Server> server_script;
  // The maker's games page, opened when the downloaded link is missing or promotes this game.
  static inline std::string more_games_link1;
  void start() override;
  void open_top_new_game();
  static void describe(eng::TypeBuilder<Top_new_games>& t);
};

class open_adv_games : public eng::Component {
  ENGINE_COMPONENT(open_adv_games)
 public:
  void open_link(const std::string& pkg_id);
  static void describe(eng::TypeBuilder<open_adv_games>& t);
};

class more_games : public eng::Component {
  ENGINE_COMPONENT(more_games)
 public:
  std::vector<eng::Ref<eng::Object>> games_panels;
  static inline int counter = 0;
  void on_enable() override;
  void start() override;
  static void describe(eng::TypeBuilder<more_games>& t);

 private:
  void show_next();
  bool first_enable_done_ = false;
};

class custom_ad_static : public eng::Component {
  ENGINE_COMPONENT(custom_ad_static)
 public:
  eng::Ref<eng::ui::Image> icon;
  eng::Ref<eng::ui::Text> game_name;
  std::vector<std::shared_ptr<const eng::ui::Sprite>> game_images;
  std::vector<std::string> game_names, games_links;
  std::string pkg_id;
  void on_enable() override { start_routine(rotation()); }
  void on_disable() override { stop_all_routines(); }
  void open_link();
  void open_sponsored_link();
  static void describe(eng::TypeBuilder<custom_ad_static>& t);

 private:
  eng::Routine rotation();
};

}  // namespace game::ads
