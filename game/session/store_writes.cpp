#include "game/session/store_writes.h"

#include "engine/core/saturating.h"
#include "engine/platform/prefs_store.h"
#include "game/names.h"

namespace game {

namespace {

// The balance after paying `price`, or -1 when it cannot be paid.
int balance_after(eng::PrefsStore& p, int price) {
  const int coins = p.get_int(keys::total_coins);
  if (price < 0 || coins < price) return -1;
  return coins - price;
}

}  // namespace

bool pay_for(int price, const std::function<void()>& deliver) {
  eng::PrefsStore& p = eng::prefs();
  bool paid = false;
  p.write_group([&] {
    const int left = balance_after(p, price);
    if (left < 0) return;
    // What is bought first, then the coins: coins are never taken for nothing.
    deliver();
    p.set_int(keys::total_coins, left);
    paid = true;
  });
  return paid;
}

bool pay_and_set(int price, std::string_view item_key, int value) {
  return pay_for(price, [&] { eng::prefs().set_int(item_key, value); });
}

bool pay_and_add(int price, std::string_view count_key, int amount) {
  if (amount < 0) return false;
  return pay_for(price, [&] {
    eng::PrefsStore& p = eng::prefs();
    p.set_int(count_key, eng::saturating_add(p.get_int(count_key), amount));
  });
}

void add_coins(int amount) {
  if (amount <= 0) return;
  eng::PrefsStore& p = eng::prefs();
  p.set_int(keys::total_coins, eng::saturating_add(p.get_int(keys::total_coins), amount));
}

}  // namespace game
