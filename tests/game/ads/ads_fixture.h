#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device_info.h"
#include "engine/platform/prefs_store.h"
#include "game/ads/Advertisements.h"
#include "game/ads/ad_adapter.h"

namespace ads_test {

// An adapter whose availability the test sets, writing down every call it gets. Banner results
// are held until the test delivers them, as a network answering some frames later would.
class test_adapter : public game::ads::ad_adapter {
  ENGINE_COMPONENT(test_adapter)
 public:
  bool interstitial = false, rewarded = false, banner = true;
  std::vector<std::string> calls;
  std::vector<game::ads::BannerResult> pending_banners;
  game::ads::RewardResultNamed last_reward;
  game::ads::InterstitialClosedNamed last_closed;

  bool IsRewardVideoAvailable() override { return rewarded; }
  void ShowRewardVideoNamed(game::ads::RewardResultNamed done) override {
    calls.push_back("ShowRewardVideo");
    last_reward = std::move(done);
  }
  bool IsInterstitialAvailable() override { return interstitial; }
  void ShowInterstitialNamed(game::ads::InterstitialClosedNamed done) override {
    calls.push_back("ShowInterstitial");
    last_closed = std::move(done);
  }
  bool IsBannerAvailable() override { return banner; }
  void ShowBanner(game::ads::BannerPosition, game::ads::BannerType, game::ads::BannerResult r) override {
    calls.push_back("ShowBanner");
    banner_used_ = true;
    pending_banners.push_back(std::move(r));
  }
  void HideBanner() override { calls.push_back("HideBanner"); }
  // Delivers the oldest held banner result.
  void answer_banner(bool shown) {
    auto r = pending_banners.front();
    pending_banners.erase(pending_banners.begin());
    r(shown, game::ads::BannerPosition::BOTTOM, game::ads::BannerType::SmartBanner);
  }
  int count(const std::string& call) const;
  static void describe(eng::TypeBuilder<test_adapter>&) {}
};

// Writes down every analytics event.
class RecordingAnalytics : public eng::AnalyticsService {
 public:
  struct Event {
    std::string name, param;
    long long value;
  };
  std::vector<Event>* out;
  explicit RecordingAnalytics(std::vector<Event>* o) : out(o) {}
  void send_event(std::string_view name, const eng::AnalyticsParams& p) override {
    out->push_back({std::string(name), p.empty() ? "" : p[0].first, p.empty() ? 0 : p[0].second});
  }
};

// One network of a test record: orders and weights for banner, interstitial, rewarded.
struct NetworkRow {
  game::ads::SupportedAdvertisers n;
  int banner_order, inter_order, reward_order;
  int banner_weight = 0, inter_weight = 0, reward_weight = 0;
};
game::ads::AdSettings make_settings(const std::vector<NetworkRow>& rows,
                                    game::ads::SupportedMediation m = game::ads::SupportedMediation::OrderMediation);

class AdsFixture : public ::testing::Test {
 protected:
  eng::World w{SNIPER_ASSET_DIR};
  std::vector<RecordingAnalytics::Event> events;
  bool online = true;

  void SetUp() override;
  void TearDown() override;
  // Mediation over test adapters only.
  game::ads::Advertisements& mediation(const game::ads::AdSettings& s);
  test_adapter* adapter(game::ads::SupportedAdvertisers n);
  // Steps frames (sleeping a little for the loopback server) until `done`, at most `max_frames`.
  bool run_until(const std::function<bool()>& done, int max_frames = 600);
  void run_frames(int n);
};

}  // namespace ads_test
