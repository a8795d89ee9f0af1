#pragma once
// Rotating promotion surfaces fed by the downloader's small entries: the promotion banner that
// fills the banner slot until a network banner appears (custom_banner_timer) and the promotion
// icons (native_icon_ad). Both show a random entry of 1 to 5 every 3 s; an entry that never
// arrived, or that promotes this very game, is never drawn (the rotation skips it).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game::ads {

class Get_Data_From_Server;

// The entries a rotating surface shows, index 1 to 5.
struct promo_entries {
  std::vector<std::shared_ptr<const eng::ui::Sprite>> game_images;
  std::vector<std::string> game_names, games_links;
  // Copies the downloaded entries that arrived and pass the self-promotion filter.
  void copy_from(const Get_Data_From_Server& d);
  // A random entry in [1, 6) that has a picture, or 0 when none has.
  int pick() const;
};

class custom_banner_timer : public eng::Component {
  ENGINE_COMPONENT(custom_banner_timer)
 public:
  eng::Ref<eng::Object> banner_obj;
  eng::Ref<eng::ui::Image> icon;
  eng::Ref<eng::ui::Text> game_name;
  promo_entries entries;
  int rand = 0;
  eng::Ref<Get_Data_From_Server> server_script;

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void start() override;
  void on_btn_banner();
  void close_btn_banner();
  void disable_all();
  void open_link();
  static void describe(eng::TypeBuilder<custom_banner_timer>& t);

 private:
  eng::Routine rotation();
  eng::RoutineHandle rotation_;
};

class native_icon_ad : public eng::Component {
  ENGINE_COMPONENT(native_icon_ad)
 public:
  // Optional: the icon's frame (picture, name, touch area), shown only while a downloaded entry is
  // on display, so a menu shows no empty card before anything has arrived.
  eng::Ref<eng::Object> tile;
  eng::Ref<eng::ui::Image> icon;
  eng::Ref<eng::ui::Text> game_name;
  promo_entries entries;
  eng::Ref<Get_Data_From_Server> server_script;
  int rand = 0;

  void on_enable() override;
  void on_disable() override { stop_all_routines(); }
  void open_link();
  void open_sponsored_link();
  static void describe(eng::TypeBuilder<native_icon_ad>& t);

 private:
  eng::Routine rotation();
};

}  // namespace game::ads
