// The ad layer from the outside: the real game, its real scenes and the bot, against loopback
// promotion and ad servers started here (the same server as the promo_server command), then with
// every server down, then with each kind of bad answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include "engine/render/image_io.h"
#include "tools/promo_server/promo_tree_server.h"
#include "tests/e2e/shell/run_program.h"

namespace {

using e2e::run_program;
using e2e::TempDir;
using nlohmann::json;
namespace fs = std::filesystem;

int closed_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

json read_json(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in);
}
void write_json(const fs::path& p, const json& j) { std::ofstream(p) << j.dump(1); }

// A copy of the packaged assets whose records point at the given promotion and ad servers.
class Assets {
 public:
  Assets(const std::string& promo_base, const std::string& ad_base) {
    fs::copy(SNIPER_ASSET_DIR, dir_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::path promo = fs::path(dir_.path()) / "ads" / "promotion.json";
    json p = read_json(promo);
    p["local_server"] = p["global_server"] = p["geo_ip_service"] = promo_base;
    write_json(promo, p);
    fs::path ads = fs::path(dir_.path()) / "ads" / "AdSettingsData.json";
    json a = read_json(ads);
    a["advertiserSettings"][0]["adapter"]["server"] = ad_base;
    a["advertiserSettings"][0]["adapter"]["video_s"] = 2;
    write_json(ads, a);
  }
  const std::string& path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

struct LevelRun {
  int exit_code;
  json summary;
  std::string log;
};

LevelRun play(const Assets& assets, const TempDir& data, int level) {
  auto r = run_program(SNIPER_EXE, {"--headless", "--assets", assets.path(), "--data-dir", data.path(), "--fixed-dt",
                                    "0.02", "--seed", "3", "--level", std::to_string(level), "--autoplay"});
  LevelRun out{r.exit_code, json(), r.err};
  try {
    out.summary = json::parse(r.last_line());
  } catch (const std::exception&) {
  }
  return out;
}

json dump(const std::string& flag, const TempDir& data) {
  auto r = run_program(SNIPER_EXE, {"--data-dir", data.path(), flag});
  return json::parse(r.last_line());
}

std::vector<std::string> event_list(const json& queue) {
  std::vector<std::string> out;
  for (auto& e : queue) out.push_back(e["event"].get<std::string>() + "=" + std::to_string(e["params"].begin().value().get<int>()));
  return out;
}

constexpr int kLevels = 3;

// The bot's campaign: one JSON line per level, then the totals.
struct Campaign {
  int exit_code = -1;
  std::vector<json> levels;
  json totals;
  std::string log;
};

Campaign campaign(const Assets& assets, const TempDir& data, int levels) {
  auto r = run_program(SNIPER_EXE, {"--headless", "--assets", assets.path(), "--data-dir", data.path(), "--fixed-dt",
                                    "0.02", "--seed", "3", "--autoplay", "--campaign", std::to_string(levels)});
  Campaign c;
  c.exit_code = r.exit_code;
  c.log = r.err;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '{') continue;
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded()) continue;
    if (j.contains("campaign_level")) c.levels.push_back(j);
    else c.totals = j;
  }
  return c;
}

TEST(AdsEndToEnd, ServersUpShowAdsAndTheVideoDoublesALevelsCoins) {
  promo::PromoTreeServer server(SNIPER_PROMO_TREE);
  Assets assets(server.base(), server.base());
  TempDir data;
  Campaign c = campaign(assets, data, kLevels);
  ASSERT_EQ(c.exit_code, 0) << c.log;
  ASSERT_EQ(c.totals["outcome"], "done") << c.totals.dump();
  ASSERT_EQ(c.levels.size(), static_cast<size_t>(kLevels));
  int doubled = 0, interstitials = 0;
  for (const json& s : c.levels) {
    SCOPED_TRACE(s.dump());
    EXPECT_EQ(s["outcome"], "won");
    const json& ads = s["ads"];
    interstitials += ads["interstitials_closed"].get<int>();
    EXPECT_TRUE(ads["banner_seen"].get<bool>());
    if (ads["videos_watched"].get<int>() == 1) {
      ++doubled;
      // The video paid the level's reward once more: what the level paid before it, again.
      int before = ads["coins_before_video"], after = ads["coins_after_video"];
      EXPECT_EQ(s["coins"].get<int>() % 2, 0);
      EXPECT_EQ(after - before, s["coins"].get<int>() / 2);
      EXPECT_GT(after - before, 0);
    }
  }
  EXPECT_GE(interstitials, kLevels);
  EXPECT_GE(doubled, 1);
  json prefs = dump("--dump-prefs", data);
  EXPECT_EQ(prefs["which_country"], "France");
  EXPECT_EQ(prefs["levels_unlocked"], kLevels + 1);
  EXPECT_EQ(prefs["total_coins"], c.totals["coins"]);

  // The queue holds exactly the events of the three levels, in order: each level's start and
  // completion, then its ads; the counters run on without a gap.
  std::vector<std::string> got = event_list(dump("--dump-analytics", data));
  std::vector<std::string> levels;
  int unity = 0, reward = 0, home = 0;
  for (const std::string& e : got) {
    if (e.find("_Level_") != std::string::npos) levels.push_back(e);
    else if (e.rfind("studio_For_Unity=", 0) == 0) EXPECT_EQ(e, "studio_For_Unity=" + std::to_string(++unity));
    else if (e.rfind("studio_For_Reward=", 0) == 0) EXPECT_EQ(e, "studio_For_Reward=" + std::to_string(++reward));
    else if (e.rfind("studio_For_Home=", 0) == 0) EXPECT_EQ(e, "studio_For_Home=" + std::to_string(++home));
    else ADD_FAILURE() << "unexpected event " << e;
  }
  EXPECT_EQ(levels, (std::vector<std::string>{"studio_Level_Start=1", "studio_Level_Complete=1", "studio_Level_Start=2",
                                              "studio_Level_Complete=2", "studio_Level_Start=3", "studio_Level_Complete=3"}));
  EXPECT_EQ(reward, doubled);
  EXPECT_EQ(unity, interstitials);  // network 4 counts its interstitials here, its videos as rewards
  EXPECT_EQ(got.front(), "studio_Level_Start=1");
}

TEST(AdsEndToEnd, PromotionSurfacesShowDownloadedImagesWithoutANetworkAd) {
  promo::PromoTreeServer server(SNIPER_PROMO_TREE);
  const std::string no_ads = "http://127.0.0.1:" + std::to_string(closed_port()) + "/";
  Assets assets(server.base(), no_ads);
  TempDir data;
  LevelRun run = play(assets, data, 1);
  ASSERT_EQ(run.exit_code, 0) << run.log;
  EXPECT_EQ(run.summary["outcome"], "won");
  EXPECT_GE(run.summary["ads"]["promo_interstitials_closed"].get<int>(), 1);
  EXPECT_TRUE(run.summary["ads"]["promo_banner_seen"].get<bool>());
  EXPECT_FALSE(run.summary["ads"]["banner_seen"].get<bool>());
  std::vector<std::string> got = event_list(dump("--dump-analytics", data));
  EXPECT_NE(std::find(got.begin(), got.end(), "studio_For_Home=1"), got.end());
}

TEST(AdsEndToEnd, EveryServerDownPlaysToTheSameProgressOffline) {
  const std::string down = "http://127.0.0.1:" + std::to_string(closed_port()) + "/";
  Assets assets(down, down);
  TempDir data;
  Campaign c = campaign(assets, data, kLevels);
  ASSERT_EQ(c.exit_code, 0) << c.log;
  ASSERT_EQ(c.totals["outcome"], "done") << c.totals.dump();
  EXPECT_EQ(c.totals["won"], kLevels);
  for (const json& s : c.levels) {
    EXPECT_EQ(s["ads"]["interstitials_closed"], 0);
    EXPECT_EQ(s["ads"]["videos_watched"], 0);
  }
  json prefs = dump("--dump-prefs", data);
  EXPECT_EQ(prefs["levels_unlocked"], kLevels + 1);
  EXPECT_EQ(prefs["which_country"], "Pakistan");  // a failed lookup, as the game has always stored it
  std::vector<std::string> got = event_list(dump("--dump-analytics", data));
  std::vector<std::string> levels;
  for (auto& e : got)
    if (e.find("_Level_") != std::string::npos) levels.push_back(e);
  EXPECT_EQ(levels, (std::vector<std::string>{"studio_Level_Start=1", "studio_Level_Complete=1", "studio_Level_Start=2",
                                              "studio_Level_Complete=2", "studio_Level_Start=3", "studio_Level_Complete=3"}));
}

TEST(AdsEndToEnd, BadAnswersNeitherCrashNorStopTheLevel) {
  for (promo::Fault f : {promo::Fault::Slow, promo::Fault::Truncated, promo::Fault::Oversized, promo::Fault::Garbage,
                         promo::Fault::RedirectScheme, promo::Fault::NotImage, promo::Fault::ServerError}) {
    SCOPED_TRACE(promo::fault_name(f));
    promo::PromoTreeServer server(SNIPER_PROMO_TREE, 0, f);
    Assets assets(server.base(), server.base());
    TempDir data;
    LevelRun run = play(assets, data, 1);
    ASSERT_EQ(run.exit_code, 0) << run.log;
    EXPECT_EQ(run.summary["outcome"], "won") << run.summary.dump();
    EXPECT_GT(server.requests(), 0);
    // Every fault is said once per request, never in a loop: a handful of lines, not thousands.
    int lines = 0;
    for (size_t at = run.log.find("ads: "); at != std::string::npos; at = run.log.find("ads: ", at + 1)) ++lines;
    EXPECT_LE(lines, 20);
    std::cout << "[ fault " << promo::fault_name(f) << " ] requests " << server.requests() << ", ad log lines " << lines
              << ", wall " << run.summary.value("wall_seconds", 0.0) << " s for " << run.summary.value("frames", 0)
              << " frames, longest frame " << run.summary.value("longest_frame_ms", 0.0) << " ms" << std::endl;
  }
}

// The menus' promotion surfaces from a plain start: the first visit opens the language panel with
// a banner, so the promotion banner fills the slot; the next visit opens the main menu, whose
// promotion card shows a downloaded picture. With the servers down both places show the menu's own
// background. Measured as the mean of one channel over the picture's place in the frame.
TEST(AdsEndToEnd, MenusShowDownloadedPromotionOnlineAndStayWholeOffline) {
  struct Spot {
    const char* what;
    int x0, y0, x1, y1;  // pixels from the top-left of a 1280 x 720 frame
  };
  const Spot spots[] = {{"promotion banner icon, language panel", 292, 655, 356, 705},
                        {"promotion card picture, main menu", 1070, 245, 1210, 385}};
  auto mean_green = [](const std::string& png, const Spot& s) {
    std::ifstream in(png, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    eng::render::Image img = eng::render::decode_image(ss.str(), png);
    EXPECT_EQ(img.width, 1280);
    double sum = 0;
    int n = 0;
    for (int y = s.y0; y < s.y1 && y < img.height; ++y)
      for (int x = s.x0; x < s.x1 && x < img.width; ++x, ++n)
        sum += img.rgba[(static_cast<size_t>(img.height - 1 - y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4 + 1];  // rows bottom up
    return n ? sum / n : 0.0;
  };
  double seen[2][2] = {};  // [online][spot]
  for (bool online : {true, false}) {
    SCOPED_TRACE(online ? "servers up" : "servers down");
    std::unique_ptr<promo::PromoTreeServer> server;
    std::string base = "http://127.0.0.1:" + std::to_string(closed_port()) + "/";
    if (online) {
      server = std::make_unique<promo::PromoTreeServer>(SNIPER_PROMO_TREE);
      base = server->base();
    }
    const std::string no_ads = "http://127.0.0.1:" + std::to_string(closed_port()) + "/";
    Assets assets(base, no_ads);
    TempDir data;
    for (int visit = 0; visit < 2; ++visit) {
      const std::string png = data.path() + "/visit" + std::to_string(visit) + ".png";
      auto r = run_program(SNIPER_EXE, {"--headless", "--assets", assets.path(), "--data-dir", data.path(),
                                        "--fixed-dt", "0.02", "--seed", "3", "--frames", "600", "--screenshot", png});
      ASSERT_EQ(r.exit_code, 0) << r.err;
      EXPECT_EQ(json::parse(r.last_line())["scene"], "main_menu");
      seen[online][visit] = mean_green(png, spots[visit]);
    }
  }
  for (int s = 0; s < 2; ++s) {
    std::cout << "[ " << spots[s].what << " ] mean green online " << seen[1][s] << ", offline " << seen[0][s]
              << std::endl;
    EXPECT_GT(seen[1][s], seen[0][s] + 25) << spots[s].what << ": a downloaded picture is shown";
    EXPECT_LT(seen[0][s], 40) << spots[s].what << ": offline, the menu's background";
  }
}

}  // namespace
