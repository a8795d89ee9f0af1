// The game executable from the outside: its command line, the headless summary line, the store
// dump, offscreen screenshots and a real window answering a mouse drag.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/platform/instance_lock.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/image_io.h"
#include "tests/e2e/shell/run_program.h"
#include "game/names.h"

namespace {

using e2e::run_program;
using e2e::TempDir;

// The text in says must appear in stderr, and it also labels the case when the exit code is wrong.
struct BadArgs {
  std::vector<std::string> args;
  std::string says;
};

TEST(Shell, RejectsABadCommandLineWithUsage) {
  const BadArgs cases[] = {
      {{"--frames", "-3"}, "--frames takes a count"},
      {{"--fixed-dt", "abc"}, "--fixed-dt takes seconds"},
      {{"--seed"}, "--seed needs a value"},
      {{"--scene", "../secrets"}, "--scene takes a scene name"},
      {{"--level", "x"}, "--level takes a level number"},
      {{"--wat"}, "unknown argument '--wat'"},
  };
  for (const auto& c : cases) {
    TempDir data;
    std::vector<std::string> args{"--data-dir", data.path(), "--headless"};
    // The faulty arguments come last, so "--seed" really has nothing after it that could be taken
    // as its value.
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = run_program(SNIPER_EXE, args);
    // The tests tell the exit codes apart: 2 for a bad command line, 1 for a failure while
    // starting or running, 3 for a data folder already in use.
    EXPECT_EQ(r.exit_code, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: sniper"), std::string::npos);
  }
}

TEST(Shell, HeadlessRunEndsWithOneJsonSummaryLine) {
  TempDir data;
  auto r = run_program(SNIPER_EXE, {"--headless", "--scene", "engine_showcase", "--frames", "12", "--fixed-dt",
                                    "0.025", "--seed", "7", "--data-dir", data.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto j = nlohmann::json::parse(r.last_line());
  EXPECT_EQ(j["frames"], 12);
  EXPECT_EQ(j["scene"], "engine_showcase");
  // 12 frames of 0.025 s make 0.3 s. The tolerance allows for rounding when the steps are summed.
  EXPECT_NEAR(j["game_seconds"].get<double>(), 0.3, 1e-4);
}

TEST(Shell, UnknownSceneFailsClearly) {
  TempDir data;
  auto r = run_program(SNIPER_EXE, {"--headless", "--scene", "no_such_scene", "--frames", "1", "--data-dir", data.path()});
  EXPECT_EQ(r.exit_code, 1);
  // The message has to name the scene that was asked for, not just report a failure.
  EXPECT_NE(r.err.find("no_such_scene"), std::string::npos) << r.err;
}

TEST(Shell, DumpPrefsPrintsTheStoreAsOneJsonObject) {
  TempDir data;
  {
    // The handle lives only in this block, so the test has let go of the store before the program
    // opens it.
    auto store = eng::PrefsStore::open(std::filesystem::path(data.path()) / "prefs.db");
    store->set_int(game::keys::total_coins, 130);
    store->set_float(game::keys::sen_value, 0.5f);
    store->set_string(game::keys::music, "no");
  }
  auto r = run_program(SNIPER_EXE, {"--dump-prefs", "--data-dir", data.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto j = nlohmann::json::parse(r.last_line());
  // Comparing parsed objects ignores key order and spacing but not content: an extra key in the
  // dump fails the test. 0.5 is exact in a float, so it compares equal without a tolerance.
  EXPECT_EQ(j, nlohmann::json::parse(R"({"Music":"no","sen_value":0.5,"total_coins":130})"));
}

TEST(Shell, ACorruptStoreIsReportedAndSetAside) {
  TempDir data;
  { std::ofstream(std::filesystem::path(data.path()) / "prefs.db") << "this is not a database at all, not even close......"; }
  auto r = run_program(SNIPER_EXE, {"--dump-prefs", "--data-dir", data.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("cannot open the player's data"), std::string::npos) << r.err;
  bool kept = false;
  // Only the start of the name is compared, so the program may add a suffix to it.
  for (auto& e : std::filesystem::directory_iterator(data.path()))
    kept |= e.path().filename().string().find("prefs.db.corrupt") == 0;
  EXPECT_TRUE(kept) << "the damaged file must be kept aside";
}

TEST(Shell, ASecondCopyOnTheSameDataFolderIsTurnedAwayWithoutTouchingTheStore) {
  TempDir data;
  const std::filesystem::path store = std::filesystem::path(data.path()) / "prefs.db";
  // The lock is held by this process while the program runs as another one, which is what makes
  // the program the second copy.
  auto first = eng::InstanceLock::acquire(data.path());  // this test plays the first copy
  ASSERT_NE(first.lock, nullptr) << first.message;
  // Both ways into the program are tried, the dump and a normal headless run, as each would
  // otherwise open the store.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--dump-prefs", "--data-dir", data.path()},
        std::vector<std::string>{"--headless", "--frames", "3", "--data-dir", data.path()}}) {
    auto r = run_program(SNIPER_EXE, args);
    EXPECT_EQ(r.exit_code, 3) << r.err;
    EXPECT_NE(r.err.find("in use by another copy of the game"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(data.path()), std::string::npos) << r.err;
    // The test never creates prefs.db itself, so its existence would show that the program had got
    // past the lock.
    EXPECT_FALSE(std::filesystem::exists(store)) << "the second copy must not open the store";
  }
  // Releasing the lock and repeating the dump shows that the refusals came from the lock and not
  // from the folder.
  first.lock.reset();
  auto r = run_program(SNIPER_EXE, {"--dump-prefs", "--data-dir", data.path()});
  EXPECT_EQ(r.exit_code, 0) << "once the first copy is gone the folder is free: " << r.err;
}

// Storage that fills up right after the store opens (files may not grow past 33 KiB: room for the
// store's shared-memory index, and for a few commits in its log): the level still plays to its end,
// the reward is paid in this run, and the file keeps a whole state the game made.
TEST(Shell, AFullDiskDuringPlayNeitherEndsTheGameNorBreaksTheStore) {
  TempDir data;
  // Writing past the limit normally kills a process with SIGXFSZ. An ignored signal stays ignored
  // across exec, so the write fails with an error the game can handle instead. exec replaces the
  // shell, which makes the exit code the game's own. The limit covers every file the game writes,
  // including the captured stdout and stderr, so very long output would be cut off as well.
  const std::string command = std::string("trap '' XFSZ; ulimit -f 33; exec '") + SNIPER_EXE +
                              "' --headless --data-dir '" + data.path() +
                              "' --seed 1 --fixed-dt 0.025 --autoplay --level 1";
  auto r = run_program("/bin/bash", {"-c", command});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Proves that the limit was really hit; without this line the test could pass on a run whose
  // saves all succeeded.
  EXPECT_NE(r.err.find("could not save to settings store"), std::string::npos) << r.err;
  const auto summary = nlohmann::json::parse(r.last_line(), nullptr, false);
  ASSERT_TRUE(summary.is_object()) << r.out;
  EXPECT_EQ(summary.value("outcome", ""), "won") << r.last_line();
  EXPECT_GT(summary.value("coins", 0), 0) << "the reward is paid in the run: " << r.last_line();

  // Runs without the size limit, so it reads what the limited run left behind.
  auto dump = run_program(SNIPER_EXE, {"--dump-prefs", "--data-dir", data.path()});
  ASSERT_EQ(dump.exit_code, 0) << "the store opens afterwards: " << dump.err;
  const auto kept = nlohmann::json::parse(dump.last_line());
  // A missing levels_unlocked counts as 1, the state before any win. Missing coins become -1,
  // which fits neither state below.
  const int unlocked = kept.value("levels_unlocked", 1), coins = kept.value("total_coins", -1);
  // Unlocking and payment must be kept together or not at all. With a reward of 50, the store may
  // hold level 1 with 10 coins or level 2 with 60, but not level 2 with 10.
  const bool old_state = unlocked == 1 && coins == 10;
  const bool new_state = unlocked == 2 && coins == 10 + summary.value("coins", 0);
  EXPECT_TRUE(old_state || new_state) << "a level unlocked without its coins, or the other way round: "
                                      << dump.last_line();
}

TEST(Shell, ADataFolderThatCannotBeMadeIsCalledMissing) {
  TempDir data;
  // A regular file stands where a parent folder would be needed, so creating the folder fails
  // whatever the user's permissions are.
  const std::filesystem::path in_the_way = std::filesystem::path(data.path()) / "plain_file";
  std::ofstream(in_the_way) << "not a folder";
  const std::string folder = (in_the_way / "sniper").string();
  auto r = run_program(SNIPER_EXE, {"--dump-prefs", "--data-dir", folder});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("'" + folder + "' is missing and cannot be created"), std::string::npos) << r.err;
}

TEST(Shell, ScreenshotOfTheShowcaseShowsTheScene) {
  TempDir data;
  std::string png = data.path() + "/shot.png";
  auto r = run_program(SNIPER_EXE, {"--headless", "--scene", "engine_showcase", "--frames", "30", "--screenshot", png,
                                    "--data-dir", data.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::ifstream in(png, std::ios::binary);
  ASSERT_TRUE(in) << "no screenshot written";
  std::stringstream ss;
  ss << in.rdbuf();
  eng::render::Image img = eng::render::decode_image(ss.str(), png);
  EXPECT_EQ(img.width, 1280);
  EXPECT_EQ(img.height, 720);
  // Not blank: many distinct colours, a sky above (blue wins at the top) and ground below.
  std::set<uint32_t> colours;
  // Samples every 97th pixel, about 9,500 of the 921,600. Since 97 shares no factor with the width
  // of 1280, the samples move to other columns from row to row instead of forming vertical lines.
  // Alpha is left out of the packed colour.
  for (size_t i = 0; i < img.rgba.size(); i += 4 * 97)
    colours.insert(img.rgba[i] | img.rgba[i + 1] << 8 | img.rgba[i + 2] << 16);
  EXPECT_GT(colours.size(), 200u);
  // Points at the four bytes of one pixel: red, green, blue, alpha. Row 0 is the bottom row, so y
  // = 600 lies in the upper part of the picture and y = 200 in the lower.
  auto px = [&](int x, int y) { return &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4]; };
  const uint8_t* sky = px(640, 600);  // rows run bottom to top
  EXPECT_GT(sky[2], sky[0]);
  const uint8_t* ground = px(640, 200);
  // Green over blue marks ground, the opposite of a sky pixel; a picture turned upside down would
  // fail here or above.
  EXPECT_GT(ground[1], ground[2]);
}

TEST(Shell, ScreenshotOfALevelInPlayShowsTheFieldAndTheHud) {
  TempDir data;
  std::string png = data.path() + "/level.png";
  auto r = run_program(SNIPER_EXE, {"--headless", "--autoplay", "--level", "1", "--seed", "1", "--frames", "240",
                                    "--screenshot", png, "--data-dir", data.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The shot must come from a level still being played, not from one already won or lost.
  EXPECT_EQ(nlohmann::json::parse(r.last_line())["outcome"], "playing");
  std::ifstream in(png, std::ios::binary);
  ASSERT_TRUE(in) << "no screenshot written";
  std::stringstream ss;
  ss << in.rdbuf();
  eng::render::Image img = eng::render::decode_image(ss.str(), png);
  // Stops the test on another width, because the fixed point checked at the end belongs to a frame
  // 1280 pixels wide.
  ASSERT_EQ(img.width, 1280);
  std::set<uint32_t> colours;
  for (size_t i = 0; i < img.rgba.size(); i += 4 * 89)
    colours.insert(img.rgba[i] | img.rgba[i + 1] << 8 | img.rgba[i + 2] << 16);
  EXPECT_GT(colours.size(), 150u);
  // The fire button (bottom right) is drawn over the field: red wins there.
  const uint8_t* fire = &img.rgba[(static_cast<size_t>(95) * img.width + 1130) * 4];
  // The margin of 40 keeps grey or faintly tinted ground from passing: 200, 150, 150 counts as
  // red, 200, 170, 170 does not.
  EXPECT_GT(fire[0], fire[1] + 40);
  EXPECT_GT(fire[0], fire[2] + 40);
}

TEST(Shell, TheShowcaseWindowAnswersAMouseDrag) {
  // The shell returns 0 only when both tools are found. Without them the test is skipped rather
  // than failed, as it needs a virtual display and simulated input.
  if (std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") != 0)
    GTEST_SKIP() << "xvfb-run and xdotool are installed by scripts/install-deps.sh";
  TempDir data;
  // -a lets xvfb-run pick a free display number, so it does not collide with a display already in
  // use. The script receives the executable and the data folder as its two arguments.
  auto r = run_program("xvfb-run", {"-a", "-s", "-screen 0 1280x720x24", "bash", SNIPER_WINDOW_SCRIPT, SNIPER_EXE,
                                    data.path()});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("showcase: view turned to yaw"), std::string::npos) << r.out;
  // The script must leave the game's summary as the last non-empty line of stdout, or the parse
  // fails.
  auto j = nlohmann::json::parse(r.last_line());
  EXPECT_EQ(j["scene"], "engine_showcase");
}

TEST(Shell, TheMenuWindowAnswersRealMouseClicks) {
  if (std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") != 0)
    GTEST_SKIP() << "xvfb-run and xdotool are installed by scripts/install-deps.sh";
  TempDir data;
  auto r = run_program("xvfb-run", {"-a", "-s", "-screen 0 1280x720x24", "bash", SNIPER_MENU_CLICK_SCRIPT, SNIPER_EXE,
                                    data.path()});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("main menu: level selection"), std::string::npos) << r.out;
  // Parsed without exceptions, so that output without a summary fails the next check with the
  // whole text shown.
  auto j = nlohmann::json::parse(r.last_line(), nullptr, false);
  ASSERT_TRUE(j.is_object()) << r.out;
  // The clicks open the level selection, yet the scene stays the same: the level map belongs to
  // the main menu scene.
  EXPECT_EQ(j["scene"], "main_menu");
}

}  // namespace
