/*
 * Keeps the health of animator-driven soldiers, turns them into ragdolls on death and passes
 * alarms and golden shots to their movement and attack behaviours. Damage runs through damage_is,
 * which either plays a hit reaction or hands over once to death_sequence, with is_dead blocking
 * later hits. A separate, simpler component destroys its object when its health runs out.
 */
#include "game/enemies/enemy_damage.h"

#include <string>

#include "engine/physics/ragdoll.h"
#include "engine/physics/rigid_body.h"
#include "game/enemies/enemy_attacking.h"
#include "game/enemies/enemy_movement2.h"
#include "game/session/GameManager.h"
#include "game/ui/InGameGUI.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(enemy_damage)
ENGINE_REGISTER(enemy_damage_manager)

void enemy_damage::describe(eng::TypeBuilder<enemy_damage>& t) {
  t.field("health_value", &enemy_damage::health_value);
  t.field("blood_prefab", &enemy_damage::blood_prefab);
  t.field("explosion_prefeb", &enemy_damage::explosion_prefeb);
  t.field("animator", &enemy_damage::animator);
  t.op("damage_is", &enemy_damage::damage_is);
  t.op("die_with_barrel_explosion", &enemy_damage::die_with_barrel_explosion);
  t.op("die_with_building", &enemy_damage::die_with_building);
  t.op("die_with_air_strike", &enemy_damage::die_with_air_strike);
  t.op("start_shooting", &enemy_damage::start_shooting);
  t.op("golden_shot_stop_navmesh_agent", &enemy_damage::golden_shot_stop_navmesh_agent);
}

namespace {
// A disabled behaviour counts as absent, so a soldier carrying both walking and attacking gets
// calls only for what is switched on.
template <class B>
B* active_behaviour(const eng::Object& o) {
  B* b = o.get_component<B>();
  return b && b->is_active_and_enabled() ? b : nullptr;
}
}  // namespace

eng::Animator* enemy_damage::soldier_animator() {
  // The alarm can arrive right after the soldier is created, before its first frame.
  if (!animator) animator = eng::Animator::find_in(object());
  return animator.get();
}

// Kinematic bodies follow the animation while the soldier lives; death releases them so the
// ragdoll can fall.
void enemy_damage::set_bodies_kinematic(bool kinematic) {
  for (eng::RigidBody* b : object().get_components_in_children<eng::RigidBody>(true)) b->set_kinematic(kinematic);
}

void enemy_damage::start() {
  animator = eng::Animator::find_in(object());
  // Replaces the health set in the scene. In mode 0 it is 0, so the first call to damage_is kills,
  // even with 0.5, which is cut to 0.
  health_value = GameManager::game_mode != 0 ? kHealthPerLevel * GameManager::level_no : 0;
  set_bodies_kinematic(true);
}

void enemy_damage::place_effect(const std::shared_ptr<const eng::Template>& effect, float seconds) {
  if (!effect) return;
  eng::Object& e = world().instantiate(*effect, object().position(), eng::kIdentity);
  world().destroy(e, seconds);
}

void enemy_damage::damage_is(float damage_done) {
  if (is_dead) return;
  world().send_to_tagged(tags::interactive_sound, cues::enemy_hit);
  health_value -= static_cast<int>(damage_done);
  place_effect(blood_prefab, kBloodSeconds);
  if (health_value <= 0) {
    is_dead = true;
    death_sequence();
    return;
  }
  // Only survivors react to the hit, and only through a behaviour that is enabled.
  if (auto* walk = active_behaviour<enemy_movement2>(object())) walk->hit_play_2();
  if (auto* attack = active_behaviour<enemy_attacking_1>(object())) attack->play_hit_2();
}

void enemy_damage::death_sequence() {
  // Both behaviours are switched off first so they stop steering the soldier during the steps
  // below.
  if (auto* walk = active_behaviour<enemy_movement2>(object())) walk->set_enabled(false);
  if (auto* attack = active_behaviour<enemy_attacking_1>(object())) attack->set_enabled(false);
  eng::Animator* a = soldier_animator();
  if (a) a->set_bool("died", true);
  object().set_tag(tags::dead_soldier);
  GameManager::soldier_killed += 1;
  if (eng::Object* hud = world().find_with_tag(tags::ingamegui))
    if (auto* gui = hud->get_component<InGameGUI>()) gui->update_soldier_killed();
  world().send_to_tagged(tags::interactive_sound, cues::enemy_die);
  world().send_to_tagged(tags::interactive_sound, cues::you_spotted);
  // An animator left running would keep posing the bones, so it is off before the ragdoll goes
  // limp and the bodies are released.
  if (a) a->set_enabled(false);
  if (auto* ragdoll = object().get_component<eng::Ragdoll>()) ragdoll->go_limp();
  set_bodies_kinematic(false);
  world().destroy(object(), kBodyRemovalSeconds);
}

void enemy_damage::die_with_air_strike() {
  // Takes the normal damage path, so sound, blood and the kill count match any other death. On a
  // dead soldier this does nothing, but the explosion is still shown.
  damage_is(kLethalDamage);
  place_effect(explosion_prefeb, kExplosionSeconds);
}

void enemy_damage::start_shooting() {
  // This behaviour is known only by its registered type name, so it is called by name and not
  // checked for being enabled.
  if (eng::Component* nav = object().find_component(types::enemy_movement1)) {
    nav->call("start_firing");
    if (eng::Animator* a = soldier_animator()) a->set_bool("scared_run", true);
  }
  if (auto* walk = active_behaviour<enemy_movement2>(object())) walk->start_action();
  if (auto* tower = active_behaviour<enemy_movement_tower>(object())) tower->start_action();
}

// The behaviours stay enabled; only their movement flags change, so the soldier stops where it is
// without being treated as dead.
void enemy_damage::golden_shot_stop_navmesh_agent() {
  if (auto* walk = active_behaviour<enemy_movement2>(object())) {
    walk->golden_bullet_start = true;
    walk->is_normal_moving = false;
  }
  if (auto* attack = active_behaviour<enemy_attacking_1>(object())) attack->is_running = false;
}

// ---- enemy_damage_manager ----

void enemy_damage_manager::describe(eng::TypeBuilder<enemy_damage_manager>& t) {
  t.field("total_health", &enemy_damage_manager::total_health);
  t.op("damage_is", &enemy_damage_manager::damage_is);
}

void enemy_damage_manager::damage_is(float damage_amount) {
  // The fraction counts here, unlike in enemy_damage. Reaching exactly zero removes the object at
  // once, without ragdoll or kill count.
  total_health -= damage_amount;
  if (total_health <= 0) world().destroy(object());
}

}  // namespace game
