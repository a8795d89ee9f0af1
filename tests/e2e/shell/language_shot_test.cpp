// The main menu's and the level's texts in every packaged language, drawn for real: landscape
// frames whose texts show no missing-glyph box (the run's summary counts the characters drawn as
// one).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/platform/prefs_store.h"
#include "engine/render/image_io.h"
#include "game/names.h"
#include "tests/e2e/shell/run_program.h"

namespace e2e {
namespace {

TEST(LanguageShots, EveryLanguageDrawsTheMenuAndTheLevelWithoutAMissingGlyph) {
  struct Case {
    int language;
    const char* name;
  };
  const Case cases[] = {{1, "English"}, {2, "French"}, {3, "Russian"}, {4, "Chinese"}, {5, "Arabic, right to left"}};
  const std::vector<std::string> where[] = {{"--scene", "main_menu"}, {"--level", "1"}};
  for (const Case& c : cases) {
    for (const auto& scene : where) {
      SCOPED_TRACE(std::string(c.name) + " " + scene[1]);
      TempDir data;
      {
        auto store = eng::PrefsStore::open(std::filesystem::path(data.path()) / "prefs.db");
        store->set_int(game::keys::language_selected, c.language);
      }
      const std::string png = data.path() + "/shot.png";
      std::vector<std::string> args = {"--headless", "--seed", "1", "--fixed-dt", "0.02", "--frames", "6",
                                       "--screenshot", png, "--data-dir", data.path()};
      args.insert(args.end(), scene.begin(), scene.end());
      auto r = run_program(SNIPER_EXE, args);
      ASSERT_EQ(r.exit_code, 0) << r.err;
      nlohmann::json summary = nlohmann::json::parse(r.last_line());
      EXPECT_EQ(summary["missing_glyphs"], 0) << r.err;
      EXPECT_EQ(r.err.find("language: "), std::string::npos) << "a packaged document was refused: " << r.err;
      std::ifstream in(png, std::ios::binary);
      ASSERT_TRUE(in) << "no screenshot written";
      std::stringstream ss;
      ss << in.rdbuf();
      eng::render::Image img = eng::render::decode_image(ss.str(), png);
      EXPECT_GT(img.width, img.height) << "landscape";
    }
  }
}

// The bot's road through the menus on a fresh store, stopped on the level map and on the weapon
// store (a seeded run with a fixed frame time plays the same frames every time).
TEST(MenuShots, TheLevelMapAndTheWeaponStoreAreLandscapeFramesWithoutAMissingGlyph) {
  struct Case {
    const char* screen;
    int frame;
  };
  const Case cases[] = {{"level map", 320}, {"weapon store", 380}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    TempDir data;
    const std::string png = data.path() + "/shot.png";
    auto r = run_program(SNIPER_EXE, {"--headless", "--autoplay", "--campaign", "1", "--seed", "5", "--fixed-dt",
                                      "0.0166667", "--frames", std::to_string(c.frame), "--screenshot", png,
                                      "--data-dir", data.path()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    nlohmann::json summary = nlohmann::json::parse(r.last_line());
    EXPECT_EQ(summary["scene"], "main_menu") << "the road is still in the menus";
    EXPECT_EQ(summary["missing_glyphs"], 0) << r.err;
    EXPECT_NE(r.err.find("main menu: level selection"), std::string::npos) << "the level map was opened";
    std::ifstream in(png, std::ios::binary);
    ASSERT_TRUE(in) << "no screenshot written";
    std::stringstream ss;
    ss << in.rdbuf();
    eng::render::Image img = eng::render::decode_image(ss.str(), png);
    EXPECT_GT(img.width, img.height) << "landscape";
  }
}

// Arabic lays the menus out mirrored: a button the scene puts at the left edge shows at the right
// edge, and the space it leaves is background; English keeps the scene's layout. The level map is
// reached by the bot tapping its way through the mirrored menus.
TEST(RightToLeftShots, ArabicMirrorsTheMainMenuAndTheLevelMap) {
  struct Case {
    const char* screen;
    std::vector<std::string> args;
    float x_from_edge, y_from_top;  // a point inside the button, as a share of the frame
    int channel;                    // the channel that tells the button from the background
  };
  const Case cases[] = {
      {"main menu, exit button", {"--scene", "main_menu", "--frames", "6", "--fixed-dt", "0.02"}, 30.f / 1280, 60.f / 720,
       0},
      {"level map, back button",
       {"--autoplay", "--campaign", "1", "--frames", "305", "--fixed-dt", "0.0166667"}, 40.f / 1280, 660.f / 720, 1},
  };
  for (const Case& c : cases) {
    int at_left[2] = {}, at_right[2] = {};
    for (int language : {1, 5}) {
      SCOPED_TRACE(std::string(c.screen) + (language == 5 ? " arabic" : " english"));
      TempDir data;
      {
        auto store = eng::PrefsStore::open(std::filesystem::path(data.path()) / "prefs.db");
        store->set_int(game::keys::language_selected, language);
      }
      const std::string png = data.path() + "/shot.png";
      std::vector<std::string> args = {"--headless", "--seed", "5", "--screenshot", png, "--data-dir", data.path()};
      args.insert(args.end(), c.args.begin(), c.args.end());
      auto r = run_program(SNIPER_EXE, args);
      ASSERT_EQ(r.exit_code, 0) << r.err;
      std::ifstream in(png, std::ios::binary);
      ASSERT_TRUE(in) << "no screenshot written";
      std::stringstream ss;
      ss << in.rdbuf();
      eng::render::Image img = eng::render::decode_image(ss.str(), png);
      auto value = [&](float share_x) {
        int x = static_cast<int>(share_x * static_cast<float>(img.width));
        int y = img.height - 1 - static_cast<int>(c.y_from_top * static_cast<float>(img.height));  // rows bottom up
        return static_cast<int>(img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4 +
                                         static_cast<size_t>(c.channel)]);
      };
      at_left[language == 5] = value(c.x_from_edge);
      at_right[language == 5] = value(1.f - c.x_from_edge);
    }
    SCOPED_TRACE(c.screen);
    EXPECT_GT(at_left[0], at_right[0] + 20) << "english: the button at the left edge";
    EXPECT_GT(at_right[1], at_left[1] + 20) << "arabic: the button at the right edge";
    EXPECT_NEAR(at_right[1], at_left[0], 6) << "the same button, mirrored";
  }
}

// The bot finds every button where the mirrored layout drew it: in Arabic it taps from the start-up
// scene through the main menu, the level map and the weapon store into the level, and wins it.
TEST(RightToLeftRoad, TheBotTapsThroughTheMirroredMenusAndWinsALevel) {
  TempDir data;
  {
    auto store = eng::PrefsStore::open(std::filesystem::path(data.path()) / "prefs.db");
    store->set_int(game::keys::language_selected, 5);
  }
  auto r = run_program(SNIPER_EXE, {"--headless", "--autoplay", "--campaign", "1", "--seed", "5", "--fixed-dt",
                                    "0.0166667", "--data-dir", data.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  nlohmann::json totals = nlohmann::json::parse(r.last_line());
  EXPECT_EQ(totals["outcome"], "done") << totals.dump();
  EXPECT_EQ(totals["won"], 1);
  EXPECT_EQ(totals["levels_unlocked"], 2);
}

}  // namespace
}  // namespace e2e
