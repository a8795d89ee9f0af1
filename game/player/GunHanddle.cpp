/*
 * Finds the guns under the player at start, gives them the shared scope camera and brings up the
 * level's rifle by its weapon number. A switch turns every gun off before it turns one on, so two
 * guns are never left active together. Commands then go to the current gun, and they are silently
 * dropped as long as no switch has succeeded.
 */
#include "game/player/GunHanddle.h"

#include "engine/platform/prefs_store.h"
#include "game/player/Gun.h"
#include "game/session/GameManager.h"
#include "game/session/game_data.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(GunHanddle)

void GunHanddle::describe(eng::TypeBuilder<GunHanddle>& t) {
  t.field("FPScamera", &GunHanddle::FPScamera);
  t.field("Guns", &GunHanddle::Guns);
  t.field("GunIndex", &GunHanddle::GunIndex);
  t.field("temp", &GunHanddle::temp);
  t.op("SwitchGun", static_cast<void (GunHanddle::*)()>(&GunHanddle::SwitchGun));
  t.op("Shoot", &GunHanddle::Shoot);
  t.op("Zoom", &GunHanddle::Zoom);
  t.op("Reload", &GunHanddle::Reload);
  t.op("ZoomAdjust", &GunHanddle::ZoomAdjust);
  t.op("hide_gun", &GunHanddle::hide_gun);
}

int GunHanddle::rifle_index() const {
  if (GameManager::game_mode == 0) return eng::prefs().get_int(keys::test_weapon_no);
  return eng::Instance<game_data>()->get_ist_weapon_no();
}

void GunHanddle::start() {
  // The level's head shots and alarm start from nothing here, once: guns that wake later (the
  // launcher, at the first switch) must not wipe what was counted before.
  Gun::reset_level_state();
  // The order in which guns are found becomes the index that SwitchGun takes.
  if (Guns.empty())
    for (Gun* g : object().root().get_components_in_children<Gun>(true)) Guns.emplace_back(g);
  float fov = FPScamera ? FPScamera->field_of_view : 40.f;
  for (auto& g : Guns) {
    if (!g) continue;
    g->NormalCamera = FPScamera;
    g->fovTemp = fov;
  }
  if (GameManager::game_mode == 1) {
    game_data* data = eng::Instance<game_data>();
    temp = data->get_ist_weapon_no();
    // A number below 1 would select slot 0, the launcher, so weapon 1 is stored and used instead.
    if (temp < 1) {
      data->set_ist_weapon_no(1);
      data->ist_clip_size = data->ist_damage = data->zoom = 1;
      temp = 1;
    }
  } else {
    temp = eng::prefs().get_int(keys::test_weapon_no);
  }
  SwitchGun(temp);
}

void GunHanddle::SwitchGun(int index) {
  // Without an enabled camera nothing changes, and the previous gun stays current.
  if (!FPScamera || !FPScamera->enabled()) return;
  for (auto& g : Guns)
    if (g) g->SetActive(false);
  // An index out of range or an empty slot leaves all guns off, while GunIndex and CurrentGun keep
  // their old values.
  if (index >= 0 && index < static_cast<int>(Guns.size()) && Guns[static_cast<size_t>(index)]) {
    GunIndex = index;
    CurrentGun = Guns[static_cast<size_t>(index)];
    CurrentGun->SetActive(true);
  }
}

void GunHanddle::SwitchGun() {
  // With temp at 3, the first press goes from 3 to 0, and the next reads the rifle's number again
  // and returns to it.
  if (GunIndex == temp) {
    SwitchGun(0);
    return;
  }
  temp = rifle_index();
  SwitchGun(temp);
}

void GunHanddle::Shoot() {
  if (CurrentGun) CurrentGun->Shoot();
}
void GunHanddle::Zoom() {
  if (CurrentGun) CurrentGun->Zoom();
}
void GunHanddle::Reload() {
  if (CurrentGun) CurrentGun->Reload();
}
void GunHanddle::ZoomAdjust(int delta) {
  if (CurrentGun) CurrentGun->ZoomDelta(delta);
}
void GunHanddle::hide_gun() {
  if (CurrentGun) CurrentGun->object().set_active(false);
}

}  // namespace game
