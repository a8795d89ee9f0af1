#pragma once
// What every adapter component shares: which network it stands for, the consent it was given,
// the banner-used mark, and the ad-count report of the network whose shows are counted.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/ads/ICustomAds.h"

namespace game::ads {

class ad_adapter : public eng::Component, public ICustomAds {
 public:
  SupportedAdvertisers advertiser = SupportedAdvertisers::Admob;
  AdapterSettings settings;

  void InitializeAds(UserConsent consent, UserConsent ccpa, const std::vector<PlatformSettings>& platforms) override;
  void UpdateConsent(UserConsent consent, UserConsent ccpa) override;
  bool BannerAlreadyUsed() override { return banner_used_; }
  void ResetBannerUsage() override { banner_used_ = false; }
  std::string adapter_name() const override;

  UserConsent consent() const { return consent_; }
  UserConsent ccpa() const { return ccpa_; }
  bool initialized() const { return initialized_; }
  const std::vector<PlatformSettings>& platforms() const { return platforms_; }

 protected:
  // Called once the network has started (InitializeAds); adapters begin loading here.
  virtual void on_initialized() {}
  virtual void on_consent_changed() {}
  // Network 4's interstitials and rewarded videos are counted by the ad-count analytics.
  void report_shown(bool rewarded);
  bool banner_used_ = false;

 private:
  UserConsent consent_ = UserConsent::Unset, ccpa_ = UserConsent::Unset;
  std::vector<PlatformSettings> platforms_;
  bool initialized_ = false;
};

// A network whose SDK is not in this build: never available, ignores every call.
class null_ad_adapter : public ad_adapter {
  ENGINE_COMPONENT(null_ad_adapter)
 public:
  bool IsRewardVideoAvailable() override { return false; }
  void ShowRewardVideoNamed(RewardResultNamed) override {}
  bool IsInterstitialAvailable() override { return false; }
  void ShowInterstitialNamed(InterstitialClosedNamed) override {}
  bool IsBannerAvailable() override { return false; }
  void ShowBanner(BannerPosition, BannerType, BannerResult) override {}
  void HideBanner() override {}
  static void describe(eng::TypeBuilder<null_ad_adapter>&) {}
};

}  // namespace game::ads
