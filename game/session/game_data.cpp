/*
 * Reads and writes the equipped weapon number and looks up that weapon's upgrade levels in the
 * settings store. Each upgrade getter first asks get_ist_weapon_no, so a weapon change through
 * set_ist_weapon_no takes effect on the next call, with nothing cached in between.
 */
#include "game/session/game_data.h"

#include "engine/platform/prefs_store.h"

namespace game {

ENGINE_REGISTER(game_data)

void game_data::describe(eng::TypeBuilder<game_data>& t) {
  t.field("ist_clip_size", &game_data::ist_clip_size);
  t.field("ist_damage", &game_data::ist_damage);
  t.field("zoom", &game_data::zoom);
  t.field("ist_stability", &game_data::ist_stability);
  t.op("set_ist_weapon_no", &game_data::set_ist_weapon_no);
}

namespace {
constexpr const char* kEquippedWeaponKey = "weapon_sel_1";

// A missing level is reported as 1 but not stored, unlike get_ist_weapon_no, which writes its
// default.
int stored_level_or_one(int weapon, const char* statistic) {
  std::string k = eng::key("weapon_", weapon, statistic);
  eng::PrefsStore& p = eng::prefs();
  return p.has_key(k) ? p.get_int(k) : 1;
}
}  // namespace

int game_data::get_ist_weapon_no() {
  eng::PrefsStore& p = eng::prefs();
  if (!p.has_key(kEquippedWeaponKey)) p.set_int(kEquippedWeaponKey, 1);
  return p.get_int(kEquippedWeaponKey);
}

void game_data::set_ist_weapon_no(int weapon_number) { eng::prefs().set_int(kEquippedWeaponKey, weapon_number); }

int game_data::get_ist_clipsize() { return stored_level_or_one(get_ist_weapon_no(), "_clipsize"); }
int game_data::get_ist_damage() { return stored_level_or_one(get_ist_weapon_no(), "_damage"); }
int game_data::get_ist_stability() { return stored_level_or_one(get_ist_weapon_no(), "_stability"); }

}  // namespace game
