#pragma once
// A simulated ad network for tests and development builds: each load takes `latency_s` real
// seconds and finds an ad with probability `fill_rate` (drawn from the engine's seeded random
// source). Shown ads are drawn placeholder cards; everything else behaves as a real network:
// results in later frames, one banner result per request, a reload after every show.
#include <memory>

#include "game/ads/ad_adapter.h"

namespace game::ads {

class simulated_ad_adapter : public ad_adapter {
  ENGINE_COMPONENT(simulated_ad_adapter)
 public:
  bool IsRewardVideoAvailable() override { return rewarded_ready_; }
  void ShowRewardVideoNamed(RewardResultNamed done) override;
  bool IsInterstitialAvailable() override { return interstitial_ready_; }
  void ShowInterstitialNamed(InterstitialClosedNamed done) override;
  bool IsBannerAvailable() override { return initialized(); }
  void ShowBanner(BannerPosition position, BannerType type, BannerResult result) override;
  void HideBanner() override;

  int loads_started() const { return loads_; }
  static void describe(eng::TypeBuilder<simulated_ad_adapter>&) {}

 protected:
  void on_initialized() override;

 private:
  eng::Routine load(bool rewarded);
  eng::Routine load_banner(BannerPosition position, BannerType type, BannerResult result, int generation);
  bool filled();
  bool interstitial_ready_ = false, rewarded_ready_ = false;
  bool interstitial_loading_ = false, rewarded_loading_ = false;
  int banner_generation_ = 0;
  int loads_ = 0;
};

}  // namespace game::ads
