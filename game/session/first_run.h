#pragma once
// First-run values of the settings store. Each key is written only when absent, so running a step
// again never overwrites what the player has (a spent coin balance of 0 stays 0).
namespace game::first_run {

// Seeded by the start-up scene on its first frame, before the main menu loads.
struct startup_options {
  int default_coins = 10;
  bool can_show_direct_rate_us = false;  // "yes_no_rate_us" starts at 1 instead of -1
};
void seed_startup_values(const startup_options& options = {});

// Seeded by the main menu on its first frame.
void seed_main_menu_values();

}  // namespace game::first_run
