/*
 * Joins the page addresses set in the scene into the class-wide links that other code opens. awake
 * and start both build them, which does no harm because each link is assigned afresh, not appended
 * to.
 */
#include "game/ui/links.h"

#include "engine/platform/device_info.h"

namespace game {

ENGINE_REGISTER(links)

void links::describe(eng::TypeBuilder<links>& t) {
  t.field("plate_form", &links::plate_form);
  t.field("android_app_page", &links::android_app_page);
  t.field("android_developer_page", &links::android_developer_page);
  t.field("amazon_app_page", &links::amazon_app_page);
  t.field("amazon_developer_page", &links::amazon_developer_page);
  t.field("ios_app_page", &links::ios_app_page);
  t.field("ios_rate_app", &links::ios_rate_app);
  t.field("ios_more_app", &links::ios_more_app);
  t.field("privacy_page", &links::privacy_page);
  t.op("build_links", &links::build_links);
}

void links::build_links() {
  const std::string& package = eng::device::package_id();
  if (plate_form == plate_form_kind::amazon) {
    rate_us_link = amazon_app_page + package;
    more_games_link = amazon_developer_page;
  } else {
    // The package identifier is appended directly, so the address field must already end where the
    // identifier belongs.
    rate_us_link = android_app_page + package;
    more_games_link = android_developer_page;
    more_games_link1 = android_developer_page;
  }
  // This test comes last because an iPhone replaces the store links chosen above, whatever
  // plate_form says.
  if (eng::device::platform() == eng::device::Platform::IPhone) {
    rate_us_link = ios_app_page + ios_rate_app;
    more_games_link = ios_app_page + ios_more_app;
    more_games_link1 = more_games_link;
  }
  privacy_link = privacy_page;
}

}  // namespace game
