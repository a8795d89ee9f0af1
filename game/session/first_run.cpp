/*
 * Fills the settings store with starting values in two separate steps, one for start-up and one
 * for the main menu. Both go through small typed helpers that test for the key itself, not its
 * value, so a stored zero or empty string counts as present.
 */
#include "game/session/first_run.h"

#include <string>

#include "engine/platform/prefs_store.h"
#include "game/names.h"

namespace game::first_run {

namespace {
void seed_int(std::string_view k, int v) {
  if (!eng::prefs().has_key(k)) eng::prefs().set_int(k, v);
}
void seed_float(std::string_view k, float v) {
  if (!eng::prefs().has_key(k)) eng::prefs().set_float(k, v);
}
void seed_string(std::string_view k, std::string_view v) {
  if (!eng::prefs().has_key(k)) eng::prefs().set_string(k, v);
}
}  // namespace

void seed_startup_values(const startup_options& options) {
  seed_int(keys::level_start_count, 1);
  seed_int(keys::consent, -1);
  seed_string(keys::which_country, "");
  // default_coins matters only while no balance is stored; changing it later leaves existing
  // balances alone.
  seed_int(keys::total_coins, options.default_coins);
  seed_float(keys::level_end_total_fps, 60.f);
  seed_float(keys::sen_value, 0.5f);
  seed_int(keys::yes_no_rate_us, options.can_show_direct_rate_us ? 1 : -1);
  seed_float(keys::music_volume, 0.3f);
  seed_float(keys::sound_volume, 0.8f);
  seed_int(keys::air_strike_count, 3);
  seed_int(keys::medic_pack_count, 2);
  seed_int(keys::grenade_count, 2);
  seed_int(keys::rocket_count, 2);
  seed_int(keys::tut, 0);
  seed_int(keys::rate_us_pressed, 0);
  // Levels 1 to 5 each get their own key starting at 1; level 6 and up are not seeded here.
  for (int level = 1; level <= 5; ++level) seed_int(keys::level_fail_count(level), 1);
  for (std::string_view ad : {keys::admob_ad_count, keys::unity_ad_count, keys::home_ad_count, keys::reward_ad_count})
    seed_int(ad, 1);
}

void seed_main_menu_values() {
  seed_float(keys::sound_value, 0.8f);
  seed_float(keys::music_value, 0.4f);
  seed_int(keys::levels_unlocked, 1);
  seed_string(keys::music, "no");
  seed_string(keys::sound, "no");
}

}  // namespace game::first_run
