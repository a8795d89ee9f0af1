/*
 * Gives the ad tests a clean world, replaces the process-wide services with recording or harmless
 * ones, and steps game time. SetUp() resets statics that would otherwise carry over from one test
 * to the next, and TearDown() removes the hooks. mediation() has to run before adapter(), which
 * searches the advertisers that Initialize() was given.
 */
#include "ads_fixture.h"

#include <chrono>
#include <thread>

#include "engine/platform/url_opener.h"
#include "game/ads/BannerManager.h"
#include "game/ads/Custom_Interstitial.h"
#include "game/ads/Get_Data_From_Server.h"
#include "game/ads/ad_requests.h"
#include "game/ads/promo_links.h"
#include "game/ads/read_date.h"
#include "game/session/GameManager.h"

namespace ads_test {

ENGINE_REGISTER(test_adapter)

int test_adapter::count(const std::string& call) const {
  int n = 0;
  // Each exact match adds 1, so "ShowBanner" never counts a "HideBanner".
  for (const auto& c : calls) n += c == call;
  return n;
}

game::ads::AdSettings make_settings(const std::vector<NetworkRow>& rows, game::ads::SupportedMediation m) {
  using namespace game::ads;
  AdSettings s;
  s.bannerMediation = s.interstitialMediation = s.rewardedMediation = m;
  s.externalFileUrl = "";
  for (const NetworkRow& r : rows) {
    // Each row yields two records under the same advertiser: its order and weights here, and its
    // SDK switch below.
    MediationSettings ms;
    ms.advertiser = r.n;
    ms.bannerSettings.set_Order(r.banner_order);
    ms.interstitialSettings.set_Order(r.inter_order);
    ms.rewardedSettings.set_Order(r.reward_order);
    ms.bannerSettings.set_Weight(r.banner_weight);
    ms.interstitialSettings.set_Weight(r.inter_weight);
    ms.rewardedSettings.set_Weight(r.reward_weight);
    s.mediationSettings.push_back(ms);
    AdvertiserSettings as;
    as.advertiser = r.n;
    as.useSDK = true;
    s.advertiserSettings.push_back(as);
  }
  return s;
}

void AdsFixture::SetUp() {
  w.make_current();
  w.set_fixed_frame_time(0.02f);
  // Preferences live in memory, so each test starts with none stored and leaves none behind.
  eng::set_prefs(eng::PrefsStore::open_in_memory());
  // A fixed seed makes random draws repeat from run to run.
  eng::Random::seed(7);
  eng::set_analytics(std::make_unique<RecordingAnalytics>(&events));
  // The probe reads `online` on every call, so a test can drop the connection midway. It holds
  // `this` and must not outlive the fixture.
  eng::device::set_reachability_probe([this] {
    return online ? eng::device::Reachability::ReachableViaLocalArea : eng::device::Reachability::NotReachable;
  });
  // Claims success without opening anything.
  eng::set_url_opener([](const std::string&) { return true; });
  game::ads::Advertisements::initialized = false;
  game::ads::Advertisements::make_adapter = nullptr;
  game::ads::Advertisements::On_Show_Custom_Interstitial.clear();
  game::ads::BannerManager::On_Show_Custom_Banner.clear();
  game::ads::BannerManager::On_Hide_Custom_Banner.clear();
  game::ads::Get_Data_From_Server::reset_statics();
  game::ads::Custom_Interstitial::custom_ins_started = false;
  game::ads::more_games::counter = 0;
  game::ads::read_date::dev_release = false;
  game::ads::read_date::today = nullptr;
  game::ads::set_ignore_country(false);
  game::GameManager::level_no = 1;
}

void AdsFixture::TearDown() {
  game::ads::Advertisements::make_adapter = nullptr;
  game::ads::read_date::today = nullptr;
  // The recorder writes into this fixture's `events`, so it has to go before the fixture does.
  eng::set_analytics(nullptr);
  eng::device::set_reachability_probe(nullptr);
  eng::set_url_opener(nullptr);
}

game::ads::Advertisements& AdsFixture::mediation(const game::ads::AdSettings& s) {
  // Installed before Initialize() so that the networks it sets up get test adapters.
  game::ads::Advertisements::make_adapter = [](eng::Object& host, const game::ads::AdvertiserSettings&) {
    return static_cast<game::ads::ad_adapter*>(host.add_component<test_adapter>());
  };
  auto& ads = game::ads::Advertisements::Instance();
  ads.Initialize(s);
  return ads;
}

test_adapter* AdsFixture::adapter(game::ads::SupportedAdvertisers n) {
  for (auto& a : game::ads::Advertisements::Instance().GetAllAdvertisers())
    if (a->advertiser == n) return static_cast<test_adapter*>(a->adapter.get());
  return nullptr;
}

bool AdsFixture::run_until(const std::function<bool()>& done, int max_frames) {
  // The condition is tested before each step and once after the last, so max_frames = 0 still
  // tests it once. The default 600 frames are 12 s of game time but at least 1.2 s of real time,
  // because of the 2 ms sleep that lets the server thread work.
  for (int i = 0; i < max_frames; ++i) {
    if (done()) return true;
    w.step(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

void AdsFixture::run_frames(int n) {
  for (int i = 0; i < n; ++i) w.step(0.02f);
}

}  // namespace ads_test
