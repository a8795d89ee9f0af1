#pragma once
// An ad network reached over HTTP through the engine's web requests. For each ad type it asks
//
//   GET <server>ad?type=interstitial|banner|rewarded&network=<name>&gdpr=<0|1|2>&ccpa=<0|1|2>
//
// reads the answer (see ad_server_answer.h), then fetches the picture. An ad is available once
// both have arrived. Every failure (server down, slow, garbage, not an image, redirect to another
// scheme) is one log line; the next load waits, longer after each failure in a row.
#include <memory>
#include <string>

#include "engine/ui/ui.h"
#include "game/ads/ad_adapter.h"

namespace game::ads {

class web_ad_adapter : public ad_adapter {
  ENGINE_COMPONENT(web_ad_adapter)
 public:
  bool IsRewardVideoAvailable() override { return slot(SupportedAdTypes::Rewarded).ready != nullptr; }
  void ShowRewardVideoNamed(RewardResultNamed done) override;
  bool IsInterstitialAvailable() override { return slot(SupportedAdTypes::Interstitial).ready != nullptr; }
  void ShowInterstitialNamed(InterstitialClosedNamed done) override;
  bool IsBannerAvailable() override { return initialized() && !settings.server.empty(); }
  void ShowBanner(BannerPosition position, BannerType type, BannerResult result) override;
  void HideBanner() override;

  // The address asked for an ad of this type, with the current consent.
  std::string ad_url(SupportedAdTypes t) const;
  int failures() const { return failures_; }
  // An ad of this type is on its way from the server (asked for, not yet ready nor failed).
  bool loading(SupportedAdTypes t) const { return slot(t).loading; }
  static void describe(eng::TypeBuilder<web_ad_adapter>&) {}

 protected:
  void on_initialized() override;

 private:
  struct Slot {
    std::shared_ptr<const eng::ui::Sprite> ready;
    bool loading = false;
    float backoff_s = 0;
  };
  Slot& slot(SupportedAdTypes t) { return t == SupportedAdTypes::Rewarded ? rewarded_ : interstitial_; }
  const Slot& slot(SupportedAdTypes t) const { return t == SupportedAdTypes::Rewarded ? rewarded_ : interstitial_; }
  // Fetches one ad (answer, then picture); null on failure (logged).
  eng::Routine fetch(SupportedAdTypes t, std::shared_ptr<std::shared_ptr<const eng::ui::Sprite>> out);
  eng::Routine keep_loaded(SupportedAdTypes t);
  eng::Routine load_banner(BannerPosition position, BannerType type, BannerResult result, int generation);
  std::string base() const;

  Slot interstitial_, rewarded_;
  int banner_generation_ = 0;
  int failures_ = 0;
};

}  // namespace game::ads
