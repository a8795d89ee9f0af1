#include "game/vehicles/boat.h"

#include "engine/render/render.h"
#include "game/enemies/enemy_bullet_mover.h"
#include "game/names.h"
#include "game/session/GameManager.h"
#include "game/session/golden_effect_controller.h"
#include "game/vehicles/route_container.h"

namespace game {

ENGINE_REGISTER(BoatMovement)
ENGINE_REGISTER(BoatHealth)
ENGINE_REGISTER(enemy_boat_attacking)
ENGINE_REGISTER(BoatPositions)

// ---- sailing ----

void BoatMovement::describe(eng::TypeBuilder<BoatMovement>& t) {
  t.field("move", &BoatMovement::move);
  t.field("destination", &BoatMovement::destination);
  t.field("speed", &BoatMovement::speed);
  t.field("damping", &BoatMovement::damping);
  t.op("SetDestination", &BoatMovement::SetDestination);
}

void BoatMovement::SetDestination(eng::Object* dest) {
  move = true;
  destination = dest;
}

void BoatMovement::update() {
  if (!move) return;
  if (!destination) {
    eng::log::print("BoatMovement on '" + object().path() + "': its destination is gone; it stops");
    move = false;
    return;
  }
  float dt = eng::Time::delta_time();
  eng::Object& me = object();
  eng::Vec3 dest = destination->position();
  me.set_position(eng::move_towards(me.position(), dest, speed * dt));
  route::turn_toward(me, dest, dt * damping);
  float d = eng::distance(me.position(), dest);
  if (d <= kNearDistance && d > 0) damage_to_receive = 10 / d;
  if (d <= kArrivalDistance) arrive();
}

void BoatMovement::arrive() {
  move = false;
  arrived_ = true;
  std::vector<eng::Object*> aboard;
  for (eng::Object* c : object().children())
    if (c->compare_tag(tags::enemy_soldier)) aboard.push_back(c);
  for (eng::Object* soldier : aboard) {
    soldier->set_parent(nullptr);
    if (eng::Component* attack = soldier->find_component(types::enemy_attacking_1)) attack->set_enabled(true);
  }
  if (auto* turret = object().get_component<enemy_boat_attacking>()) turret->set_enabled(true);
}

// ---- damage ----

void BoatHealth::describe(eng::TypeBuilder<BoatHealth>& t) {
  t.field("explosion", &BoatHealth::explosion);
  t.field("destory_boat", &BoatHealth::destory_boat);
  t.field("smoke_effect", &BoatHealth::smoke_effect);
  t.field("health", &BoatHealth::health);
  t.op("damage_is", &BoatHealth::damage_is);
  t.op("Do_Destroy", &BoatHealth::Do_Destroy);
}

void BoatHealth::start() {
  total_health = GameManager::game_mode == 0 ? kTrialHealth : kHealth;
  health = total_health;
}

void BoatHealth::damage_is(float damage) {
  if (destroyed_) return;
  health -= damage;
  if (health <= 0.5f * total_health && !once) {
    once = true;
    if (smoke_effect) smoke_effect->set_active(true);
  }
  if (health <= 0) Do_Destroy();
}

void BoatHealth::Do_Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  GameManager::tank_destroyed += 1;
  eng::Vec3 at = object().position();
  if (explosion) world().destroy(world().instantiate(*explosion, at, eng::kIdentity), kEffectSeconds);
  if (eng::Object* cam = world().find_with_tag(tags::main_camera))
    if (auto* shake = cam->get_component<eng::render::CameraShake>()) {
      if (shake->enabled()) shake->set_enabled(false);
      shake->set_enabled(true);
    }
  if (destory_boat) world().instantiate(*destory_boat, at, eng::kIdentity);
  if (eng::Object* cues = world().find_with_tag(tags::interactive_sound)) cues->send_message(cues::barrel_shot);
  world().destroy(object());
}

// ---- turret ----

void enemy_boat_attacking::describe(eng::TypeBuilder<enemy_boat_attacking>& t) {
  t.field("bullet_prefab", &enemy_boat_attacking::bullet_prefab);
  t.field("bullet_fire_pos", &enemy_boat_attacking::bullet_fire_pos);
  t.field("Tank_Turret", &enemy_boat_attacking::Tank_Turret);
  t.field("firerate", &enemy_boat_attacking::firerate);
  t.op("start_attack", &enemy_boat_attacking::start_attack);
}

void enemy_boat_attacking::refresh_targets() {
  player_transform = world().find_with_tag(tags::player);
  cam_transform = world().find_with_tag(tags::main_camera);
}

void enemy_boat_attacking::start() {
  refresh_targets();
  sound_manager = world().find_with_tag(tags::interactive_sound);
}

void enemy_boat_attacking::start_attack() { max_shooting_allowed = eng::Random::range(5, 15); }

void enemy_boat_attacking::update() {
  if (Tank_Turret && player_transform)
    route::turn_toward(*Tank_Turret, player_transform->position(), eng::Time::delta_time() * kTurretTurnRate);
  if (!can_shoot) return;
  can_shoot = false;
  start_routine(shooting());
}

eng::Routine enemy_boat_attacking::shooting() {
  co_await eng::WaitSeconds{eng::Random::range(1.f, firerate)};
  refresh_targets();
  boat_Attack();
  can_shoot = true;
}

eng::Object* enemy_boat_attacking::boat_Attack() {
  max_shooting_allowed = eng::Random::range(5, 15);
  if (golden_effect_controller::is_golden_bullet || !bullet_prefab) return nullptr;
  eng::Vec3 from = bullet_fire_pos ? bullet_fire_pos->position() : object().position();
  eng::Object& shot = world().instantiate(*bullet_prefab, from, eng::kIdentity);
  if (sound_manager) sound_manager->send_message(cues::rocket, eng::MessageOptions::DontRequireReceiver);
  eng::Vec3 aim = cam_transform ? cam_transform->position() : (player_transform ? player_transform->position() : from);
  aim += eng::Vec3(static_cast<float>(eng::Random::range(-2, 2)), eng::Random::range(-1.5f, 0.5f), 0.f);
  bullet_count += 1;
  if (bullet_count % kAimedShotEvery == 0 && player_transform) aim = player_transform->position();
  if (auto* rocket = shot.get_component<enemy_rocket_mover>()) rocket->target = aim;
  if (auto* bullet = shot.get_component<enemy_bullet_mover>()) bullet->target = aim;
  return &shot;
}

void BoatPositions::describe(eng::TypeBuilder<BoatPositions>& t) {
  t.field("boat_spwan_positions", &BoatPositions::boat_spwan_positions);
  t.field("boat_dest_positions", &BoatPositions::boat_dest_positions);
}

}  // namespace game
