/*
 * Gives the ad enumerations printable names and looks up configuration records by ad type or
 * network. The network searches return the first match, so a later duplicate is ignored. The
 * pointers they return lead into the settings' own vectors and hold only until those are changed.
 */
#include "game/ads/ad_types.h"

namespace game::ads {

const char* advertiser_name(SupportedAdvertisers a) {
  // Indexed by enumerator value, so the order must follow SupportedAdvertisers: Unity is 4 and
  // reads names[4].
  static const char* const names[kAdvertiserCount] = {"Admob", "Vungle", "AdColony", "Chartboost", "Unity",
                                                      "Heyzap", "AppLovin", "Facebook", "MoPub", "IronSource"};
  int i = static_cast<int>(a);
  return i >= 0 && i < kAdvertiserCount ? names[i] : "?";
}

const char* mediation_name(SupportedMediation m) {
  return m == SupportedMediation::PercentMediation ? "PercentMediation" : "OrderMediation";
}

const char* consent_name(UserConsent c) {
  switch (c) {
    case UserConsent::Accept: return "Accept";
    case UserConsent::Deny: return "Deny";
    default: return "Unset";
  }
}

const AdTypeSettings& MediationSettings::settings_for(SupportedAdTypes t) const {
  switch (t) {
    case SupportedAdTypes::Banner: return bannerSettings;
    case SupportedAdTypes::Rewarded: return rewardedSettings;
    // None also lands here and gets the interstitial settings.
    default: return interstitialSettings;
  }
}

const MediationSettings* AdSettings::GetAdvertiserSettings(SupportedAdvertisers n) const {
  for (const auto& m : mediationSettings)
    if (m.advertiser == n) return &m;
  return nullptr;
}

const AdvertiserSettings* AdSettings::advertiser_settings(SupportedAdvertisers n) const {
  for (const auto& a : advertiserSettings)
    if (a.advertiser == n) return &a;
  return nullptr;
}

// Returns a copy, empty when the network has no entry.
std::vector<PlatformSettings> AdSettings::GetPlaftormSettings(SupportedAdvertisers n) const {
  const AdvertiserSettings* a = advertiser_settings(n);
  return a ? a->platformSettings : std::vector<PlatformSettings>{};
}

}  // namespace game::ads
