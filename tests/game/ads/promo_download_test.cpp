/*
 * Runs the promotion downloader against a local HTTP server and checks which slots it fills from
 * good, short, broken or absent answers; the PromoParse tests check the text parsing alone.
 * serve_tree() sets up the answers, make_downloader() starts a component pointed at the server,
 * and settled() runs the world until its requests are done, after which the slots can be read. The
 * inst_ counters are static, so they belong to no single downloader.
 */
#include "ads_fixture.h"
#include "game/ads/Get_Data_From_Server.h"
#include "game/ads/promo_parse.h"
#include "loopback_server.h"

namespace ads_test {
namespace {

using game::ads::Get_Data_From_Server;

std::string link(int n) { return "market://details?id=com.other.game" + std::to_string(n); }

// The promotion tree of one server: eight full-screen images and links, five small entries.
void serve_tree(LoopbackServer& s, int links = 8, int ids = 5) {
  std::string list;
  // Odd links end in a comma and a line break and even ones in a bare comma, so both separators
  // are met, and a list of eight ends with a trailing comma that must not produce an extra entry.
  for (int n = 1; n <= links; ++n) list += link(n) + (n % 2 ? ",\n" : ",");
  s.set("/inst/inst_links.html", list);
  for (int n = 1; n <= 8; ++n) s.set("/inst/" + std::to_string(n) + ".jpg", solid_png(8, 4, static_cast<uint8_t>(n * 30), 0, 0), "image/png");
  std::string id_list;
  // The last ID ends in a line break without a comma, which must not become part of the ID.
  for (int k = 1; k <= ids; ++k) id_list += "com-studio-entry-" + std::to_string(k) + (k < ids ? ",\n" : "\n");
  s.set("/com.studio.sniper/links.html", id_list);
  for (int k = 1; k <= 5; ++k) {
    // An ID's two halves form the path in reverse: "com-studio-entry-1" splits into "com-studio"
    // and "entry-1", and its files lie under /entry-1/com-studio.
    std::string dir = "/entry-" + std::to_string(k) + "/com-studio";
    s.set(dir + ".html", "market://details?id=com.entry" + std::to_string(k) + ",Entry " + std::to_string(k));
    s.set(dir + ".jpg", solid_png(4, 4, 0, static_cast<uint8_t>(k * 40), 0), "image/png");
  }
  s.set("/geo/json/", R"({"status":"success","country":"France","countryCode":"FR"})", "application/json");
}

class PromoDownloadTest : public AdsFixture {
 protected:
  LoopbackServer server;
  Get_Data_From_Server* make_downloader(const std::string& geo = "geo/") {
    eng::Object& o = w.create("start_up_ads");
    // The object stays inactive until the server addresses are set, as activating it lets the
    // downloads begin.
    o.set_active(false);
    auto* d = o.add_component<Get_Data_From_Server>();
    d->servers_from_record = false;
    d->servers.local_server = server.base();
    d->servers.global_server = server.base();
    // An empty geo leaves the service address empty, which means that no country lookup is made.
    d->servers.geo_ip_service = geo.empty() ? "" : server.base() + geo;
    o.set_active(true);
    return d;
  }
  bool settled(Get_Data_From_Server* d) {
    // Nothing is in flight before the first request either, so the count of requests made must
    // also be above zero. On later calls that part already holds and the in-flight count alone
    // decides.
    return run_until([d] { return d->requests_in_flight() == 0 && d->requests_made() > 0; }, 1500);
  }
};

TEST_F(PromoDownloadTest, DownloadsLinksImagesEntriesAndCountry) {
  serve_tree(server);
  auto* d = make_downloader();
  // The object was created without a tag, so the component has to set "ads_obj" itself for others
  // to find it.
  EXPECT_EQ(w.find_with_tag("ads_obj"), &d->object());
  EXPECT_EQ(d->account_name_is, "studio");
  // This has to be set before settled() runs frames, since the link list is arranged when it
  // arrives. Slots 1 to 4 then take links 7, 8, 1 and 2, wrapping after 8, while slot 0 stays
  // blank.
  Get_Data_From_Server::inst_random_no = 7;  // as if drawn: the links start at image 7
  ASSERT_TRUE(settled(d));
  EXPECT_EQ(d->inst_links, (std::vector<std::string>{"", link(7), link(8), link(1), link(2)}));
  EXPECT_EQ(Get_Data_From_Server::inst_counter, 1);
  ASSERT_TRUE(d->get_inst_image(1));
  EXPECT_EQ(eng::prefs().get_string("which_country"), "France");
  // The top games list keeps the order of the file and ignores the drawn start.
  EXPECT_EQ(d->top_new_games_links[1], link(1));
  EXPECT_EQ(d->top_new_games_links[8], link(8));
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(d->native_links[k], "market://details?id=com.entry" + std::to_string(k));
    EXPECT_EQ(d->native_names[k], "Entry " + std::to_string(k));
    EXPECT_TRUE(d->native_images[k]) << k;
  }
  EXPECT_EQ(Get_Data_From_Server::native_counter, 5);
}

// The start fetches one full-screen image and each check one more, so the counter goes from 1 to 4
// over three checks. A fourth check must not send a request at all.
TEST_F(PromoDownloadTest, FurtherImagesStopAtTheConfiguredCount) {
  serve_tree(server);
  auto* d = make_downloader();
  ASSERT_TRUE(settled(d));
  for (int i = 0; i < 3; ++i) {
    d->check_more_inst_images();
    ASSERT_TRUE(settled(d));
  }
  EXPECT_EQ(Get_Data_From_Server::inst_counter, 4);
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(d->get_inst_image(n)) << n;
  int before = d->requests_made();
  d->check_more_inst_images();
  run_frames(5);
  EXPECT_EQ(d->requests_made(), before);
}

TEST_F(PromoDownloadTest, ShortListsNeverReadPastTheirEnd) {
  serve_tree(server, 3, 4);  // three links (eight expected), four IDs (five expected)
  eng::log::Capture log;
  auto* d = make_downloader();
  // Seven lies beyond a list of three, so the slots start at link 1 and wrap after 3, giving 1, 2,
  // 3, 1.
  Get_Data_From_Server::inst_random_no = 7;
  ASSERT_TRUE(settled(d));
  EXPECT_EQ(d->inst_links, (std::vector<std::string>{"", link(1), link(2), link(3), link(1)}));
  EXPECT_EQ(d->top_new_games_links[3], link(3));
  EXPECT_EQ(d->top_new_games_links[4], "");
  for (int k = 1; k <= 5; ++k) {
    // A short ID list is refused as a whole: even the four IDs that did arrive are not used.
    EXPECT_EQ(d->native_game_id[k], "");
    EXPECT_FALSE(d->native_images[k]);
  }
  EXPECT_TRUE(log.contains("4 IDs, 5 expected"));
}

TEST_F(PromoDownloadTest, EntryIdWithTooFewPartsIsSkippedWithALogLine) {
  serve_tree(server);
  server.set("/com.studio.sniper/links.html", "com-studio-entry-1,bad-id,com-studio-entry-3,com-studio-entry-4,com-studio-entry-5");
  eng::log::Capture log;
  auto* d = make_downloader();
  ASSERT_TRUE(settled(d));
  EXPECT_EQ(d->native_links[2], "");
  EXPECT_FALSE(d->native_images[2]);
  // The bad ID keeps its place in the list, so entry 3 still lands in slot 3 and does not move up.
  EXPECT_EQ(d->native_links[3], "market://details?id=com.entry3");
  EXPECT_EQ(log.count("has too few parts"), 1);
}

// A lookup that fails outright overwrites the stored country with Pakistan, while one that answers
// with something unreadable leaves Germany in place. The first case shows that the country is
// found by its key and not by its position.
TEST_F(PromoDownloadTest, CountryAnswers) {
  struct Case {
    const char* name;
    CannedAnswer answer;
    std::string stored;
  } cases[] = {
      {"reordered answer", {200, R"({"ip":"10.0.0.1","country":"Brazil","city":"x"})", "application/json", ""}, "Brazil"},
      {"failed lookup", {503, "down", "text/plain", ""}, "Pakistan"},
      {"short answer", {200, R"({"country":)", "application/json", ""}, "Germany"},
      {"garbage", {200, "\x01\x02 not json at all", "text/plain", ""}, "Germany"},
      {"country not a string", {200, R"({"country": 12})", "application/json", ""}, "Germany"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::prefs().set_string("which_country", "Germany");
    server.set("/geo/json/", c.answer);
    // The downloader of the previous case is removed first, so one instance at a time works on the
    // stored country.
    for (auto* old : w.find_objects_of_type<Get_Data_From_Server>(true)) w.destroy_immediate(old->object());
    auto* d = make_downloader();
    ASSERT_TRUE(settled(d));
    EXPECT_EQ(eng::prefs().get_string("which_country"), c.stored);
  }
}

TEST_F(PromoDownloadTest, NoCountryServiceConfiguredLeavesTheStoredCountry) {
  serve_tree(server);
  eng::prefs().set_string("which_country", "Germany");
  auto* d = make_downloader("");
  ASSERT_TRUE(settled(d));
  EXPECT_EQ(eng::prefs().get_string("which_country"), "Germany");
  EXPECT_EQ(server.hits("/geo/json/"), 0);
}

// The type sent is image/jpeg, so it is the body that must decide. All eight images are bad, yet a
// single log line is expected because the downloader does not go on through the rest.
TEST_F(PromoDownloadTest, ImageThatIsNotOneLeavesItsSlotEmpty) {
  serve_tree(server);
  for (int n = 1; n <= 8; ++n) server.set("/inst/" + std::to_string(n) + ".jpg", "<html>not an image</html>", "image/jpeg");
  eng::log::Capture log;
  auto* d = make_downloader();
  ASSERT_TRUE(settled(d));
  EXPECT_EQ(Get_Data_From_Server::inst_counter, 0);
  EXPECT_FALSE(d->get_inst_image(1));
  EXPECT_EQ(log.count("promotion image"), 1);
}

TEST_F(PromoDownloadTest, EveryServerDownLeavesEverySlotEmpty) {
  auto* d = make_downloader();  // the server answers 404 to everything
  ASSERT_TRUE(settled(d));
  EXPECT_EQ(eng::prefs().get_string("which_country"), "Pakistan");
  EXPECT_EQ(d->get_inst_link(1), "");
  // Indexes outside the slots, here 99 and -1, give an empty answer instead of reading past the
  // arrays.
  EXPECT_EQ(d->get_inst_link(99), "");
  EXPECT_FALSE(d->get_inst_image(-1));
  EXPECT_EQ(d->get_me_random_inst_link(), "");
}

// The first two parts form part1; the third and, if present, the fourth form part2, and a fifth is
// dropped. Fewer than three parts, an empty part, a slash or ".." are refused, which matters
// because the halves become part of a request path.
TEST(PromoParse, GameIdParts) {
  struct Case {
    const char* id;
    bool ok;
    const char* part1;
    const char* part2;
  } cases[] = {
      {"com-alpha-beta-gamma", true, "com-alpha", "beta-gamma"},
      {"com-alpha-beta", true, "com-alpha", "beta"},
      {"com-alpha-beta-gamma-delta", true, "com-alpha", "beta-gamma"},
      {"com-alpha", false, "", ""},
      {"single", false, "", ""},
      {"com-alpha-", false, "", ""},
      {"com-al/pha-beta", false, "", ""},
      {"com-..-beta", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    auto p = game::ads::split_game_id(c.id);
    ASSERT_EQ(p.has_value(), c.ok) << c.id;
    // A refused ID holds no value, so its parts must not be read.
    if (!c.ok) continue;
    EXPECT_EQ(p->part1, c.part1);
    EXPECT_EQ(p->part2, c.part2);
  }
}

TEST(PromoParse, ListsAndDetails) {
  // With true, line breaks separate as commas do; with false, "b\nc" stays one item. Blanks around
  // items and empty items are dropped, as "a,,b" shows.
  EXPECT_EQ(game::ads::split_list("a,,b\n\nc , d", true), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(game::ads::split_list("a,b\nc", false), (std::vector<std::string>{"a", "b\nc"}));
  EXPECT_EQ(game::ads::split_list("", true).size(), 0u);
  EXPECT_EQ(game::ads::split_list(std::string(5000, ','), true, 10).size(), 0u);
  EXPECT_FALSE(game::ads::parse_entry_details("only-a-link"));
  // Link and name may be parted by a line break here as well as by the comma that serve_tree()
  // uses.
  auto d = game::ads::parse_entry_details("market://details?id=x\nName");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->name, "Name");
  EXPECT_EQ(game::ads::promoted_package("market://details?id=com.studio.sniper"), "com.studio.sniper");
  EXPECT_EQ(game::ads::promoted_package("https://example.org/no-package"), "");
  // The package is what follows the last equals sign, so "=x=y" gives "y", and a link without one
  // gives an empty string.
  EXPECT_EQ(game::ads::promoted_package("=x=y"), "y");
}

}  // namespace
}  // namespace ads_test
