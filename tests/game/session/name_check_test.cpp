#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/core.h"
#include "game/names.h"
#include "game/session/name_check.h"

namespace {

TEST(ByNameReferences, AreLoggedOncePerRunWhenNoComponentTypeCarriesTheName) {
  const std::string_view names[] = {"enemy_damage", "no_such_component_anywhere", "InGameGUI"};
  eng::log::Capture log;
  auto missing = game::unregistered_component_names(names);
  EXPECT_EQ(missing, (std::vector<std::string>{"no_such_component_anywhere"}));
  EXPECT_EQ(log.count("'no_such_component_anywhere' is referenced by name"), 1);
  EXPECT_FALSE(log.contains("'enemy_damage'"));

  // A second level start finds it missing again but says so no more.
  log.clear();
  EXPECT_EQ(game::unregistered_component_names(names).size(), 1u);
  EXPECT_FALSE(log.contains("no_such_component_anywhere"));
}

TEST(ByNameReferences, TheGamesOwnListNamesOnlyRealTypesOrReportsTheRest) {
  // Every name the game reaches by is either a registered type or in the report.
  auto missing = game::check_by_name_references();
  for (std::string_view n : game::types::referenced_by_name) {
    bool registered = eng::TypeRegistry::instance().find(n) != nullptr;
    bool reported = std::find(missing.begin(), missing.end(), std::string(n)) != missing.end();
    EXPECT_NE(registered, reported) << n;
  }
  EXPECT_NE(eng::TypeRegistry::instance().find(game::types::mouse_look), nullptr);
}

}  // namespace
