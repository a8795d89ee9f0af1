#pragma once
// The rate-us and share prompts: the dual-purpose button that offers "RATE US" or "MORE GAMES"
// by the player's earlier answer, the rate panel, and the share component that hands the game's
// text to the platform's share service (the share sheet on a phone, the clipboard on a desktop,
// with a short notice saying so).
#include <string>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace game {

class rate_us_check : public eng::Component {
  ENGINE_COMPONENT(rate_us_check)
 public:
  eng::Ref<eng::ui::Text> text;  // the button's label; found among its children when not set
  eng::Ref<eng::ui::Image> icon;
  std::shared_ptr<const eng::ui::Sprite> rate_us, more_Games;

  void start() override { Do_Rate_Us_Things(); }
  void on_enable() override { Do_Rate_Us_Things(); }
  void Do_Rate_Us_Things();
  void call_listner();

  static void describe(eng::TypeBuilder<rate_us_check>& t);
};

class rate_us_panel : public eng::Component {
  ENGINE_COMPONENT(rate_us_panel)
 public:
  static inline bool is_rate_us = false;

  void on_enable() override { is_rate_us = true; }
  void rate_us_pressed();
  void rate_us_ingame_pressed();
  void close_ingame_pressed();
  void close_main_menu_pressed();

  static void describe(eng::TypeBuilder<rate_us_panel>& t);

 private:
  void click();
};

class Share : public eng::Component {
  ENGINE_COMPONENT(Share)
 public:
  std::string title, content;
  eng::Ref<eng::Object> toast;  // "Copied to the clipboard", shown for a moment on the desktop
  float toast_seconds = 2.f;

  void share_game();
  void CallShare(const std::string& handline, const std::string& subject, const std::string& text);

  static void describe(eng::TypeBuilder<Share>& t);

 private:
  eng::Routine show_toast();
};

// The text the game shares: an invitation followed by the game's store page.
std::string share_invitation(const std::string& rate_us_link);

}  // namespace game
