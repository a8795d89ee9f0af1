#pragma once
// The ad mediation: the one place through which the game shows interstitials, banners and
// rewarded videos of the configured ad networks. Networks are chosen per ad type by order (first
// available) or by weight (a weighted draw among the available). It keeps the player's privacy
// consent and passes it to every adapter, can take a new order and weights from a remote file,
// retries failed banners with the next network, and falls back to the game's own promotion
// interstitial when no network has one ready and the device is online.
//
// A process-wide singleton on the persistent object "MobieAdsScripts"; Initialize runs once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui_event.h"
#include "game/ads/ICustomAds.h"
#include "game/ads/ad_types.h"

namespace game::ads {

class ad_adapter;

struct Advertiser {
  ICustomAds* advertiserScript = nullptr;  // owned by the host object (an adapter component)
  eng::Ref<ad_adapter> adapter;            // the same, as a handle that reads null once gone
  SupportedAdvertisers advertiser = SupportedAdvertisers::Admob;
  MediationSettings mediationSettings;
  std::vector<PlatformSettings> platformSettings;
  bool usable() const { return adapter != nullptr; }
};

class Advertisements : public eng::Component {
  ENGINE_COMPONENT(Advertisements)
 public:
  static constexpr const char* kHostName = "MobieAdsScripts";
  static constexpr const char* kSettingsAsset = "ads/AdSettingsData";  // the packaged record

  static Advertisements& Instance();
  // The instance if one exists in the current world, without creating it.
  static Advertisements* existing();
  static inline bool initialized = false;
  // Raised when the promotion interstitial should stand in (Custom_Interstitial subscribes).
  static inline eng::ui::UiEvent<> On_Show_Custom_Interstitial;

  // Runs once per process: reads the packaged record, adds the adapters, starts them with the
  // stored consent, builds the per-type lists and starts loading the remote order file.
  void Initialize();
  // Makes the adapter of one configured network on the host object; replaced by tests that bring
  // adapters of their own. Unset: by the record's adapter kind.
  using AdapterFactory = std::function<ad_adapter*(eng::Object& host, const AdvertiserSettings& s)>;
  static inline AdapterFactory make_adapter;
  // Initialize from a record given in code (tests, tools).
  void Initialize(const AdSettings& settings);

  void SetUserConsent(bool accept);
  void SetCCPAConsent(bool accept);
  static bool UserConsentWasSet();
  static UserConsent GetConsent(std::string_view key);

  void ShowInterstitial(InterstitialClosed done = {});
  void ShowInterstitialNamed(InterstitialClosedNamed done);
  void ShowInterstitial(SupportedAdvertisers n, InterstitialClosed done = {});
  void ShowOnlySelectedAdvertiserAd(SupportedAdvertisers n, bool can_show_custom_inst = true, InterstitialClosed done = {});
  void ShowCustomInterstitial();
  bool IsInterstitialAvailable();
  bool IsRewardVideoAvailable();
  bool IsBannerAvailable();
  bool IsSelectedAdvertiserAdAvailable(SupportedAdvertisers n);
  static bool is_internet_avail();

  void ShowRewardedVideo(RewardResult done);
  void ShowRewardedVideoNamed(RewardResultNamed done);
  void ShowRewardedVideo(SupportedAdvertisers n, RewardResult done);

  void ShowBanner(BannerPosition position, BannerType type = BannerType::SmartBanner);
  void ShowBanner(SupportedAdvertisers n, BannerPosition position, BannerType type = BannerType::SmartBanner);
  void HideBanner();
  bool IsBannerOnScreen() const { return isBannerOnScreen; }
  bool IsCallSentForBanner() const { return callSentForBanner; }

  const std::vector<std::shared_ptr<Advertiser>>& GetAllAdvertisers() const { return allAdvertisers; }
  const std::vector<std::shared_ptr<Advertiser>>& GetBannerAdvertisers() const { return bannerAdvertisers; }
  const std::vector<std::shared_ptr<Advertiser>>& GetInterstitialAdvertisers() const { return interstitialAdvertisers; }
  const std::vector<std::shared_ptr<Advertiser>>& GetRewardedAdvertisers() const { return rewardedAdvertisers; }

  // The remote order file applied to the configured networks (also used by the loader).
  void UpdateSettings(const AdOrder& order);
  // The per-type lists from the current settings.
  void ApplySettings();
  // The choice for one type from its list (null: none qualifies). Exposed for tests.
  ICustomAds* choose(SupportedAdTypes t);

  SupportedMediation bannerMediation = SupportedMediation::OrderMediation;
  SupportedMediation interstitialMediation = SupportedMediation::OrderMediation;
  SupportedMediation rewardedMediation = SupportedMediation::OrderMediation;
  bool debug = false;
  bool canShowAdNetworkBanner = true;
  bool hide_banners() const { return hideBanners; }
  const AdSettings& settings() const { return adSettings; }

  void on_destroy() override;
  static void describe(eng::TypeBuilder<Advertisements>& t);

 private:
  void set_up(const AdSettings& settings);
  ad_adapter* add_adapter(const AdvertiserSettings& s);
  eng::Routine LoadFile(std::string url);
  ICustomAds* UseOrder(const std::vector<std::shared_ptr<Advertiser>>& list, SupportedAdTypes t);
  ICustomAds* UsePercent(const std::vector<std::shared_ptr<Advertiser>>& list, SupportedAdTypes t);
  static bool available(ICustomAds& a, SupportedAdTypes t);
  Advertiser* entry_in(const std::vector<std::shared_ptr<Advertiser>>& list, SupportedAdvertisers n);
  bool no_network_interstitial();
  void LoadBanner(BannerPosition position, BannerType type, bool specific, SupportedAdvertisers n);
  void BannerDisplayedResult(bool shown, BannerPosition position, BannerType type);
  void pass_consent();
  void debug_line(const std::string& line, bool also_written = true);

  AdSettings adSettings;
  std::vector<std::shared_ptr<Advertiser>> allAdvertisers, bannerAdvertisers, interstitialAdvertisers, rewardedAdvertisers;
  bool isBannerOnScreen = false;
  bool callSentForBanner = false;  // nothing sets it
  bool hideBanners = false;
  bool initialized_here_ = false;
};

}  // namespace game::ads
