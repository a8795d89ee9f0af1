#pragma once
// The one door between the screens and the ad layer. The main menu, the level's display and the
// level start ask here for banners, interstitials and rewarded videos at their moments; what is
// shown, from which network and whether at all (consent, release date, country) is decided behind
// it, by the ad mediation.
#include <functional>
#include <string>
#include <string_view>

namespace eng {
class World;
}

namespace game::ads {

// The bottom banner on and off (`Show_Banner`, `Hide_Banner`).
void show_banner(eng::World& w);
void hide_banner(eng::World& w);

// An interstitial, from the named network ("admob", "unity", ...; empty for the mediated choice).
// The date-checked form is held back before the release date and by the country rule.
void show_interstitial(eng::World& w, std::string_view network);               // show_ad_without_date_checker
void show_interstitial_date_checked(eng::World& w, std::string_view network);  // show_ad_with_date_checker

// Rewarded videos. `done` runs on the main thread in a later frame once the video closes, with
// whether it was watched to the end and the network that showed it; it never runs when no video
// could be asked for.
using RewardDone = std::function<void(bool rewarded, const std::string& network)>;
bool rewarded_video_available(eng::World& w);
void show_rewarded_video(eng::World& w, RewardDone done);

// The start-up scene, once consent is settled: the mediation's one-time start (with the stored
// consent) and the banner slot.
void start_mediation(eng::World& w);

// The start-up scene's ignore-country option: when set, the country rule never holds an
// interstitial back.
void set_ignore_country(bool ignore);
bool ignore_country();
// Whether a date-checked interstitial may be asked for now (release date reached, country rule).
bool date_checked_interstitial_allowed();

}  // namespace game::ads
