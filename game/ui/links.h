#pragma once
// The addresses the menus, the prompts and the promotion surfaces open: the game's store page
// (rate us), the maker's page of other games (more games) and the privacy page. Every address is a
// field set in the scene, never written in code; the component builds the class-wide links for the
// store the build is published on.
#include <string>

#include "engine/core/core.h"

namespace game {

class links : public eng::Component {
  ENGINE_COMPONENT(links)
 public:
  enum class plate_form_kind { android = 0, amazon = 1 };
  plate_form_kind plate_form = plate_form_kind::android;

  // Page addresses (scene settings). The game's own page is the store's app-page address followed
  // by the package identifier of the build.
  std::string android_app_page, android_developer_page;
  std::string amazon_app_page, amazon_developer_page;
  std::string ios_app_page, ios_rate_app, ios_more_app;
  std::string privacy_page;

  static inline std::string rate_us_link, more_games_link, more_games_link1, privacy_link;

  void awake() override { build_links(); }
  void start() override { build_links(); }
  void build_links();

  static void describe(eng::TypeBuilder<links>& t);
};

}  // namespace game
