#pragma once
// The start-up scene: seeds the store's first-run values, loads the main menu in the background
// without showing it, settles the advertising consent, and shows a loading bar that fills over a
// fixed time; when the bar is full the main menu appears.
#include <memory>

#include "engine/core/core.h"
#include "engine/ui/image.h"

namespace game {

class preloadingscene : public eng::Component {
  ENGINE_COMPONENT(preloadingscene)
 public:
  static constexpr const char* kMenuScene = "main_menu";

  bool can_show_direct_rate_us = false;  // first-run "yes_no_rate_us": 1 when set, else -1
  static inline bool ignore_country = false;
  bool can_ignour_country = false;
  bool doNotIncreaseCoins = false, doNotAlterDateChecker = false;  // development builds only
  eng::Ref<eng::Object> loading_panel, dialog, date_checker;
  int default_coins = 10;

  void awake() override;
  void start() override;

  void yes_consent(bool temp);
  void consent_taken();
  void start_loading();
  void now_start();  // the main menu appears at the end of this frame

  // The background load of the main menu (null before the first frame).
  const std::shared_ptr<eng::SceneLoad>& menu_load() const { return menu_load_; }

  static void describe(eng::TypeBuilder<preloadingscene>& t);

 private:
  void testing_mode();
  std::shared_ptr<eng::SceneLoad> menu_load_;
};

// The loading bar of the start-up scene: fills over `timeToLoad` seconds, then releases the menu.
class fake_loading : public eng::Component {
  ENGINE_COMPONENT(fake_loading)
 public:
  float timeToLoad = 5.f;
  float originalTime = 0.f;
  eng::Ref<eng::ui::Image> buttonToLoad;
  bool canRun = false;
  eng::Ref<preloadingscene> preloadingscene_script;

  void on_enable() override;
  void update() override;

  static void describe(eng::TypeBuilder<fake_loading>& t);
};

}  // namespace game
