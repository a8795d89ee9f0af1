/*
 * Checks which picture, panel or link the game's own promotions show, and which link a tap opens.
 * Nothing is downloaded: tests write pictures and links straight into the downloader component,
 * and a replaced URL opener collects the links in a list. Each test then builds one promotion
 * object, activates it, runs frames and compares sprites, visibility and opened links. Links to
 * com.studio.sniper count as this game's own, which the promotions have to leave out.
 */
#include "ads_fixture.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/ui.h"
#include "game/ads/BannerManager.h"
#include "game/ads/Ads_Count_Analytics.h"
#include "game/ads/Custom_Interstitial.h"
#include "game/ads/Get_Data_From_Server.h"
#include "game/ads/promo_banner.h"
#include "game/ads/promo_links.h"
#include "loopback_server.h"

namespace ads_test {
namespace {

using game::ads::Get_Data_From_Server;

// The buffer is 2 x 2 pixels x 4 bytes = 16 bytes, all set to the shade. Each call makes a new
// sprite, so comparing pointers tells which slot a picture came from.
std::shared_ptr<const eng::ui::Sprite> picture(uint8_t shade) {
  eng::render::Image img;
  img.width = img.height = 2;
  img.rgba.assign(16, shade);
  return eng::ui::Sprite::from_image(std::move(img), "pic" + std::to_string(shade));
}

class PromoSurfacesTest : public AdsFixture {
 protected:
  std::vector<std::string> opened;
  Get_Data_From_Server* downloader = nullptr;

  void SetUp() override {
    AdsFixture::SetUp();
    // Links are recorded in call order instead of leaving the test process; returning true reports
    // success to the caller.
    eng::set_url_opener([this](const std::string& u) {
      opened.push_back(u);
      return true;
    });
    eng::Object& o = w.create("ads_obj");
    // The object stays inactive until the downloader's fields are set, so the component starts
    // with an empty server list rather than its defaults.
    o.set_active(false);
    downloader = o.add_component<Get_Data_From_Server>();
    downloader->servers_from_record = false;  // no servers: nothing is fetched, the test fills it
    downloader->servers.more_games_page = "https://example.org/more";
    o.add_component<game::ads::Ads_Count_Analytics>();
    o.set_active(true);
    // A known starting count: the interstitial test expects 1 in its event and 2 stored
    // afterwards.
    eng::prefs().set_int("Home_ad_count", 1);
  }
  // Fills slot n as a finished download would and makes it the newest by moving the static counter
  // to n. The shade is n * 50 in a byte, so n from 1 to 5 gives distinct shades up to 250; 6 would
  // wrap to 44.
  void receive_inst(int n, const std::string& link) {
    downloader->inst_links[n] = link;
    downloader->Inst_images[n] = picture(static_cast<uint8_t>(n * 50));
    Get_Data_From_Server::inst_counter = n;
  }
  // Builds the panel while its root is inactive, so the background image and slot 0 are assigned
  // before the component starts. The single frame lets it hide the background, which the first
  // test checks before showing anything.
  game::ads::Custom_Interstitial* make_interstitial() {
    eng::Object& root = w.create("promo");
    root.set_active(false);
    eng::Object& bg = w.create("inst_bg", &root);
    auto* img = bg.add_component<eng::ui::Image>();
    auto* ci = root.add_component<game::ads::Custom_Interstitial>();
    ci->inst_bg = img;
    ci->inst_images = {picture(7)};  // the scene's own slot 0
    root.set_active(true);
    run_frames(1);
    return ci;
  }
};

TEST_F(PromoSurfacesTest, InterstitialShowsTheNewestImageAndOpensItsLink) {
  // No advertiser is configured here, so ShowInterstitial ends at the game's own panel.
  auto& ads = mediation(make_settings({}));
  auto* ci = make_interstitial();
  EXPECT_FALSE(ci->inst_bg->object().active_self());
  receive_inst(1, "market://details?id=com.one");
  receive_inst(2, "market://details?id=com.two");
  ads.ShowInterstitial();
  ASSERT_TRUE(ci->inst_bg->object().active_self());
  EXPECT_TRUE(game::ads::Custom_Interstitial::custom_ins_started);
  // Slot 2 was received last, so its sprite is expected rather than slot 1's.
  EXPECT_EQ(ci->inst_bg->sprite, downloader->Inst_images[2]);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "studio_For_Home");
  EXPECT_EQ(events[0].param, "_Ad_count");
  // The event carries the count as it was before this showing, 1; the stored value then moves on
  // to 2.
  EXPECT_EQ(events[0].value, 1);
  EXPECT_EQ(eng::prefs().get_int("Home_ad_count"), 2);
  ci->open_game();
  EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.two"}));
  EXPECT_FALSE(ci->inst_bg->object().active_self());
  EXPECT_FALSE(game::ads::Custom_Interstitial::custom_ins_started);
}

TEST_F(PromoSurfacesTest, InterstitialNeverPromotesThisGameAndNeverAppearsOffline) {
  auto& ads = mediation(make_settings({}));
  auto* ci = make_interstitial();
  receive_inst(1, "market://details?id=com.studio.sniper");
  ads.ShowInterstitial();
  ASSERT_TRUE(ci->inst_bg->object().active_self());
  // The only received entry links to this game, so the panel falls back to slot 0 of its own list.
  EXPECT_EQ(ci->inst_bg->sprite, ci->inst_images[0]);  // its own picture, not this game's
  ci->open_game();
  // Either outcome passes, no link at all or some other link; only this game's own page is ruled
  // out.
  EXPECT_TRUE(opened.empty() || opened[0] != "market://details?id=com.studio.sniper");
  online = false;
  ads.ShowInterstitial();
  EXPECT_FALSE(ci->inst_bg->object().active_self());
}

TEST_F(PromoSurfacesTest, TopNewGamesOpensTheMakersPageInsteadOfThisGame) {
  eng::Object& b = w.create("top");
  auto* top = b.add_component<game::ads::Top_new_games>();
  run_frames(1);
  // Every slot gets the same link, so the result doesn't depend on which slot the tile picks. With
  // all of them pointing at this game, the more_games_page from SetUp is opened instead.
  for (auto& l : downloader->top_new_games_links) l = "market://details?id=com.studio.sniper";
  top->open_top_new_game();
  for (auto& l : downloader->top_new_games_links) l = "market://details?id=com.other";
  top->open_top_new_game();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/more", "market://details?id=com.other"}));
}

TEST_F(PromoSurfacesTest, PromotionBannerGivesWayToTheNetworkBanner) {
  mediation(make_settings({{game::ads::SupportedAdvertisers::Unity, 1, 0, 0}}));
  for (int k = 1; k <= 5; ++k) {
    downloader->native_images[k] = picture(static_cast<uint8_t>(k));
    downloader->native_links[k] = "market://details?id=com.e" + std::to_string(k);
    downloader->native_names[k] = "E" + std::to_string(k);
  }
  // Overwrites one of the five valid entries, so slot 3 is the one that has to be dropped.
  downloader->native_links[3] = "market://details?id=com.studio.sniper";
  eng::Object& root = w.create("banner_root");
  root.set_active(false);
  eng::Object& slot = w.create("banner", &root);
  auto* icon = slot.add_component<eng::ui::Image>();
  auto* timer = root.add_component<game::ads::custom_banner_timer>();
  timer->banner_obj = &slot;
  timer->icon = icon;
  root.set_active(true);
  run_frames(2);
  EXPECT_TRUE(slot.active_self());
  EXPECT_EQ(timer->entries.game_images[3], nullptr);  // this game's own entry is left out
  // Looks at the chosen index 40 times, 10 frames apart, so 400 frames of rotation pass without
  // slot 3 turning up at a check.
  for (int i = 0; i < 40; ++i) {
    EXPECT_NE(timer->rand, 3);
    run_frames(10);
  }
  // The network banner arrives: the promotion banner goes.
  game::ads::BannerManager::Instance().Show_Banner();
  // Asking for a network banner is not enough to hide the promotion; it stays until the adapter
  // answers that a banner has loaded.
  EXPECT_TRUE(slot.active_self());
  adapter(game::ads::SupportedAdvertisers::Unity)->answer_banner(true);
  run_frames(2);
  EXPECT_FALSE(slot.active_self());
  // Enabled again while a network banner is on screen: it stays hidden.
  root.set_active(false);
  root.set_active(true);
  run_frames(2);
  EXPECT_FALSE(slot.active_self());
  game::ads::BannerManager::Instance().Hide_Banner();
  // Checked right after the hide call with no frame in between: hiding the network banner doesn't
  // itself bring the promotion back.
  EXPECT_FALSE(slot.active_self());
}

TEST_F(PromoSurfacesTest, MoreGamesPanelsRotateOnEachShowing) {
  eng::Object& root = w.create("more");
  root.set_active(false);
  std::vector<eng::Object*> panels;
  auto* mg = root.add_component<game::ads::more_games>();
  for (int i = 0; i < 3; ++i) {
    panels.push_back(&w.create("p" + std::to_string(i), &root));
    mg->games_panels.push_back(panels.back());
  }
  std::vector<int> shown;
  // Four showings of three panels make the index wrap, giving 0, 1, 2 and then 0 again. Each
  // showing is one inactive-to-active change of the root.
  for (int showing = 0; showing < 4; ++showing) {
    root.set_active(true);
    run_frames(1);
    // Every active panel is recorded, so two panels visible at once would lengthen the list and
    // fail the comparison.
    for (int i = 0; i < 3; ++i)
      if (panels[i]->active_self()) shown.push_back(i);
    root.set_active(false);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
}

// Images and links have three entries but game_names is left empty, and one empty list is enough
// to keep the tile blank.
TEST_F(PromoSurfacesTest, StaticTileWithAnEmptyListShowsNothing) {
  eng::Object& o = w.create("tile");
  o.set_active(false);
  auto* img = o.add_component<eng::ui::Image>();
  auto* tile = o.add_component<game::ads::custom_ad_static>();
  tile->icon = img;
  tile->game_images = {picture(1), picture(2), picture(3)};
  tile->games_links = {"com.a", "com.b", "com.c"};
  o.set_active(true);
  // A long run, so that a choice made some frames after activation would be caught too.
  run_frames(200);
  EXPECT_EQ(img->sprite, nullptr);
  EXPECT_EQ(tile->pkg_id, "");
  tile->game_names = {"A", "B", "C"};
  // Switching the object off and on makes the tile choose again, now that all three lists are
  // filled.
  o.set_active(false);
  o.set_active(true);
  run_frames(1);
  ASSERT_NE(img->sprite, nullptr);
  tile->open_link();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "market://details?id=" + tile->pkg_id);
}

}  // namespace
}  // namespace ads_test
