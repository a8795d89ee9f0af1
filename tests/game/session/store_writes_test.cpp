// Purchases take the coins and give the item together, and no balance or count wraps past the int
// bounds: not through a purchase, not through a level's reward.

#include "game/session/store_writes.h"

#include <algorithm>
#include <limits>

#include "game/names.h"
#include "game/session/level_reward.h"
#include "session_fixture.h"

namespace session_test {
namespace {

namespace keys = game::keys;
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

class StoreWrites : public SessionFixture {};

// The balance and the unlock flag are checked together, so a half-done purchase fails the row.
// With 200 coins and a price of 150, 50 remain and the flag becomes 1; with 149 coins both keep
// their starting values.
TEST_F(StoreWrites, APurchaseTakesTheCoinsAndGivesTheItemOrNothing) {
  struct Case {
    const char* name;
    int coins, price;
    bool bought;
  };
  const Case cases[] = {
      {"enough coins", 200, 150, true},
      {"exactly enough", 150, 150, true},
      {"one coin short", 149, 150, false},
      {"free", 0, 0, true},
      {"a negative price is refused", 10, -5, false},
      {"a balance at the bound", kMax, kMax, true},
      {"a negative balance buys nothing", kMin, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each row keeps the coins and the flag of one purchase out of the next.
    eng::set_prefs(eng::PrefsStore::open_in_memory());
    eng::prefs().set_int(keys::total_coins, c.coins);
    eng::prefs().set_int(keys::weapon_unlocked(5), 0);
    EXPECT_EQ(game::pay_and_set(c.price, keys::weapon_unlocked(5), 1), c.bought);
    EXPECT_EQ(eng::prefs().get_int(keys::total_coins), c.bought ? c.coins - c.price : c.coins);
    EXPECT_EQ(eng::prefs().get_int(keys::weapon_unlocked(5)), c.bought ? 1 : 0);
  }
}

// The price is charged in full even when the bound cuts the pack short: a count of kMax - 2 plus 5
// is stored as kMax, and the coins still fall from 100 to 60.
TEST_F(StoreWrites, APackAddsToTheCountAndStopsAtTheBound) {
  struct Case {
    const char* name;
    int coins, price, count, amount;
    bool bought;
    int count_after;
  };
  const Case cases[] = {
      {"a pack of five", 100, 40, 2, 5, true, 7},
      {"a count near the bound stops there", 100, 40, kMax - 2, 5, true, kMax},
      {"short of coins", 30, 40, 2, 5, false, 2},
      {"a negative amount is refused", 100, 40, 2, -5, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::set_prefs(eng::PrefsStore::open_in_memory());
    eng::prefs().set_int(keys::total_coins, c.coins);
    eng::prefs().set_int(keys::rocket_count, c.count);
    EXPECT_EQ(game::pay_and_add(c.price, keys::rocket_count, c.amount), c.bought);
    EXPECT_EQ(eng::prefs().get_int(keys::total_coins), c.bought ? c.coins - c.price : c.coins);
    EXPECT_EQ(eng::prefs().get_int(keys::rocket_count), c.count_after);
  }
}

// The rows share one store because the balance is overwritten before each addition. A negative
// amount is ignored rather than subtracted: 10 with -5 added stays 10.
TEST_F(StoreWrites, AddedCoinsStopAtTheBound) {
  struct Case {
    int coins, added, after;
  };
  for (const Case& c : {Case{10, 5, 15}, Case{kMax - 1, 5, kMax}, Case{kMax, kMax, kMax}, Case{10, -5, 10}}) {
    eng::prefs().set_int(keys::total_coins, c.coins);
    game::add_coins(c.added);
    EXPECT_EQ(eng::prefs().get_int(keys::total_coins), c.after) << c.coins << " + " << c.added;
  }
}

// The expected figures are worked out in 64 bits and then pinned to the int range.
int pinned(long long v) { return static_cast<int>(std::clamp<long long>(v, kMin, kMax)); }

// Rows push a different figure towards its bound: the balance, the pay by soldiers, the pay by
// head shots, the air strikes and the unlocked level. The expected values come from the same
// inputs in 64 bits, so the check itself cannot wrap.
TEST_F(StoreWrites, ARewardNearTheBoundsSaturatesInsteadOfWrapping) {
  struct Case {
    const char* name;
    int coins, unlocked, air_strikes, soldiers, head_shots;
  };
  const Case cases[] = {
      {"the balance at the bound", kMax - 10, 9, 3, 10, 2},
      {"a kill count that overflows the pay", 0, 9, 3, kMax / 2, 0},
      {"head shots past the bound", 5, 9, 3, 0, kMax},
      {"air strikes at the bound", 0, 9, kMax - 1, 1, 0},
      {"the unlocked level at the bound", 0, kMax, 3, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::set_prefs(eng::PrefsStore::open_in_memory());
    eng::prefs().set_int(keys::total_coins, c.coins);
    eng::prefs().set_int(keys::levels_unlocked, c.unlocked);
    eng::prefs().set_int(keys::air_strike_count, c.air_strikes);
    // Playing the level that equals the unlocked one is what counts as a first win; with 9 it also
    // brings three air strikes.
    game::GameManager::level_no = c.unlocked;  // a first win: doubled
    game::GameManager::soldier_killed = c.soldiers;
    const game::level_reward r = game::pay_level_reward(true, c.head_shots);

    // The 2 is the first-win doubling and 5 is the pay per head shot, which is not doubled. Ten
    // soldiers and two head shots give 20 times per_soldier plus 10. The LL factors force 64-bit
    // products, since 5 times kMax is far outside int.
    const long long pay = 2LL * r.per_soldier * c.soldiers + 5LL * c.head_shots;
    EXPECT_EQ(r.coins, pinned(pay)) << "the pay never wraps";
    // The pay is pinned before it is added and the sum is pinned again, matching a reward that is
    // already an int when it reaches the balance: 5 coins plus a pay of kMax end at kMax.
    EXPECT_EQ(eng::prefs().get_int(keys::total_coins), pinned(c.coins + static_cast<long long>(pinned(pay))));
    EXPECT_EQ(eng::prefs().get_int(keys::levels_unlocked), pinned(c.unlocked + 1LL));
    // From kMax - 1 the three extra strikes stop at kMax, and from 3 they give 6. The row whose
    // level is kMax is not level 9, so its count stays 3.
    EXPECT_EQ(eng::prefs().get_int(keys::air_strike_count),
              c.unlocked == 9 ? pinned(c.air_strikes + 3LL) : c.air_strikes);
  }
}

}  // namespace
}  // namespace session_test
