// The level's texts in every packaged language, drawn for real: a landscape frame whose texts show
// no missing-glyph box (the run's summary counts the characters drawn as one).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/prefs_store.h"
#include "engine/render/image_io.h"
#include "game/names.h"
#include "tests/e2e/shell/run_program.h"

namespace e2e {
namespace {

TEST(LanguageShots, EveryLanguageDrawsTheLevelWithoutAMissingGlyph) {
  struct Case {
    int language;
    const char* name;
  };
  const Case cases[] = {{1, "English"}, {2, "French"}, {3, "Russian"}, {4, "Chinese"}, {5, "Arabic, right to left"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir data;
    {
      auto store = eng::PrefsStore::open(std::filesystem::path(data.path()) / "prefs.db");
      store->set_int(game::keys::language_selected, c.language);
    }
    const std::string png = data.path() + "/shot.png";
    auto r = run_program(SNIPER_EXE, {"--headless", "--level", "1", "--seed", "1", "--fixed-dt", "0.02", "--frames",
                                      "6", "--screenshot", png, "--data-dir", data.path()});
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

}  // namespace
}  // namespace e2e
