#include "game/ads/ad_requests.h"

// Until the mediation is in, the requests reach nobody: no banner, no interstitial, and no
// rewarded video is ever available.

namespace game::ads {

void show_banner(eng::World&) {}
void hide_banner(eng::World&) {}
void show_interstitial(eng::World&, std::string_view) {}
void show_interstitial_date_checked(eng::World&, std::string_view) {}
bool rewarded_video_available(eng::World&) { return false; }
void show_rewarded_video(eng::World&, RewardDone) {}

}  // namespace game::ads
