/*
 * Walks its object to a navigation end point and then triggers its gun. start picks the
 * destination and sets is_moving, update polls the remaining distance until it stops the agent and
 * messages the weapon, and both damage and explode lead to destroyed, which counts the loss,
 * leaves a wreck and removes the object. The spawn id is read once, in start, so it has to be set
 * before then.
 */
#include "game/vehicles/humvee_controller.h"

#include "engine/nav/nav.h"
#include "game/enemies/class_of_trans.h"
#include "game/names.h"
#include "game/session/GameManager.h"
#include "game/vehicles/vehicle_effects.h"

namespace game {

ENGINE_REGISTER(humvee_controller)

void humvee_controller::describe(eng::TypeBuilder<humvee_controller>& t) {
  t.field("weapon", &humvee_controller::weapon);
  t.field("destroyed_car", &humvee_controller::destroyed_car);
  t.field("air_strike_explosion", &humvee_controller::air_strike_explosion);
  t.field("total_health", &humvee_controller::total_health);
  t.op("set_spawn_id", &humvee_controller::set_spawn_id);
  t.op("explode", &humvee_controller::explode);
  t.op("damage", &humvee_controller::damage);
}

void humvee_controller::start() {
  start_pos_script = vehicle_fx::point_list(world(), tags::humvee_spawn_pos);
  end_pos_script = vehicle_fx::point_list(world(), tags::humvee_end_pos);
  max_start_pos = start_pos_script ? start_pos_script->count() : 0;
  max_end_pos = end_pos_script ? end_pos_script->count() : 0;
  agent = object().get_component<eng::NavMeshAgent>();
  // Leaving here keeps is_moving false, so update does nothing and the gun is not told to fire.
  if (!agent || max_end_pos == 0) {
    eng::log::print("humvee_controller ::: no navigation agent or no end point, staying at " + object().name());
    return;
  }
  // An id past the end of the list falls back to a random one: with 3 end points, id 2 is used and
  // id 3 is not.
  const int end = my_pos_id != -1 && my_pos_id < max_end_pos ? my_pos_id : eng::Random::range(0, max_end_pos);
  target_point = end_pos_script->at(end);
  if (!target_point) return;
  agent->set_destination(target_point->position());
  agent->speed = eng::Random::range(7.f, 9.f);
  is_moving = true;
  stopping_distance = eng::Random::range(5, 15);
}

void humvee_controller::update() {
  if (!is_moving || is_destroyed) return;
  if (++counter < kCheckInterval) return;
  counter = 0;
  if (!target_point || eng::distance(object().position(), target_point->position()) > static_cast<float>(stopping_distance))
    return;
  if (agent) agent->stop();
  is_moving = false;
  if (weapon) weapon->send_message("start_firing");
}

void humvee_controller::destroyed(bool with_explosion) {
  // Set before the rest, since explode and damage test it to keep one humvee from being counted
  // twice.
  is_destroyed = true;
  GameManager::humvee_destroyed += 1;
  if (eng::Object* wreck = vehicle_fx::spawn(world(), destroyed_car, object().position(), eng::kIdentity, 20.f)) {
    wreck->set_local_euler_angles(object().local_euler_angles());
    if (with_explosion) vehicle_fx::shake_main_camera(world());
  }
  if (with_explosion) vehicle_fx::spawn(world(), air_strike_explosion, object().position(), eng::kIdentity, 5.f);
  world().destroy(object());
}

void humvee_controller::explode() {
  if (!is_destroyed) destroyed(false);
}

void humvee_controller::damage(int damage_amount) {
  if (is_destroyed) return;
  total_health -= damage_amount;
  // Exactly 0 still counts as alive: from 100, a hit of 100 leaves it standing and 1 more destroys
  // it.
  if (total_health < 0) destroyed(true);
}

}  // namespace game
