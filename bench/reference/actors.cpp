/*
 * Supplies the moving load of the reference scene: soldiers patrol and shoot, bullets fly at a
 * target, the player casts two rays a frame and a dealer damages the soldiers by message. populate
 * builds it all from the level's squares and hands one shared Tally to the player and the
 * soldiers, who pass it on to their bullets. That Tally must outlive the world's objects, because
 * bullets still write to it when destroyed.
 */
#include "bench/reference/actors.h"

#include "engine/physics/physics.h"

namespace reference {

using eng::Vec3;

namespace {
constexpr int kSoldierLayer = 8;
constexpr int kHeadLayer = 9;
constexpr float kArrival = 0.2f;
}  // namespace

// ---- soldiers ----

void patrol_soldier::describe(eng::TypeBuilder<patrol_soldier>& t) {
  t.field("corners", &patrol_soldier::corners);
  t.field("speed", &patrol_soldier::speed);
  t.field("health", &patrol_soldier::health);
  // damage_dealer sends this name as a string, so the two must stay the same.
  t.op("damage_is", &patrol_soldier::damage_is);
}
ENGINE_REGISTER(patrol_soldier)

void patrol_soldier::damage_is(float amount) {
  health -= amount;
  // Any overshoot is dropped: 5 health less 10 gives -5, then 100. The number of soldiers, and so
  // the load, stays constant.
  if (health <= 0) health = 100.f;  // nobody dies in this workload
}

void patrol_soldier::update() {
  eng::Object& self = object();
  Vec3 pos = self.position();
  // Adding the soldier's own height keeps the walk level, provided the corners lie at y = 0. The
  // list must not be empty.
  Vec3 goal = corners[next_corner] + Vec3(0.f, pos.y, 0.f);
  pos = eng::move_towards(pos, goal, speed * eng::Time::delta_time());
  // The counter stands left of && so that it advances every frame. Arrival is tested on every
  // fifth one, so a soldier may wait briefly at a corner.
  if (++frame_ % 5 == 0 && eng::distance(pos, goal) <= kArrival)
    next_corner = (next_corner + 1) % static_cast<int>(corners.size());
  // Faces the vertical axis through the origin, where the player stands; with no y part the
  // soldier only turns and never tilts.
  Vec3 to_player = Vec3(0.f, pos.y, 0.f) - pos;
  self.set_position_and_rotation(pos, eng::look_rotation(to_player));
  if (eng::Time::time() >= next_shot) {
    // Counts from the due time, not the current one, so lateness does not add up: a shot due at
    // 3.40 and fired at 3.41 is followed by one at 4.40.
    next_shot += 1.f;
    fire();
  }
}

void patrol_soldier::fire() {
  eng::Object& bullet = world().create("bullet");
  bullet.set_tag("Bullet");
  bullet.set_position(object().transform_point({0.f, 0.6f, 0.5f}));
  bullet.add_component<eng::SphereCollider>()->radius = 0.05f;
  bullet.add_component<enemy_bullet>()->tally = tally;
  ++tally->bullets_fired;
  // Balanced by enemy_bullet::on_destroy, whichever way the bullet ends.
  ++tally->bullets_alive;
}

// ---- bullets ----

void enemy_bullet::describe(eng::TypeBuilder<enemy_bullet>& t) {
  t.field("target", &enemy_bullet::target);
  t.field("speed", &enemy_bullet::speed);
  t.field("life", &enemy_bullet::life);
}
ENGINE_REGISTER(enemy_bullet)

void enemy_bullet::start() {
  born_ = eng::Time::time();
  object().look_at(target);
}

void enemy_bullet::update() {
  eng::Object& self = object();
  Vec3 pos = self.position();
  float step = speed * eng::Time::delta_time();
  // A bullet ends one step short of its target: with 0.3 left and a step of 0.5 it is destroyed
  // where it is, without a last move.
  if (eng::distance(pos, target) <= step || eng::Time::time() - born_ >= life) {
    world().destroy(self);
    return;
  }
  self.set_position(eng::move_towards(pos, target, step));
}

void enemy_bullet::on_trigger_enter(eng::Object& other) {
  // The player and its hit volume both carry this tag, so the flag keeps one bullet from being
  // counted twice.
  if (other.compare_tag("Player") && !counted_) {
    counted_ = true;
    ++tally->bullets_into_player_volume;
  }
}

void enemy_bullet::on_destroy() {
  if (tally) --tally->bullets_alive;
}

// ---- the player ----

void player_aim::describe(eng::TypeBuilder<player_aim>& t) {
  t.field("sweep_degrees_per_second", &player_aim::sweep_degrees_per_second);
}
ENGINE_REGISTER(player_aim)

void player_aim::update() {
  float t = eng::Time::time();
  // Computed from absolute time, so the aim at a given moment does not depend on the frame rate.
  float yaw = sweep_degrees_per_second * t;
  float pitch = -1.f + 2.f * std::sin(t * 0.5f);  // a slow nod around the horizon, degrees
  Vec3 dir = eng::euler(pitch, yaw, 0.f) * eng::kForward;
  auto& physics = eng::PhysicsSystem::of(world());
  if (auto hit = physics.raycast(kEye, dir * 1000.f, 1500.f)) ++tally->ray_hits;
  // The crosshair ray skips soldiers' bodies; their heads still count.
  if (auto hit = physics.raycast(kEye, dir * 1000.f, 1500.f, ~eng::layer_bit(kSoldierLayer)))
    if (hit->collider_object->compare_tag("head")) ++tally->head_hits;
}

// ---- messages ----

void damage_dealer::describe(eng::TypeBuilder<damage_dealer>& t) { t.field("amount", &damage_dealer::amount); }
ENGINE_REGISTER(damage_dealer)

void damage_dealer::update() {
  // Soldiers are held through handles; one that yields null is skipped.
  for (auto& s : soldiers)
    if (eng::Object* o = s.get()) o->send_message("damage_is", eng::arg(amount));
}

// ---- setting the scene ----

void populate(eng::World& w, const Level& level, Tally& tally) {
  eng::Object& player = w.create("Player");
  player.set_tag("Player");
  player.add_component<player_aim>()->tally = &tally;
  // The volume enemy bullets are aimed into.
  eng::Object& volume = w.create("hit_volume", &player);
  volume.set_tag("Player");
  volume.set_local_position(kEye);
  auto* trigger = volume.add_component<eng::SphereCollider>();
  trigger->radius = 1.f;
  trigger->is_trigger = true;

  eng::Object& dealer = w.create("damage_dealer");
  auto* damage = dealer.add_component<damage_dealer>();

  for (size_t i = 0; i < level.squares.size(); ++i) {
    const PatrolSquare& square = level.squares[i];
    int corner = eng::Random::range(0, 4);
    eng::Object& soldier = w.create("soldier");
    soldier.set_tag("enemy_soldier");
    soldier.set_layer(kSoldierLayer);
    // Half the capsule's 1.8 height, which puts its lower end on the corner point.
    soldier.set_position(square.corners[corner] + Vec3(0.f, 0.9f, 0.f));
    // Kinematic, because patrol_soldier::update sets the position itself and forces must not move
    // the body.
    soldier.add_component<eng::RigidBody>()->is_kinematic = true;
    auto* capsule = soldier.add_component<eng::CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    eng::Object& head = w.create("head", &soldier);
    head.set_tag("head");
    // A layer apart from the body lets the crosshair ray mask out the capsule and still hit the
    // head.
    head.set_layer(kHeadLayer);
    head.set_local_position({0.f, 0.75f, 0.f});
    head.add_component<eng::SphereCollider>()->radius = 0.2f;
    auto* patrol = soldier.add_component<patrol_soldier>();
    patrol->corners.assign(square.corners.begin(), square.corners.end());
    // Heads for the corner after the one it stands on; from corner 3 that is 0.
    patrol->next_corner = (corner + 1) % 4;
    patrol->next_shot = eng::Random::range(0.f, 1.f);  // first shots spread over one second
    patrol->tally = &tally;
    damage->soldiers.emplace_back(&soldier);
  }
}

}  // namespace reference
