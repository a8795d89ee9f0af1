#pragma once
// The contract every ad network adapter fulfils. The mediation (Advertisements) reaches networks
// only through it. Results come back through the callbacks, on the main thread, in a later frame
// than the request; a request that cannot be served calls nothing.
#include <functional>
#include <string>
#include <vector>

#include "game/ads/ad_types.h"

namespace game::ads {

using InterstitialClosed = std::function<void()>;
using InterstitialClosedNamed = std::function<void(const std::string& network)>;
using RewardResult = std::function<void(bool completed)>;
using RewardResultNamed = std::function<void(bool completed, const std::string& network)>;
using BannerResult = std::function<void(bool shown, BannerPosition, BannerType)>;

class ICustomAds {
 public:
  virtual ~ICustomAds() = default;
  // 0: start the network with the consent values and its identifiers.
  virtual void InitializeAds(UserConsent consent, UserConsent ccpa, const std::vector<PlatformSettings>& platforms) = 0;
  // 1-3: rewarded videos.
  virtual bool IsRewardVideoAvailable() = 0;
  void ShowRewardVideo(RewardResult done) {
    ShowRewardVideoNamed([d = std::move(done)](bool c, const std::string&) {
      if (d) d(c);
    });
  }
  virtual void ShowRewardVideoNamed(RewardResultNamed done) = 0;
  // 4-6: interstitials; the callback runs when it closes.
  virtual bool IsInterstitialAvailable() = 0;
  void ShowInterstitial(InterstitialClosed done) {
    ShowInterstitialNamed([d = std::move(done)](const std::string&) {
      if (d) d();
    });
  }
  virtual void ShowInterstitialNamed(InterstitialClosedNamed done) = 0;
  // 7-11: banners. ShowBanner reports once per request and marks this network's banner as used
  // until ResetBannerUsage, so a retry after a failure moves on to another network.
  virtual bool IsBannerAvailable() = 0;
  virtual void ShowBanner(BannerPosition position, BannerType type, BannerResult result) = 0;
  virtual void HideBanner() = 0;
  virtual bool BannerAlreadyUsed() = 0;
  virtual void ResetBannerUsage() = 0;
  // 12: new consent values.
  virtual void UpdateConsent(UserConsent consent, UserConsent ccpa) = 0;

  // For debug lines: the adapter and its network.
  virtual std::string adapter_name() const = 0;
};

}  // namespace game::ads
