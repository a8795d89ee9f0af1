/*
 * Drives a vehicle to a numbered point, lets it fire from there, and handles its damage and
 * destruction. set_spawn_id chooses the point, start prepares health and gun, and update moves it
 * while canProceed is set. Arrival clears canProceed and frees the gun; AssignPosition later swaps
 * the goal and sets off again after a delay. is_destroyed stops movement and further damage, so
 * each vehicle is counted once.
 */
#include "game/vehicles/Humvee_Mover.h"

#include <string>

#include "game/enemies/class_of_trans.h"
#include "game/enemies/enemy_weapon_controller.h"
#include "game/names.h"
#include "game/player/rotate.h"
#include "game/session/GameManager.h"
#include "game/vehicles/vehicle_effects.h"

namespace game {

ENGINE_REGISTER(Humvee_Mover)
ENGINE_REGISTER(What_To_do_With_Humvee)

void Humvee_Mover::describe(eng::TypeBuilder<Humvee_Mover>& t) {
  t.field("tires", &Humvee_Mover::tires);
  t.field("weapon", &Humvee_Mover::weapon);
  t.field("smoke_effect", &Humvee_Mover::smoke_effect);
  t.field("air_strike_explosion", &Humvee_Mover::air_strike_explosion);
  t.field("Destroyed_Humvee", &Humvee_Mover::Destroyed_Humvee);
  t.field("speed", &Humvee_Mover::speed);
  t.field("distance_check", &Humvee_Mover::distance_check);
  t.op("set_spawn_id", &Humvee_Mover::set_spawn_id);
  t.op("damage_is", &Humvee_Mover::damage_is);
  t.op("explode", &Humvee_Mover::explode);
  t.op("AssignPosition", &Humvee_Mover::AssignPosition);
}

// Both set_spawn_id and start call this, and a list already found is kept, so either may run
// first.
void Humvee_Mover::find_point_lists() {
  if (!start_pos) start_pos = vehicle_fx::point_list(world(), tags::humvee_spawn_pos);
  if (!end_pos) end_pos = vehicle_fx::point_list(world(), tags::humvee_end_pos);
}

// Without a list, or when the list has no point for this id, canProceed is false and the vehicle
// stays where it is.
void Humvee_Mover::head_for(const eng::Ref<class_of_trans>& list, int id) {
  nextposition = list ? list->at(id) : nullptr;
  canProceed = static_cast<bool>(nextposition);
  if (!canProceed)
    eng::log::print("Humvee_Mover ::: no point " + std::to_string(id) + " to drive to, staying at " +
                    object().name());
}

void Humvee_Mover::set_spawn_id(int id) {
  is_forward = true;
  my_pos_id = id;
  find_point_lists();
  head_for(end_pos, id);
}

void Humvee_Mover::start() {
  speed = kDrivingSpeed;
  is_destroyed = false;
  find_point_lists();
  if (weapon) weapon_script = weapon->get_component_in_children<enemy_weapon_controller>(true);
  // The names are easy to swap: total_health is what remains and goes down with damage, while
  // `health` keeps the starting value for the half-way smoke test.
  total_health = health = GameManager::game_mode == 0 ? kTrialHealth : kHealth;
  if (!nextposition) canProceed = false;  // never told where to go: it stands and fights
  // A vehicle with a goal starts with its gun held; one without a goal may fire from the start.
  set_gun(!canProceed);
}

// Keeps the vehicle's own flag and the weapon's in step; without a weapon only the flag changes.
void Humvee_Mover::set_gun(bool firing) {
  can_shoot = firing;
  if (weapon_script) weapon_script->can_fire = firing;
}

void Humvee_Mover::update() {
  if (!canProceed || is_destroyed) return;
  set_gun(false);
  if (!nextposition) {
    canProceed = false;
    return;
  }
  const eng::Vec3 goal = nextposition->position();
  // The step is scaled by frame time and move_towards stops at the goal, so a long frame cannot
  // overshoot it.
  object().set_position(eng::move_towards(object().position(), goal, static_cast<float>(speed) * eng::Time::delta_time()));
  vehicle_fx::turn_towards(object(), goal, kTurnPerFrame);
  // Arrival is a distance test, so the vehicle stops short of the exact point. Clearing canProceed
  // makes this block run once per drive.
  if (eng::distance(object().position(), goal) < distance_check) {
    for (auto& tire : tires)
      if (tire) tire->set_enabled(false);
    set_gun(true);
    canProceed = false;
  }
}

void Humvee_Mover::damage_is(int damage_amount) {
  if (is_destroyed) return;
  total_health -= damage_amount;
  // `once` keeps the smoke from being switched on again by later hits. Starting from 100, smoke
  // begins at 50 left or fewer.
  if (total_health <= health / 2 && !once) {
    once = true;
    if (smoke_effect) smoke_effect->set_active(true);
  }
  // Exactly 0 left still survives; the vehicle is lost only when the value falls below zero.
  if (total_health >= 0) return;
  vehicle_fx::play_cue(world(), cues::barrel_shot);
  is_destroyed = true;
  GameManager::humvee_destroyed += 1;
  if (air_strike_explosion) {
    vehicle_fx::spawn(world(), Destroyed_Humvee, object().position(), eng::kIdentity, kWreckSeconds);
    vehicle_fx::spawn(world(), air_strike_explosion, object().position(), eng::kIdentity, kExplosionSeconds);
  }
  vehicle_fx::shake_main_camera(world());
  world().destroy(object());
}

// An explosive projectile that runs into the humvee takes it out at once. It counts like a
// helicopter taken out the same way: the player's score should not depend on which kind it was.
void Humvee_Mover::explode() {
  // Shares its flag with damage_is, so a projectile that both damages and explodes adds only one
  // to the count.
  if (is_destroyed) return;
  is_destroyed = true;
  GameManager::humvee_destroyed += 1;
  world().destroy(object());
}

// set_spawn_id leaves is_forward true, so the first call heads back to the start point and the
// next one to the end point, both under the same id.
void Humvee_Mover::AssignPosition() {
  if (is_forward) {
    nextposition = start_pos ? start_pos->at(my_pos_id) : nullptr;
    is_forward = false;
  } else {
    nextposition = end_pos ? end_pos->at(my_pos_id) : nullptr;
    is_forward = true;
  }
  start_routine(MoveWithDelay());
}

// canProceed is raised only after the wait, so update leaves the vehicle standing until then even
// though the new goal is already set.
eng::Routine Humvee_Mover::MoveWithDelay() {
  co_await eng::WaitSeconds{kReturnDelay};
  set_gun(false);
  canProceed = static_cast<bool>(nextposition);
}

}  // namespace game
