// The display's requests to the ad layer, the rewarded doubling of the level's coins and the
// level-win rate prompt's entry point.
#include "game/ui/InGameGUI.h"

#include "engine/platform/prefs_store.h"
#include "game/ads/Advertisements.h"
#include "game/ads/ad_requests.h"
#include "game/names.h"

namespace game {

void InGameGUI::Show_Banner() { ads::show_banner(world()); }
void InGameGUI::Hide_Banner() { ads::hide_banner(world()); }
void InGameGUI::show_ad_without_date_checker(const std::string& network) { ads::show_interstitial(world(), network); }
void InGameGUI::show_ad_with_date_checker(const std::string& network) { ads::show_interstitial_date_checked(world(), network); }
void InGameGUI::Show_Custom_Interstitial() { ads::Advertisements::Instance().ShowCustomInterstitial(); }

void InGameGUI::reward_video_add_coins() {
  // A second completion report (a network that reports twice, a button pressed twice) pays nothing.
  if (coins_doubled) return;
  coins_doubled = true;
  eng::prefs().set_int(keys::total_coins, eng::prefs().get_int(keys::total_coins, 0) + total_coins);
  eng::set_active(doubled_panel, true);
  total_coins = 2 * total_coins;
  set_label(double_coins_text, std::to_string(total_coins));
  set_label(game_end_total_coins, std::to_string(total_coins));
}

}  // namespace game
