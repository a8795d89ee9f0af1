// The display's requests to the ad layer and the level-win rate prompt's entry point.
#include "game/ui/InGameGUI.h"

#include "game/ads/ad_requests.h"

namespace game {

void InGameGUI::Show_Banner() { ads::show_banner(world()); }
void InGameGUI::Hide_Banner() { ads::hide_banner(world()); }
void InGameGUI::show_ad_without_date_checker(const std::string& network) { ads::show_interstitial(world(), network); }
void InGameGUI::show_ad_with_date_checker(const std::string& network) { ads::show_interstitial_date_checked(world(), network); }
void InGameGUI::Show_Custom_Interstitial() { ads::show_interstitial(world(), ""); }

}  // namespace game
