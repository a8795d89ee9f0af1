#pragma once
// The store's writes that belong together, for the shops: a purchase takes the coins and gives the
// item in one group of writes, so a crash, a kill or a full disk leaves the old balance without the
// item or the new balance with it, never one without the other. Every sum saturates at the int
// bounds.
//
//   if (!game::pay_and_set(price, eng::key("weapons_unlocked_", n), 1)) show_not_enough_coins();
//   game::pay_and_add(price, game::keys::rocket_count, 5);   // a pack of consumables
#include <functional>
#include <string_view>

namespace game {

// Takes `price` coins and runs `deliver` (the writes of what is bought) in the same group of
// writes. False, with nothing written, when the price is negative or the balance is below it.
bool pay_for(int price, const std::function<void()>& deliver);

// Takes `price` coins from "total_coins" and sets `item_key` to `value`. False, with nothing
// written, when the balance is below the price or the price is negative.
bool pay_and_set(int price, std::string_view item_key, int value);

// Takes `price` coins and adds `amount` to the count under `count_key` (saturating). False, with
// nothing written, as for pay_and_set, or when `amount` is negative.
bool pay_and_add(int price, std::string_view count_key, int amount);

// Adds coins to the balance (a bonus, a rewarded video), saturating; a negative amount is ignored.
void add_coins(int amount);

}  // namespace game
