/*
 * Drives the simulated and the web ad adapter through loading, showing and closing ads, and checks
 * what they offer, report and count. Each test creates its adapters with make(), steps frames
 * until an ad should be ready, shows it and closes the view with press_close(). A frame is 0.02 s
 * of game time, so frame counts stand for durations: 50 frames are one second. The web tests put
 * their answers on a loopback server before creating the adapter that asks for them.
 */
#include "ads_fixture.h"
#include "game/ads/Ads_Count_Analytics.h"
#include "game/ads/ad_views.h"
#include "game/ads/simulated_ad_adapter.h"
#include "game/ads/web_ad_adapter.h"
#include "loopback_server.h"

namespace ads_test {
namespace {

using game::ads::SupportedAdvertisers;
using game::ads::UserConsent;

class AdaptersTest : public AdsFixture {
 protected:
  template <class A>
  A* make(SupportedAdvertisers n, game::ads::AdapterSettings s) {
    // The object belongs to the world, so the returned pointer is valid only until that object is
    // destroyed.
    eng::Object& o = w.create("network");
    auto* a = o.add_component<A>();
    a->advertiser = n;
    a->settings = s;
    // Initialisation comes last so that it sees the advertiser and settings. The web test finds
    // these two consents again as gdpr=1 and ccpa=2.
    a->InitializeAds(UserConsent::Accept, UserConsent::Deny, {});
    return a;
  }
  eng::Object* fullscreen() const { return w.find(game::ads::ad_fullscreen_view::kName); }
  void press_close() {
    // Needs an open full-screen view, since the lookup is dereferenced unchecked.
    auto* v = fullscreen()->get_component<game::ads::ad_fullscreen_view>();
    v->close();
  }
};

TEST_F(AdaptersTest, SimulatedNetworkLoadsAfterItsLatencyAndReportsInLaterFrames) {
  game::ads::AdapterSettings s;
  s.kind = "simulated";
  s.latency_s = 0.5;
  s.video_s = 1.0;
  auto* a = make<game::ads::simulated_ad_adapter>(SupportedAdvertisers::Admob, s);
  EXPECT_FALSE(a->IsInterstitialAvailable());
  // 30 frames are 0.6 s, just past the 0.5 s latency.
  run_frames(30);
  ASSERT_TRUE(a->IsInterstitialAvailable());
  ASSERT_TRUE(a->IsRewardVideoAvailable());
  std::string closed_by;
  a->ShowInterstitialNamed([&](const std::string& n) { closed_by = n; });
  ASSERT_NE(fullscreen(), nullptr);
  // Showing uses up the loaded ad, so the slot is empty again at once.
  EXPECT_FALSE(a->IsInterstitialAvailable());
  press_close();
  // No frame runs between the close and this check, so the callback must have fired by the time
  // close() returns; the view's object is looked for only a frame later.
  EXPECT_EQ(closed_by, "Admob");
  run_frames(1);
  EXPECT_EQ(fullscreen(), nullptr);

  // Closing the video before its countdown ends forfeits the reward; after it, earns it.
  std::vector<bool> results;
  a->ShowRewardVideoNamed([&](bool c, const std::string&) { results.push_back(c); });
  // 0.2 s of a 1 s video: too early for the reward.
  run_frames(10);
  press_close();
  // 0.6 s gives the next video time to load past the 0.5 s latency.
  run_frames(30);
  ASSERT_TRUE(a->IsRewardVideoAvailable());
  a->ShowRewardVideoNamed([&](bool c, const std::string&) { results.push_back(c); });
  // 1.2 s outlasts the 1 s countdown, so this close earns the reward.
  run_frames(60);
  press_close();
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

TEST_F(AdaptersTest, SimulatedNetworkWithoutFillNeverOffersAndBacksOff) {
  game::ads::AdapterSettings s;
  s.kind = "simulated";
  s.fill_rate = 0;
  s.latency_s = 0.1;
  auto* a = make<game::ads::simulated_ad_adapter>(SupportedAdvertisers::Admob, s);
  int results = 0;
  // Starts as true so that the false expected below can only come from the callback.
  bool shown = true;
  a->ShowBanner(game::ads::BannerPosition::BOTTOM, game::ads::BannerType::SmartBanner,
                [&](bool ok, game::ads::BannerPosition, game::ads::BannerType) {
                  ++results;
                  shown = ok;
                });
  // The banner counts as used from the call itself, before any frame has run or result arrived.
  EXPECT_TRUE(a->BannerAlreadyUsed());
  run_frames(500);  // ten seconds
  EXPECT_FALSE(a->IsInterstitialAvailable());
  // Ten seconds cover many 0.1 s latencies, yet the banner's callback may run only once.
  EXPECT_EQ(results, 1);
  EXPECT_FALSE(shown);
  a->ResetBannerUsage();
  EXPECT_FALSE(a->BannerAlreadyUsed());
}

TEST_F(AdaptersTest, NetworkFourCountsItsShows) {
  eng::Object& ads_obj = w.create("ads_obj");
  ads_obj.set_tag("ads_obj");
  auto* counter = ads_obj.add_component<game::ads::Ads_Count_Analytics>();
  (void)counter;
  game::ads::AdapterSettings s;
  s.kind = "simulated";
  // Latency and video both last a single frame, so each run of five frames is enough to load an ad
  // or finish a video.
  s.latency_s = 0.02;
  s.video_s = 0.02;
  auto* unity = make<game::ads::simulated_ad_adapter>(SupportedAdvertisers::Unity, s);
  auto* admob = make<game::ads::simulated_ad_adapter>(SupportedAdvertisers::Admob, s);
  run_frames(5);
  // The null callbacks also require the adapter to cope with a show that nobody listens to.
  unity->ShowInterstitialNamed(nullptr);
  press_close();
  run_frames(5);
  unity->ShowRewardVideoNamed(nullptr);
  run_frames(5);
  press_close();
  run_frames(5);
  admob->ShowInterstitialNamed(nullptr);
  press_close();
  // Three shows but two events: the Admob interstitial adds none. The assert also guards the
  // indexing below.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "_For_Unity");  // no downloader here: no account prefix
  EXPECT_EQ(events[1].name, "_For_Reward");
}

class WebAdapterTest : public AdaptersTest {
 protected:
  // As a member of the derived fixture the server is destroyed before the base's world, so it
  // stops while adapters may still exist.
  LoopbackServer server;
  game::ads::web_ad_adapter* web() {
    game::ads::AdapterSettings s;
    s.kind = "web";
    s.server = server.base();
    s.video_s = 0.5;
    return make<game::ads::web_ad_adapter>(SupportedAdvertisers::Unity, s);
  }
};

TEST_F(WebAdapterTest, AsksTheServerWithTheConsentAndShowsItsPicture) {
  server.set("/ad", R"({"image":"creative.png","click":"https://example.org/x"})", "application/json");
  server.set("/creative.png", solid_png(64, 32, 200, 40, 40), "image/png");
  auto* a = web();
  EXPECT_NE(a->ad_url(game::ads::SupportedAdTypes::Interstitial).find("gdpr=1&ccpa=2"), std::string::npos);
  // Both slots are awaited because they fill separately; run_until() also sleeps in real time,
  // which lets the server thread answer.
  ASSERT_TRUE(run_until([&] { return a->IsInterstitialAvailable() && a->IsRewardVideoAvailable(); }));
  a->ShowInterstitialNamed(nullptr);
  ASSERT_NE(fullscreen(), nullptr);
  auto* pic = fullscreen()->find("ad_picture")->get_component<eng::ui::Image>();
  ASSERT_TRUE(pic->sprite);
  // The width of 64 matches the PNG set above, which shows that the sprite came from the server.
  EXPECT_EQ(pic->sprite->width(), 64);
  press_close();
  bool banner_ok = false;
  a->ShowBanner(game::ads::BannerPosition::BOTTOM, game::ads::BannerType::SmartBanner,
                [&](bool ok, game::ads::BannerPosition, game::ads::BannerType) { banner_ok = ok; });
  ASSERT_TRUE(run_until([&] { return banner_ok; }));
  EXPECT_NE(w.find(game::ads::ad_banner_view::kName), nullptr);
  a->HideBanner();
  run_frames(1);
  EXPECT_EQ(w.find(game::ads::ad_banner_view::kName), nullptr);
}

TEST_F(WebAdapterTest, ServerFaultsLeaveNoAdAndAreNotRetriedInATightLoop) {
  // Each answer lists status, body, content type and Location header. The picture matters only in
  // rows whose ad answer leads to a fetch of creative.png.
  struct Case {
    const char* name;
    CannedAnswer ad;
    CannedAnswer picture;
  } cases[] = {
      {"server error", {500, "oops", "text/plain", ""}, {}},
      {"garbage answer", {200, "<<<>>>", "text/html", ""}, {}},
      {"truncated answer", {200, R"({"image":"creat)", "application/json", ""}, {}},
      {"picture that is not one", {200, R"({"image":"creative.png"})", "application/json", ""}, {200, "GIF89a....", "image/png", ""}},
      {"redirect to another scheme", {302, "", "text/plain", "file:///etc/passwd"}, {}},
      {"image outside the server", {200, R"({"image":"../../secret.png"})", "application/json", ""}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.set("/ad", c.ad);
    server.set("/creative.png", c.picture);
    // Adapters from earlier rows would go on asking and add to this row's hits, so they are
    // removed at once.
    for (auto* old : w.find_objects_of_type<game::ads::web_ad_adapter>(true)) w.destroy_immediate(old->object());
    // The server counts over the whole test, so each row compares against its own starting value.
    int before = server.hits("/ad");
    // Capturing starts before the adapter exists so that its first failures are logged into it.
    eng::log::Capture log;
    auto* a = web();
    // Two failures mean one for each slot. At most 200 frames here and 100 below make 6 s of game
    // time, room for one five-second wait but not two.
    ASSERT_TRUE(run_until([&] { return a->failures() >= 2; }, 200));
    run_frames(100);  // two more seconds
    EXPECT_FALSE(a->IsInterstitialAvailable());
    EXPECT_FALSE(a->IsRewardVideoAvailable());
    // Two slots, each asked once, then once more after a five-second wait at the earliest.
    EXPECT_LE(server.hits("/ad") - before, 4);
    EXPECT_GE(log.count("ads: Unity"), 2);
  }
}

}  // namespace
}  // namespace ads_test
