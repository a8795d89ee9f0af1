#include "game/vehicles/heli_controller.h"

#include "game/enemies/class_of_trans.h"
#include "game/names.h"
#include "game/session/GameManager.h"
#include "game/vehicles/vehicle_effects.h"

namespace game {

ENGINE_REGISTER(heli_controller)

void heli_controller::describe(eng::TypeBuilder<heli_controller>& t) {
  t.field("Destroyed_Heli_Prefab", &heli_controller::Destroyed_Heli_Prefab);
  t.field("air_strike_explosion", &heli_controller::air_strike_explosion);
  t.field("smoke_effect", &heli_controller::smoke_effect);
  t.field("weapon", &heli_controller::weapon);
  t.field("speed", &heli_controller::speed);
  t.op("my_spawn_id", &heli_controller::my_spawn_id);
  t.op("damage_is", &heli_controller::damage_is);
  t.op("explode", &heli_controller::explode);
}

void heli_controller::start() {
  player = world().find_with_tag(tags::player);
  class_of_trans* points = vehicle_fx::point_list(world(), tags::heli_dest_pos);
  const int n = points ? points->count() : 0;
  int index = my_pos_id;
  if (index == -1 || index >= n) index = eng::Random::range(0, n);
  temp_target = n > 0 ? points->at(index) : nullptr;
  if (temp_target) {
    flying = true;
  } else {
    // No hovering point: it hovers where it was created and fights from there.
    eng::log::print("heli_controller ::: no hovering point, staying at " + object().name());
    need_rotation = true;
  }
  total_health = GameManager::game_mode == 0 ? kTrialHealth : kHealth;
  health = static_cast<float>(total_health);
}

void heli_controller::update() {
  if (is_destroyed) return;
  if (flying) fly();
  else if (need_rotation) face_player();
}

void heli_controller::fly() {
  if (!temp_target) {
    flying = false;
    return;
  }
  const eng::Vec3 goal = temp_target->position();
  vehicle_fx::turn_towards(object(), goal, kTurnPerFrame);
  object().translate(eng::Vec3(0, 0, static_cast<float>(speed) * eng::Time::delta_time()));
  need_rotation = true;
  counter += 1;
  if (counter >= kFramesBeforeArrivalCheck && eng::distance(object().position(), goal) < kArrivalDistance) flying = false;
}

void heli_controller::face_player() {
  if (!player) player = world().find_with_tag(tags::player);
  if (player) {
    vehicle_fx::turn_towards(object(), player->position(), kFacePerFrame);
    // Any two unit vectors pass the facing test, so it settles on the player at once.
    if (eng::length(player->position() - object().position()) > 1e-5f) object().look_at(player->position());
  }
  need_rotation = false;
  if (weapon) {
    start_moving = true;
    weapon->send_message("start_firing");
  }
}

void heli_controller::damage_is(int damage_amount) {
  if (is_destroyed) return;
  total_health -= damage_amount;
  if (static_cast<float>(total_health) <= 0.5f * health && !once) {
    once = true;
    if (smoke_effect) smoke_effect->set_active(true);
  }
  if (total_health >= 0) return;
  is_destroyed = true;
  GameManager::heli_destroyed += 1;
  vehicle_fx::spawn(world(), air_strike_explosion, object().position(), eng::kIdentity, kExplosionSeconds);
  vehicle_fx::play_cue(world(), cues::barrel_shot);
  vehicle_fx::spawn(world(), Destroyed_Heli_Prefab, object().position(), object().rotation(), kWreckSeconds);
  vehicle_fx::shake_main_camera(world());
  world().destroy(object());
}

void heli_controller::explode() {
  if (is_destroyed) return;
  is_destroyed = true;
  GameManager::heli_destroyed += 1;
  world().destroy(object());
}

}  // namespace game
