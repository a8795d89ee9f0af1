/*
 * Runs the checker over the project's own tree, which must give no violations, and over a fixture
 * tree, which must give the listed lines and no others.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "include_rules.h"

namespace {

TEST(IncludeRules, TheHouseKeepsThem) {
  auto found = house::find_include_violations(SNIPER_SOURCE_DIR);
  for (const auto& v : found) ADD_FAILURE() << house::describe(v);
  EXPECT_TRUE(found.empty());
}

// A small tree with one planted violation of each rule, and lines that look alike but are allowed.
TEST(IncludeRules, APlantedViolationOfEachRuleIsFound) {
  auto found = house::find_include_violations(std::string(SNIPER_TEST_FIXTURES) + "/include_rules");
  std::vector<std::string> got;
  for (const auto& v : found) got.push_back(v.file + ":" + std::to_string(v.line) + " " + v.rule);
  // The checker reports engine first, then game, then apps, while the expected list is
  // alphabetical and starts with apps, so both need one order before comparing.
  std::sort(got.begin(), got.end());
  const std::vector<std::string> expected = {
      "apps/main.cpp:3 wrapped-library",
      "engine/render/draws_game.cpp:2 engine-includes-game",
      "game/player/peeks.cpp:2 internal-header",
      "game/player/peeks.cpp:3 wrapped-library",
      "game/player/peeks.cpp:4 game-includes-apps",
      "game/player/peeks.cpp:5 wrapped-library",
  };
  EXPECT_EQ(got, expected);
}

}  // namespace
