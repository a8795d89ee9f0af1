/*
 * Flies enemy projectiles in a straight line to a fixed point and turns contact with the player
 * into "make_damage" messages. The shooter writes the target after creating the projectile; the
 * per-frame step then moves it there and destroys it on arrival. A rocket ends early by sending
 * messages to its own object, which projectile_damage answers by placing the blast, pushing nearby
 * bodies and destroying the rocket. The movers check destroying() first, so a projectile already
 * on its way out neither moves nor hurts again.
 */
#include "game/enemies/enemy_bullet_mover.h"

#include <algorithm>

#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "game/player/player_damage_controller.h"
#include "game/session/GameManager.h"
#include "game/enemies/soldier_steps.h"
#include "game/player/main_camera.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(enemy_bullet_mover)
ENGINE_REGISTER(enemy_rocket_mover)
ENGINE_REGISTER(projectile_damage)

bool landing_hit_roll() { return eng::Random::range(1, 5) == 3; }

namespace {
// An exact comparison with zero, so a real target at the world origin also counts as none.
bool is_none(const eng::Vec3& v) { return v == eng::Vec3(0.f); }

// A distance near zero has no direction to normalize, so the object then keeps its rotation.
void face(eng::Object& o, const eng::Vec3& target) {
  eng::Vec3 d = target - o.position();
  if (eng::length(d) > 1e-6f) o.set_rotation(eng::look_rotation(eng::normalized(d)));
}
}  // namespace

// ---- enemy_bullet_mover ----

void enemy_bullet_mover::describe(eng::TypeBuilder<enemy_bullet_mover>& t) {
  t.field("target", &enemy_bullet_mover::target);
  t.field("damage", &enemy_bullet_mover::damage);
  t.field("is_rocket", &enemy_bullet_mover::is_rocket);
  t.field("on_boat", &enemy_bullet_mover::on_boat);
  t.op("define_damage", &enemy_bullet_mover::define_damage);
}

void enemy_bullet_mover::define_damage() {
  const int lo = on_boat ? 2 : 3;
  const int hi = on_boat ? 5 : 6;
  // The division drops the fraction before the clamp: level 9 gives 4, level 2 gives 1 and is
  // raised to 3 (2 from a boat), level 20 gives 10 and is cut to 6 (5 from a boat).
  damage = static_cast<float>(std::clamp(GameManager::level_no / 2, lo, hi));
}

void enemy_bullet_mover::start() {
  started_at_ = eng::Time::time_precise();
  player = world().find_with_tag(tags::player);
  if (!is_rocket) define_damage();
  face(object(), target);
  // From a boat the shooter's point is replaced by a random aim point of the player. Null entries
  // are dropped first, and with no entries left the shooter's point stands.
  if (on_boat && player) {
    if (auto* health = player->get_component<player_damage_controller>()) {
      std::vector<eng::Object*> aims;
      for (const auto& a : health->pos_to_shoot_heli)
        if (a) aims.push_back(a.get());
      if (!aims.empty()) target = aims[static_cast<size_t>(eng::Random::range(0, static_cast<int>(aims.size())))]->position();
    }
  }
}

void enemy_bullet_mover::update() {
  if (object().destroying()) return;
  if (!is_none(target)) {
    // The exact comparison relies on step_toward ending on the target itself rather than near it.
    // At 60 frames a second a step is 150 / 60 = 2.5 units, and arrival is noticed one frame after
    // the last step.
    if (object().position() == target) {
      if (is_rocket) {
        object().send_message("show_explosion");
        if (landing_hit_roll() && player) player->send_message("make_damage", eng::arg(kRocketDamage));
      }
      world().destroy(object());
      return;
    }
    step_toward(object(), target, kSpeed * eng::Time::delta_time());
    face(object(), target);
  }
  // Ends projectiles without a target and those still flying after 5 seconds, which at 150 units a
  // second is about 750 units of flight.
  if (eng::Time::time_precise() - started_at_ >= kLifetime) world().destroy(object());
}

void enemy_bullet_mover::on_trigger_enter(eng::Object& other) {
  if (!other.compare_tag(tags::player) || object().destroying()) return;
  // Replaces the level-based value from define_damage at the moment of contact.
  if (on_boat) damage = kBoatBulletDamage;
  if (is_rocket) {
    other.send_message("make_damage", eng::arg(kRocketDamage));
    shake_main_camera(world());
    object().send_message("show_explosion");
    // Active destroys the rocket, so the blast effect has to be asked for before it.
    object().send_message("Active");
    return;
  }
  // A bullet flies on through the player to its point.
  other.send_message("make_damage", eng::arg(damage));
}

// ---- enemy_rocket_mover ----

void enemy_rocket_mover::describe(eng::TypeBuilder<enemy_rocket_mover>& t) {
  t.field("target", &enemy_rocket_mover::target);
  t.field("damage", &enemy_rocket_mover::damage);
  t.field("is_rocket", &enemy_rocket_mover::is_rocket);
  t.field("hit_particles", &enemy_rocket_mover::hit_particles);
  t.op("define_damage", &enemy_rocket_mover::define_damage);
}

void enemy_rocket_mover::start() {
  // Only plain bullets get the fixed value; a rocket keeps the damage set in its template.
  if (!is_rocket) damage = kBulletDamage;
  face(object(), target);
}

void enemy_rocket_mover::update() {
  if (is_none(target) || object().destroying()) return;
  if (object().position() == target) {
    if (is_rocket) {
      shake_main_camera(world());
      eng::Object* p = world().find_with_tag(tags::player);
      // The roll is made only on landing and is separate from contact damage in flight.
      if (landing_hit_roll() && p && p->find_component(types::player_damage_controller))
        p->send_message("make_damage", eng::arg(kLandingDamage));
    }
    world().destroy(object());
    return;
  }
  step_toward(object(), target, kSpeed * eng::Time::delta_time());
}

void enemy_rocket_mover::on_trigger_enter(eng::Object& other) {
  if (object().destroying()) return;
  if (other.compare_tag(tags::player)) {
    // Contact does not end the flight, so the projectile still goes on to its target point.
    other.send_message("make_damage", eng::arg(damage));
  } else if (is_rocket && other.compare_tag(tags::base)) {
    object().send_message("show_explosion");
    object().send_message("Active");
  }
}

// ---- projectile_damage ----

void projectile_damage::describe(eng::TypeBuilder<projectile_damage>& t) {
  t.field("effect", &projectile_damage::effect);
  t.field("explosive", &projectile_damage::explosive);
  t.field("radius", &projectile_damage::radius);
  t.field("force", &projectile_damage::force);
  t.field("damage", &projectile_damage::damage);
  t.op("show_explosion", &projectile_damage::show_explosion);
  t.op("Active", &projectile_damage::Active);
}

void projectile_damage::show_explosion() {
  if (!effect) return;
  // The effect is an object of its own with its own timer, so it outlives the rocket.
  eng::Object& blast = world().instantiate(*effect, object().position(), object().rotation());
  world().destroy(blast, kEffectSeconds);
}

// Bodies are pushed before the object is destroyed. With explosive off or a radius of 0 only the
// destruction remains.
void projectile_damage::Active() {
  if (explosive && radius > 0) {
    const eng::Vec3 centre = object().position();
    for (eng::Object* o : eng::PhysicsSystem::of(world()).overlap_sphere(centre, radius))
      if (auto* body = o->get_component_in_parent<eng::RigidBody>())
        body->add_explosion_force(force, centre, radius, 1.f, eng::ForceMode::Impulse);
  }
  world().destroy(object());
}

}  // namespace game
