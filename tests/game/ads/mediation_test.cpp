/*
 * Checks how the ad layer picks a network for banners, interstitials and rewarded videos, and how
 * consent, a remote order file and a missing configuration affect it. Tests build settings with
 * make_settings, start the Advertisements singleton through mediation(), then steer the test
 * adapters by readiness flags or answer_banner() and count the calls they recorded. Adapters are
 * looked up only after mediation() has run. The static initialized flag, the preferences and the
 * world w are shared state, so a test that starts the layer twice resets it by hand.
 */
#include <filesystem>

#include "ads_fixture.h"
#include "game/ads/ad_requests.h"
#include "loopback_server.h"

namespace ads_test {
namespace {

using game::ads::SupportedAdvertisers;
using game::ads::SupportedAdTypes;
using game::ads::SupportedMediation;
using game::ads::UserConsent;
constexpr auto Admob = SupportedAdvertisers::Admob;
constexpr auto Unity = SupportedAdvertisers::Unity;
constexpr auto AppLovin = SupportedAdvertisers::AppLovin;

// The result keeps the order of the list, so comparing it with a vector checks ranking as well as
// membership.
std::vector<SupportedAdvertisers> networks_of(const std::vector<std::shared_ptr<game::ads::Advertiser>>& list) {
  std::vector<SupportedAdvertisers> out;
  for (auto& a : list) out.push_back(a->advertiser);
  return out;
}

class MediationTest : public AdsFixture {};

TEST_F(MediationTest, OrderListsLeaveOutUnusedNetworksAndSortAscending) {
  // The three numbers after a network are its banner, interstitial and rewarded order, and zero
  // takes it out of that list. Interstitials read the second number: Admob 2, Unity 1 and AppLovin
  // 0 give Unity, then Admob.
  auto& ads = mediation(make_settings({{Admob, 0, 2, 1}, {Unity, 3, 1, 0}, {AppLovin, 1, 0, 2}}));
  EXPECT_EQ(networks_of(ads.GetInterstitialAdvertisers()), (std::vector{Unity, Admob}));
  EXPECT_EQ(networks_of(ads.GetBannerAdvertisers()), (std::vector{AppLovin, Unity}));
  EXPECT_EQ(networks_of(ads.GetRewardedAdvertisers()), (std::vector{Admob, AppLovin}));
}

// Availability has to be read on each choose() call, as the cases change the flags on one running
// instance. With orders 1, 2, 3 Admob wins whenever it is ready; {false, true, true} falls to
// Unity, and with none ready the answer is null.
TEST_F(MediationTest, OrderTakesTheFirstAvailableNetwork) {
  struct Case {
    bool admob, unity, applovin;
    int expected;  // index into the network list, -1: none
  } cases[] = {{true, true, true, 0}, {false, true, true, 1}, {false, false, true, 2}, {false, false, false, -1}, {true, false, false, 0}};
  const SupportedAdvertisers order[] = {Admob, Unity, AppLovin};
  auto& ads = mediation(make_settings({{Admob, 1, 1, 1}, {Unity, 2, 2, 2}, {AppLovin, 3, 3, 3}}));
  for (const Case& c : cases) {
    adapter(Admob)->interstitial = c.admob;
    adapter(Unity)->interstitial = c.unity;
    adapter(AppLovin)->interstitial = c.applovin;
    game::ads::ICustomAds* got = ads.choose(SupportedAdTypes::Interstitial);
    if (c.expected < 0) EXPECT_EQ(got, nullptr);
    else EXPECT_EQ(got, static_cast<game::ads::ICustomAds*>(adapter(order[c.expected])));
  }
}

// The last three numbers are the banner, interstitial and rewarded weights. Interstitials
// therefore weigh Admob's 10 against Unity's 30, and the order numbers, all zero here, play no
// part.
TEST_F(MediationTest, PercentDrawsFollowTheWeightsOfTheAvailableNetworks) {
  // Listed by descending weight, whatever the configuration's order.
  auto& ads = mediation(make_settings({{Admob, 0, 0, 0, 0, 10, 0}, {Unity, 0, 0, 0, 0, 30, 0}}, SupportedMediation::PercentMediation));
  EXPECT_EQ(networks_of(ads.GetInterstitialAdvertisers()), (std::vector{Unity, Admob}));
  adapter(Admob)->interstitial = adapter(Unity)->interstitial = true;
  int unity = 0, admob = 0;
  for (int i = 0; i < 400; ++i) {
    auto* got = ads.choose(SupportedAdTypes::Interstitial);
    // Each comparison adds 0 or 1. A null answer would count for neither network, which the sum of
    // 400 below rules out.
    unity += got == adapter(Unity);
    admob += got == adapter(Admob);
  }
  EXPECT_EQ(unity + admob, 400);
  // At a 3 in 4 chance the standard deviation over 400 draws is about 8.7, so a bound 50 below the
  // expected count practically never fails by bad luck.
  EXPECT_GT(unity, 250);  // 3 to 1 expected: 300 and 100
  EXPECT_GT(admob, 50);
  // Without Unity, Admob's 10 is the whole total and every draw must give Admob. If Unity's 30
  // still counted, about three draws in four would miss.
  adapter(Unity)->interstitial = false;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ads.choose(SupportedAdTypes::Interstitial), adapter(Admob));
}

// In percent mode the weights decide who is listed, so the nonzero order numbers do not help. A
// total weight of zero has to give null.
TEST_F(MediationTest, PercentWithAllWeightsZeroChoosesNothing) {
  auto& ads = mediation(make_settings({{Admob, 1, 1, 1, 0, 0, 0}, {Unity, 2, 2, 2, 0, 0, 0}}, SupportedMediation::PercentMediation));
  adapter(Admob)->interstitial = adapter(Unity)->interstitial = true;
  EXPECT_TRUE(ads.GetInterstitialAdvertisers().empty());
  EXPECT_EQ(ads.choose(SupportedAdTypes::Interstitial), nullptr);
}

// A banner request is settled later, by the adapter's answer. Unity has order 1 and is asked
// first; its failure hands the request to Admob, and the banner counts as on screen only once an
// adapter answers true.
TEST_F(MediationTest, FailedBannerIsRetriedOnTheNextNetworkUntilOneShows) {
  auto& ads = mediation(make_settings({{Admob, 2, 0, 0}, {Unity, 1, 0, 0}}));
  ads.ShowBanner(game::ads::BannerPosition::BOTTOM);
  ASSERT_EQ(adapter(Unity)->count("ShowBanner"), 1);
  EXPECT_EQ(adapter(Admob)->count("ShowBanner"), 0);
  adapter(Unity)->answer_banner(false);
  EXPECT_EQ(adapter(Admob)->count("ShowBanner"), 1);
  EXPECT_FALSE(ads.IsBannerOnScreen());
  adapter(Admob)->answer_banner(true);
  EXPECT_TRUE(ads.IsBannerOnScreen());
  // Both used: a later failure of the second ends the chain instead of looping.
  ads.ShowBanner(game::ads::BannerPosition::BOTTOM);
  // The second ShowBanner() starts a fresh chain at Unity, although Admob was the one that worked
  // before, so each network ends with two requests in total.
  adapter(Unity)->answer_banner(false);
  adapter(Admob)->answer_banner(false);
  EXPECT_EQ(adapter(Unity)->count("ShowBanner"), 2);
  EXPECT_EQ(adapter(Admob)->count("ShowBanner"), 2);
}

// Hiding has to cancel the pending request. Otherwise Unity's late failure would start the usual
// retry and bring up an Admob banner after the game had hidden it.
TEST_F(MediationTest, LateBannerFailureAfterHideStartsNoRetry) {
  auto& ads = mediation(make_settings({{Admob, 2, 0, 0}, {Unity, 1, 0, 0}}));
  ads.ShowBanner(game::ads::BannerPosition::BOTTOM);
  ads.HideBanner();
  EXPECT_EQ(adapter(Unity)->count("HideBanner"), 1);
  EXPECT_EQ(adapter(Admob)->count("HideBanner"), 1);
  adapter(Unity)->answer_banner(false);
  EXPECT_EQ(adapter(Admob)->count("ShowBanner"), 0);
  EXPECT_FALSE(ads.IsBannerOnScreen());
}

// Being online matters only when the network has nothing ready: a ready network is shown even
// offline, as in the last case.
TEST_F(MediationTest, InterstitialFallsBackToThePromotionOnlyWhenOnline) {
  auto& ads = mediation(make_settings({{Unity, 0, 1, 0}}));
  int promotions = 0;
  game::ads::Advertisements::On_Show_Custom_Interstitial.add([&] { ++promotions; });
  struct Case {
    bool network_ready, online;
    int promotions, network_shows;
  } cases[] = {{false, false, 0, 0}, {false, true, 1, 0}, {true, true, 0, 1}, {true, false, 0, 1}};
  for (const Case& c : cases) {
    promotions = 0;
    // The adapter and the handler live through all four cases, so the recorded calls are cleared
    // each time to make the counts per case.
    adapter(Unity)->calls.clear();
    adapter(Unity)->interstitial = c.network_ready;
    online = c.online;
    ads.ShowInterstitial();
    EXPECT_EQ(promotions, c.promotions) << "ready " << c.network_ready << " online " << c.online;
    EXPECT_EQ(adapter(Unity)->count("ShowInterstitial"), c.network_shows);
  }
}

// Unity ranks first by order, so the first show landing on Admob proves that the name was used.
// Unity's later count of 2 comes from one request naming a network that is not ready and one
// naming an unknown network.
TEST_F(MediationTest, NamedNetworkIsAskedFirstAndTheMediatedChoiceOtherwise) {
  mediation(make_settings({{Unity, 0, 1, 0}, {Admob, 0, 2, 0}}));
  adapter(Unity)->interstitial = adapter(Admob)->interstitial = true;
  game::ads::show_interstitial(w, "admob");
  EXPECT_EQ(adapter(Admob)->count("ShowInterstitial"), 1);
  EXPECT_EQ(adapter(Unity)->count("ShowInterstitial"), 0);
  adapter(Admob)->interstitial = false;
  game::ads::show_interstitial(w, "admob");
  game::ads::show_interstitial(w, "no such network");
  EXPECT_EQ(adapter(Unity)->count("ShowInterstitial"), 2);
}

TEST_F(MediationTest, ConsentGivenBeforeStartIsPassedAtStartAndChangesAfterwardsThroughUpdate) {
  auto& ads = game::ads::Advertisements::Instance();
  // A yes is stored as 1 and a no as 2. Both are given before mediation(), so the adapters can
  // learn them only from what was kept until the start.
  ads.SetUserConsent(true);
  ads.SetCCPAConsent(false);
  EXPECT_EQ(eng::prefs().get_int("UserConsent"), 1);
  EXPECT_EQ(eng::prefs().get_int("CcpaConsent"), 2);
  mediation(make_settings({{Unity, 1, 1, 1}, {Admob, 2, 2, 2}}));
  for (auto n : {Unity, Admob}) {
    EXPECT_EQ(adapter(n)->consent(), UserConsent::Accept);
    EXPECT_EQ(adapter(n)->ccpa(), UserConsent::Deny);
  }
  ads.SetUserConsent(false);
  for (auto n : {Unity, Admob}) EXPECT_EQ(adapter(n)->consent(), UserConsent::Deny);
}

TEST_F(MediationTest, NoConsentAskedMeansUnsetForEveryAdapter) {
  mediation(make_settings({{Unity, 1, 1, 1}}));
  EXPECT_EQ(adapter(Unity)->consent(), UserConsent::Unset);
  EXPECT_EQ(adapter(Unity)->ccpa(), UserConsent::Unset);
}

TEST_F(MediationTest, RemoteOrderFileChangesOnlyTheNetworksItNames) {
  LoopbackServer server;
  server.set("/order.json",
             R"({"bannerMediation":1,"interstitialMediation":1,"rewardedMediation":0,
                 "advertisers":[{"advertiser":6,"interstitialSettings":{"adType":2,"weightAndroid":90}},
                                {"advertiser":9,"interstitialSettings":{"adType":2,"weightAndroid":50}}]})",
             "application/json");
  auto s = make_settings({{Admob, 1, 1, 1, 5, 5, 5}, {AppLovin, 2, 2, 2, 5, 5, 5}});
  s.externalFileUrl = server.base() + "order.json";
  auto& ads = mediation(s);
  // The file is fetched while frames run, so the test waits for the mode to change. In the file 1
  // selects percent and 0 selects order.
  ASSERT_TRUE(run_until([&] { return ads.interstitialMediation == SupportedMediation::PercentMediation; }));
  EXPECT_EQ(ads.bannerMediation, SupportedMediation::PercentMediation);
  EXPECT_EQ(ads.rewardedMediation, SupportedMediation::OrderMediation);
  // AppLovin took the file's entry (its banner weight is now 0); Admob kept its own.
  EXPECT_EQ(networks_of(ads.GetInterstitialAdvertisers()), (std::vector{AppLovin, Admob}));
  // Admob's packaged banner weight of 5 keeps it listed now that banners go by percent.
  EXPECT_EQ(networks_of(ads.GetBannerAdvertisers()), (std::vector{Admob}));
  EXPECT_EQ(ads.GetAllAdvertisers().size(), 2u);  // IronSource, only in the file, is ignored
}

TEST_F(MediationTest, UnreachableOrMalformedOrderFileKeepsThePackagedSettings) {
  LoopbackServer server;
  server.set("/bad.json", "{\"interstitialMediation\": 7}", "application/json");
  for (std::string url : {server.base() + "bad.json", server.base() + "missing.json"}) {
    // The second URL needs a fresh start: with the flag still set or the old instance alive, the
    // new settings would meet a layer that is already running.
    game::ads::Advertisements::initialized = false;
    for (auto* a : w.find_objects_of_type<game::ads::Advertisements>(true)) w.destroy_immediate(a->object());
    auto s = make_settings({{Admob, 1, 1, 1}});
    s.externalFileUrl = url;
    eng::log::Capture log;
    auto& ads = mediation(s);
    // The settings are expected to stay as they were, so they cannot signal that the answer came.
    // Waiting for the request and the log line keeps the checks below from passing too early.
    ASSERT_TRUE(run_until([&] { return server.hits(url.substr(url.rfind('/'))) > 0 && log.text().find("ad order file") != std::string::npos; }));
    EXPECT_EQ(ads.interstitialMediation, SupportedMediation::OrderMediation);
    EXPECT_EQ(networks_of(ads.GetInterstitialAdvertisers()), (std::vector{Admob}));
  }
}

TEST_F(MediationTest, MissingConfigurationLeavesAdsOffWithAnError) {
  auto empty_assets = std::filesystem::temp_directory_path() / "sniper_ads_no_config";
  std::filesystem::create_directories(empty_assets);
  eng::World bare(empty_assets);
  // The bare world has an empty asset folder and so no configuration to find. The fixture's world
  // is made current again at the end, before this one goes out of scope.
  bare.make_current();
  eng::log::Capture log;
  auto& ads = game::ads::Advertisements::Instance();
  ads.Initialize();
  EXPECT_FALSE(game::ads::Advertisements::initialized);
  EXPECT_TRUE(ads.GetAllAdvertisers().empty());
  EXPECT_NE(log.text().find("is not properly configured"), std::string::npos);
  ads.ShowInterstitial();  // does nothing, and does not crash
  w.make_current();
}

// No settings are handed over here, so Initialize() works from the packaged record, which names
// Unity alone.
TEST_F(MediationTest, PackagedRecordStartsOfflineWithItsNetworks) {
  auto& ads = game::ads::Advertisements::Instance();
  ads.Initialize();
  ASSERT_TRUE(game::ads::Advertisements::initialized);
  EXPECT_EQ(networks_of(ads.GetAllAdvertisers()), (std::vector{Unity}));
  run_frames(20);
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  EXPECT_FALSE(ads.IsRewardVideoAvailable());
}

}  // namespace
}  // namespace ads_test
