#include "game/session/first_run.h"

#include <string>

#include "engine/platform/prefs_store.h"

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
  seed_int("level_start_count", 1);
  seed_int("consent", -1);
  seed_string("which_country", "");
  seed_int("total_coins", options.default_coins);
  seed_float("level_end_total_fps", 60.f);
  seed_float("sen_value", 0.5f);
  seed_string("which_country", "");
  seed_int("yes_no_rate_us", options.can_show_direct_rate_us ? 1 : -1);
  seed_float("music_volume", 0.3f);
  seed_float("sound_volume", 0.8f);
  seed_int("air_strike_count", 3);
  seed_int("medic_pack_count", 2);
  seed_int("grenade_count", 2);
  seed_int("rocket_count", 2);
  seed_int("tut", 0);
  seed_int("rate_us_pressed", 0);
  for (int level = 1; level <= 5; ++level) seed_int(eng::key("level_no_", level, "_fail_count"), 1);
  for (const char* ad : {"Admob_ad_count", "Unity_ad_count", "Home_ad_count", "Reward_ad_count"}) seed_int(ad, 1);
}

void seed_main_menu_values() {
  seed_float("sound_value", 0.8f);
  seed_float("music_value", 0.4f);
  seed_int("levels_unlocked", 1);
  seed_string("Music", "no");
  seed_string("Sound", "no");
}

}  // namespace game::first_run
