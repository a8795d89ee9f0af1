#include "game/ads/ad_requests.h"

#include "engine/platform/prefs_store.h"
#include "game/ads/Advertisements.h"
#include "game/ads/BannerManager.h"
#include "game/ads/read_date.h"
#include "game/names.h"

// The screens' requests, turned into the mediation's: banners through the banner slot (which
// covers it with the promotion banner until a network banner arrives), interstitials by network
// name or mediated, and the two gates of the date-checked form.

namespace game::ads {
namespace {
bool g_ignore_country = false;

struct NamedNetwork {
  std::string_view name;
  SupportedAdvertisers network;
};
constexpr NamedNetwork kNamed[] = {
    {"unity", SupportedAdvertisers::Unity},      {"chartboost", SupportedAdvertisers::Chartboost},
    {"admob", SupportedAdvertisers::Admob},      {"facebook", SupportedAdvertisers::Facebook},
    {"heyzap", SupportedAdvertisers::Heyzap},    {"applovin", SupportedAdvertisers::AppLovin},
};
}  // namespace

void start_mediation(eng::World&) {
  Advertisements::Instance().Initialize();
  BannerManager::Instance();
}

void set_ignore_country(bool ignore) { g_ignore_country = ignore; }
bool ignore_country() { return g_ignore_country; }

void show_banner(eng::World&) { BannerManager::Instance().Show_Banner(); }
void hide_banner(eng::World&) { BannerManager::Instance().Hide_Banner(); }

void show_interstitial(eng::World&, std::string_view network) {
  Advertisements& ads = Advertisements::Instance();
  for (const NamedNetwork& n : kNamed)
    if (n.name == network) {
      ads.ShowInterstitial(n.network);
      return;
    }
  ads.ShowInterstitial();
}

bool date_checked_interstitial_allowed() {
  if (eng::prefs().get_string(keys::which_country) == "Pakistan" && !g_ignore_country) return false;
  return read_date::dev_release;
}

void show_interstitial_date_checked(eng::World& w, std::string_view network) {
  if (!date_checked_interstitial_allowed()) return;
  show_interstitial(w, network);
}

bool rewarded_video_available(eng::World&) { return Advertisements::Instance().IsRewardVideoAvailable(); }

void show_rewarded_video(eng::World&, RewardDone done) {
  Advertisements::Instance().ShowRewardedVideoNamed(std::move(done));
}

}  // namespace game::ads
