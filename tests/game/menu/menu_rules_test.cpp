// The menus' rules that need no scene: which level buttons are open, which page shows the newest
// level, what the loading label says, how a price label is read, and how a purchase lands.
#include <gtest/gtest.h>

#include "engine/platform/prefs_store.h"
#include "game/menu/level_selection.h"
#include "game/menu/main_menu_1.h"
#include "game/menu/menu_common.h"
#include "game/names.h"
#include "game/ui/loading_text.h"
#include "game/session/store_writes.h"

namespace {

TEST(LevelLocks, OpenButtonsByLevelsUnlockedAndMission) {
  struct Case {
    int unlocked, mission, open;
  };
  // A mission has 40 levels. The mission being played gets what is left after the earlier ones: 41
  // unlocked in mission 1 gives 41 - 40 = 1. A finished mission gets the unlocked number itself,
  // 80 for mission 1 at 80, so the result can be larger than the 40 buttons. A mission not reached
  // yet gets 0.
  const Case cases[] = {
      {1, 0, 1},   {0, 0, 0},  {39, 0, 39}, {40, 0, 40},  // 40: mission 0 is an earlier mission then
      {41, 0, 41}, {41, 1, 1}, {1, 1, 0},   {80, 1, 80},  {80, 2, 0}, {79, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unlocked " << c.unlocked << " mission " << c.mission);
    EXPECT_EQ(game::open_level_count(c.unlocked, c.mission), c.open);
  }
}

TEST(LevelPages, PageOfTheNewestLevelIsAtLeastOneAndNeverPastTheLast) {
  struct Case {
    int unlocked, per_page, pages, page;
  };
  // Levels are rounded up to pages: with 10 to a page, level 10 is on page 1 and level 11 on page
  // 2. The `pages` argument is one more than the last page number, so 5 allows pages 1 to 4. A
  // page size of 0 gives page 1 instead of a division by zero.
  const Case cases[] = {
      {0, 10, 5, 1},  {1, 10, 5, 1},  {10, 10, 5, 1}, {11, 10, 5, 2}, {20, 10, 5, 2},
      {21, 10, 5, 3}, {40, 10, 5, 4}, {41, 10, 5, 4},  // past the last page: the last page
      {500, 10, 5, 4}, {5, 0, 5, 1},  {5, 10, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unlocked " << c.unlocked << " pages " << c.pages);
    EXPECT_EQ(game::page_of_newest_level(c.unlocked, c.per_page, c.pages), c.page);
  }
}

TEST(LevelButtons, ButtonOfAMissionPlaysItsLevelNumber) {
  // The number is the button plus 40 for each earlier mission: button 40 of mission 2 is 40 + 2 *
  // 40 = 120.
  EXPECT_EQ(game::level_of_button(7, 0), 7);
  EXPECT_EQ(game::level_of_button(1, 1), 41);
  EXPECT_EQ(game::level_of_button(40, 2), 120);
}

TEST(LoadingLabel, PercentOfTheWayToTheHeldLoad) {
  struct Case {
    float p;
    const char* label;
  };
  // Progress counts as full at 0.9, so 0.45 is 50%. The percentage is rounded down: 0.899 / 0.9 is
  // 99.8% and shows 99%, which keeps 100% for a load that has really got there. Values outside the
  // range are clamped.
  for (Case c : {Case{0.f, "0%"}, Case{0.1f, "11%"}, Case{0.45f, "50%"}, Case{0.899f, "99%"}, Case{0.9f, "100%"},
                 Case{-1.f, "0%"}, Case{2.f, "100%"}}) {
    SCOPED_TRACE(c.p);
    EXPECT_EQ(game::loading_percent_label(c.p), c.label);
  }
  // Count 0 gives three dots, not an empty label. The flag gives three dots whatever the count
  // would show.
  EXPECT_EQ(game::loading_dots(0, false), "...");
  EXPECT_EQ(game::loading_dots(1, false), ".");
  EXPECT_EQ(game::loading_dots(2, false), "..");
  EXPECT_EQ(game::loading_dots(1, true), "...");
}

TEST(PriceLabels, OnlyPlainWholeNumbersAreRead) {
  EXPECT_EQ(game::menu::parse_price("600"), 600);
  EXPECT_EQ(game::menu::parse_price(" 40 "), 40);
  EXPECT_EQ(game::menu::parse_price("0"), 0);
  // Spaces around a number are accepted, but a blank label is not a price. The last number is too
  // large for an int and is refused rather than wrapped. Since 0 is a valid price, failure has to
  // be an empty optional.
  for (const char* bad : {"", "UPGRADE", "12a", "1.5", "99999999999", " "}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(game::menu::parse_price(bad).has_value());
  }
}

class Purchase : public ::testing::Test {
 protected:
  void SetUp() override { eng::set_prefs(eng::PrefsStore::open_in_memory()); }
  void TearDown() override { eng::set_prefs(nullptr); }
};

TEST_F(Purchase, EnoughExactlyEnoughAndTooFewCoins) {
  struct Case {
    int coins, price;
    bool bought;
    int coins_after;
  };
  // A price equal to the balance is affordable and leaves 0. A negative price is refused;
  // subtracting -10 from 50 would otherwise hand out coins.
  for (Case c : {Case{700, 600, true, 100}, Case{600, 600, true, 0}, Case{599, 600, false, 599},
                 Case{0, 0, true, 0}, Case{50, -10, false, 50}}) {
    SCOPED_TRACE(testing::Message() << c.coins << " coins, price " << c.price);
    eng::prefs().set_int(game::keys::total_coins, c.coins);
    // The cases share one store, so the weapon is locked again before each.
    eng::prefs().set_int(game::keys::weapon_unlocked(2), 0);
    // The delivery is run by pay_for() itself, and only for an accepted purchase: after a refusal
    // the weapon is still 0.
    bool bought = game::pay_for(c.price, [] { eng::prefs().set_int(game::keys::weapon_unlocked(2), 1); });
    EXPECT_EQ(bought, c.bought);
    EXPECT_EQ(eng::prefs().get_int(game::keys::total_coins), c.coins_after);
    EXPECT_EQ(eng::prefs().get_int(game::keys::weapon_unlocked(2)), c.bought ? 1 : 0);
  }
}

TEST_F(Purchase, AFailedDeliveryTakesNoCoins) {
  eng::prefs().set_int(game::keys::total_coins, 100);
  // The exception reaches the caller and the balance is still whole, so a player never pays for
  // something that was not delivered.
  EXPECT_ANY_THROW(game::pay_for(40, [] { throw std::runtime_error("disk full"); }));
  EXPECT_EQ(eng::prefs().get_int(game::keys::total_coins), 100);
}

}  // namespace
