#pragma once
// The ad layer's enumerations and configuration records. Their integer values are stored in the
// packaged configuration record and in the remote ad-order file, so they never change.
#include <optional>
#include <string>
#include <vector>

namespace game::ads {

enum class SupportedAdvertisers {
  Admob = 0, Vungle = 1, AdColony = 2, Chartboost = 3, Unity = 4,
  Heyzap = 5, AppLovin = 6, Facebook = 7, MoPub = 8, IronSource = 9,
};
inline constexpr int kAdvertiserCount = 10;
const char* advertiser_name(SupportedAdvertisers a);

enum class SupportedAdTypes { None = 0, Banner = 1, Interstitial = 2, Rewarded = 3 };
enum class SupportedMediation { OrderMediation = 0, PercentMediation = 1 };
enum class UserConsent { Unset = 0, Accept = 1, Deny = 2 };
enum class BannerPosition { TOP = 0, BOTTOM = 1 };
enum class BannerType { Banner = 0, SmartBanner = 1 };
enum class SupportedPlatforms { Android = 0, iOS = 1, Windows = 2 };
const char* mediation_name(SupportedMediation m);
const char* consent_name(UserConsent c);

// Order and weight of one network for one ad type, per platform. This build reads the Android
// fields (the phone target); the accessors write all three platforms at once.
struct AdTypeSettings {
  SupportedAdTypes adType = SupportedAdTypes::None;
  int orderAndroid = 0, orderiOS = 0, orderWindows = 0;     // 0: not used for this type
  int weightAndroid = 0, weightiOS = 0, weightWindows = 0;  // 0: not used for this type

  int Order() const { return orderAndroid; }
  int Weight() const { return weightAndroid; }
  int Percent() const { return percentAndroid; }
  void set_Order(int v) { orderAndroid = orderiOS = orderWindows = v; }
  void set_Weight(int v) { weightAndroid = weightiOS = weightWindows = v; }
  void set_Percent(int v) { percentAndroid = percentiOS = percentWindows = v; }

  int percentAndroid = 0, percentiOS = 0, percentWindows = 0;  // not persisted, not used
};

struct MediationSettings {
  SupportedAdvertisers advertiser = SupportedAdvertisers::Admob;
  std::string advertiserName;
  AdTypeSettings bannerSettings{SupportedAdTypes::Banner};
  AdTypeSettings interstitialSettings{SupportedAdTypes::Interstitial};
  AdTypeSettings rewardedSettings{SupportedAdTypes::Rewarded};
  SupportedAdvertisers GetAdvertiser() const { return advertiser; }
  const AdTypeSettings& settings_for(SupportedAdTypes t) const;
};

struct AdvertiserId {
  std::string id, displayName;
  bool notRequired = false;
};

struct PlatformSettings {
  SupportedPlatforms platform = SupportedPlatforms::Android;
  bool enabled = false;
  AdvertiserId appId, idBanner, idInterstitial, idRewarded;
  bool hasBanner = false, hasInterstitial = false, hasRewarded = false, directedForChildren = false;
};

// How this build reaches a network. There is no outside SDK here: "web" asks an ad server over
// HTTP, "simulated" serves generated ads with a fill rate and a latency, "none" (or absent) is a
// network whose SDK is not in the build.
struct AdapterSettings {
  std::string kind = "none";
  std::string server;        // web: the ad server's base address
  double fill_rate = 1.0;    // simulated: chance that a load finds an ad
  double latency_s = 0.5;    // simulated: seconds a load takes
  double video_s = 3.0;      // rewarded video length (countdown) in seconds
};

struct AdvertiserSettings {
  SupportedAdvertisers advertiser = SupportedAdvertisers::Admob;
  bool useSDK = false;
  std::string preprocessorDirective, sdkLink;
  std::vector<PlatformSettings> platformSettings;
  AdapterSettings adapter;
};

struct AdSettings {
  std::vector<MediationSettings> mediationSettings;
  std::vector<AdvertiserSettings> advertiserSettings;
  bool debugMode = false;
  bool canShowBanner = true;
  bool usePlaymaker = false, useBolt = false, useGameflow = false;  // not used here
  SupportedMediation bannerMediation = SupportedMediation::OrderMediation;
  SupportedMediation interstitialMediation = SupportedMediation::OrderMediation;
  SupportedMediation rewardedMediation = SupportedMediation::OrderMediation;
  std::string externalFileUrl = "Paste your external config file url here";

  const MediationSettings* GetAdvertiserSettings(SupportedAdvertisers n) const;
  const AdvertiserSettings* advertiser_settings(SupportedAdvertisers n) const;
  std::vector<PlatformSettings> GetPlaftormSettings(SupportedAdvertisers n) const;
};

// The remote ad-order file.
struct AdOrder {
  SupportedMediation bannerMediation = SupportedMediation::OrderMediation;
  SupportedMediation interstitialMediation = SupportedMediation::OrderMediation;
  SupportedMediation rewardedMediation = SupportedMediation::OrderMediation;
  std::vector<MediationSettings> advertisers;
};

}  // namespace game::ads
