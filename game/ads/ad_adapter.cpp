/*
 * Stores the consent and platform data an adapter is started with, then calls the hooks through
 * which derived adapters react. It also builds a printable adapter label and passes one network's
 * shows to the ad-count component, which it finds by tag.
 */
#include "game/ads/ad_adapter.h"

#include "game/ads/Ads_Count_Analytics.h"
#include "game/names.h"

namespace game::ads {

void ad_adapter::InitializeAds(UserConsent consent, UserConsent ccpa, const std::vector<PlatformSettings>& platforms) {
  consent_ = consent;
  ccpa_ = ccpa;
  platforms_ = platforms;
  initialized_ = true;
  // Runs last, so an override already sees the new consent, platforms and initialized() state.
  on_initialized();
}

void ad_adapter::UpdateConsent(UserConsent consent, UserConsent ccpa) {
  consent_ = consent;
  ccpa_ = ccpa;
  on_consent_changed();
}

std::string ad_adapter::adapter_name() const {
  return std::string(type().name) + " (" + advertiser_name(advertiser) + ")";
}

void ad_adapter::report_shown(bool rewarded) {
  if (advertiser != SupportedAdvertisers::Unity) return;
  eng::Object* ads_obj = world().find_with_tag(tags::ads_obj);
  if (!ads_obj) return;
  if (auto* counter = ads_obj->get_component<Ads_Count_Analytics>())
    counter->Push_Ad_Data(rewarded ? "reward" : "unity");
}

ENGINE_REGISTER(null_ad_adapter)

}  // namespace game::ads
