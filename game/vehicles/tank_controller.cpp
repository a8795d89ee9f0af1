/*
 * Drives a tank to a destination, keeps its hull on the ground and shells the player's view.
 * SetDestination starts the drive, update moves the hull and turns the turret, and arrive ends the
 * drive and is what allows firing. The turret tracks its target on the way too, but the reload
 * time runs only after arrival. Damage and explode both end in destroy_tank, and destroyed_ then
 * blocks further orders, updates, shots and hits.
 */
#include "game/vehicles/tank_controller.h"

#include <cmath>
#include <optional>

#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "game/audio/interactive_sound_player.h"
#include "game/enemies/enemy_bullet_mover.h"
#include "game/names.h"
#include "game/player/rotate.h"
#include "game/session/GameManager.h"
#include "game/session/golden_effect_controller.h"
#include "game/vehicles/vehicle_effects.h"

namespace game {

ENGINE_REGISTER(tank_controller)

namespace {
constexpr float kDegrees = 57.2957795f;
// It drives on only while it roughly faces where it goes; sharper turns are made on the spot.
constexpr float kDriveWhileTurning = 35;
constexpr float kMinElevation = -8, kMaxElevation = 20;
// Every few shells one is laid exactly on the player's view (the main camera).
constexpr int kAimedShellEvery = 4;

// Height is left out, so a destination above or below the hull can still be reached.
float flat_distance(const eng::Vec3& a, const eng::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
// Degrees with 0 along +z and 90 along +x, matching the y angle kept in heading_.
float yaw_of(const eng::Vec3& d) { return std::atan2(d.x, d.z) * kDegrees; }
}  // namespace

void tank_controller::describe(eng::TypeBuilder<tank_controller>& t) {
  t.field("turret", &tank_controller::turret);
  t.field("gun", &tank_controller::gun);
  t.field("muzzle", &tank_controller::muzzle);
  t.field("muzzle_flash", &tank_controller::muzzle_flash);
  t.field("smoke_effect", &tank_controller::smoke_effect);
  t.field("wheels", &tank_controller::wheels);
  t.field("shell_prefab", &tank_controller::shell_prefab);
  t.field("explosion", &tank_controller::explosion);
  t.field("wreck", &tank_controller::wreck);
  t.field("speed", &tank_controller::speed);
  t.field("hull_turn_rate", &tank_controller::hull_turn_rate);
  t.field("turret_turn_rate", &tank_controller::turret_turn_rate);
  t.field("ride_height", &tank_controller::ride_height);
  t.field("stopping_distance", &tank_controller::stopping_distance);
  t.field("armour", &tank_controller::armour);
  t.field("aim_tolerance", &tank_controller::aim_tolerance);
  t.field("fire_interval_min", &tank_controller::fire_interval_min);
  t.field("fire_interval_max", &tank_controller::fire_interval_max);
  t.field("spread", &tank_controller::spread);
  t.op("SetDestination", &tank_controller::SetDestination);
  t.op("damage_is", &tank_controller::damage_is);
  t.op("explode", &tank_controller::explode);
}

void tank_controller::start() {
  // total_health keeps the starting value, against which damage_is measures the half that starts
  // the smoke.
  total_health = health = GameManager::game_mode == 0 ? kTrialHealth : kHealth;
  heading_ = eng::euler_angles(object().rotation()).y;
  if (smoke_effect) smoke_effect->set_active(false);
  if (muzzle_flash) muzzle_flash->set_active(false);
  reload_left_ = eng::Random::range(fire_interval_min, fire_interval_max);
  // Never sent anywhere, it fights from where it stands.
  if (!destination_ && !moving) arrive();
}

// May be called before start, which then leaves the drive running. A new destination also clears
// arrived_, so a tank that was firing holds its fire until it gets there; a null one makes it
// fight on the spot.
void tank_controller::SetDestination(eng::Object* destination) {
  if (destroyed_) return;
  destination_ = destination;
  if (!destination) {
    eng::log::print("tank_controller on '" + object().path() + "': no destination; it fights from here");
    arrive();
    return;
  }
  arrived_ = false;
  moving = true;
  for (auto& w : wheels)
    if (w) w->set_enabled(true);
}

eng::Object* tank_controller::target() const {
  if (eng::Object* cam = world().find_with_tag(tags::main_camera)) return cam;
  return world().find_with_tag(tags::player);
}

void tank_controller::update() {
  if (destroyed_) return;
  const float dt = eng::Time::delta_time();
  if (moving) drive(dt);
  aim_turret(dt);
  if (!arrived_) return;
  reload_left_ -= dt;
  // The timer may run below 0 while the turret is still turning, so the shot follows as soon as
  // the aim is within tolerance.
  if (reload_left_ > 0 || aim_error() > aim_tolerance) return;
  fire();
  reload_left_ = eng::Random::range(fire_interval_min, fire_interval_max);
}

void tank_controller::drive(float dt) {
  if (!destination_) {
    eng::log::print("tank_controller on '" + object().path() + "': its destination is gone; it stops");
    arrive();
    return;
  }
  eng::Object& me = object();
  const eng::Vec3 goal = destination_->position();
  if (flat_distance(me.position(), goal) <= stopping_distance) {
    arrive();
    return;
  }
  const float wanted = yaw_of(goal - me.position());
  // The heading is kept apart from the object's rotation, which keep_on_ground rebuilds with pitch
  // and roll. For a goal at 90 degrees, a tank facing 0 turns on the spot until its heading
  // reaches 55, and only then rolls forward.
  heading_ = eng::move_towards_angle(heading_, wanted, hull_turn_rate * dt);
  if (std::fabs(eng::delta_angle(heading_, wanted)) <= kDriveWhileTurning)
    me.set_position(eng::move_towards(me.position(), goal, speed * dt));
  // Needed after the move, which also shifts the height towards the goal's.
  keep_on_ground();
  if (flat_distance(me.position(), goal) <= stopping_distance) arrive();
}

// Casts down from kGroundProbe above p to the same distance below it and takes the first hit
// outside the tank's own root, in the order raycast_all gives them. Without the root test the tank
// would stand on its own colliders, so it must not share a root with the ground. No hit gives
// nullopt.
std::optional<float> tank_controller::ground_at(const eng::Vec3& p) const {
  const eng::Vec3 from = p + eng::Vec3(0.f, kGroundProbe, 0.f);
  for (const eng::RayHit& h :
       eng::PhysicsSystem::of(world()).raycast_all(from, eng::Vec3(0.f, -1.f, 0.f), 2 * kGroundProbe))
    if (h.collider_object && &h.collider_object->root() != &object().root()) return h.point.y;
  return std::nullopt;
}

void tank_controller::keep_on_ground() {
  eng::Object& me = object();
  eng::Vec3 p = me.position();
  // With no ground found, the present height is kept.
  if (auto y = ground_at(p)) {
    p.y = *y + ride_height;
    me.set_position(p);
  }
  // The hull lies along the ground under its tracks: pitched by the ground ahead and behind,
  // rolled by the ground left and right.
  const eng::Vec3 ahead(std::sin(heading_ / kDegrees), 0.f, std::cos(heading_ / kDegrees));
  const eng::Vec3 right(ahead.z, 0.f, -ahead.x);
  float pitch = 0, roll = 0;
  const auto front = ground_at(p + kHalfLength * ahead), back = ground_at(p - kHalfLength * ahead);
  const auto r = ground_at(p + kHalfWidth * right), l = ground_at(p - kHalfWidth * right);
  // Ground that rises ahead gives a negative pitch, which lifts the nose: front 1 higher than back
  // over a span of 4 is about -14 degrees. If either probe of a pair finds nothing, that tilt
  // stays 0.
  if (front && back) pitch = -std::atan2(*front - *back, 2 * kHalfLength) * kDegrees;
  if (r && l) roll = std::atan2(*r - *l, 2 * kHalfWidth) * kDegrees;
  me.set_rotation(eng::euler(pitch, heading_, roll));
}

// Shared by every way a drive ends: goal reached, goal gone, or none given. Repeating it does no
// harm.
void tank_controller::arrive() {
  moving = false;
  arrived_ = true;
  for (auto& w : wheels)
    if (w) w->set_enabled(false);
}

void tank_controller::aim_turret(float dt) {
  eng::Object* at = target();
  if (!turret || !at) return;
  // Taken into the hull's space because the turret's yaw is local; a world angle would add the
  // hull's heading a second time.
  const eng::Vec3 local = object().inverse_transform_direction(at->position() - turret->position());
  const float current = eng::euler_angles(turret->local_rotation()).y;
  const float yaw = eng::move_towards_angle(current, yaw_of(local), turret_turn_rate * dt);
  turret->set_local_rotation(eng::angle_axis(yaw, eng::kUp));
  if (!gun) return;
  // Measured after the turret has turned, in its new space. Elevation follows at once, with no
  // turn rate: a target 30 degrees up leaves the gun at 20. The minus sign below is there because
  // a positive turn about x points the gun down.
  const eng::Vec3 l = turret->inverse_transform_direction(at->position() - gun->position());
  float elevation = std::atan2(l.y, std::hypot(l.x, l.z)) * kDegrees;
  elevation = std::fmin(std::fmax(elevation, kMinElevation), kMaxElevation);
  gun->set_local_rotation(eng::angle_axis(-elevation, eng::Vec3(1.f, 0.f, 0.f)));
}

float tank_controller::aim_error() const {
  eng::Object* at = target();
  // No target counts as perfectly aimed, so the tank goes on firing straight ahead.
  if (!at) return 0;
  const eng::Object* barrel = gun ? gun.get() : (turret ? turret.get() : &object());
  const eng::Vec3 to = at->position() - barrel->position();
  const eng::Vec3 f = barrel->forward();
  // Only the turret's turn is judged: the barrel's elevation is held within its limits.
  return std::fabs(eng::delta_angle(yaw_of(f), yaw_of(to)));
}

eng::Object* tank_controller::fire() {
  // update restarts the reload time even when the shot is refused here.
  if (destroyed_ || golden_effect_controller::is_golden_bullet || !shell_prefab) return nullptr;
  eng::Object* at = target();
  const eng::Object* from_obj = muzzle ? muzzle.get() : (gun ? gun.get() : &object());
  const eng::Vec3 from = from_obj->position();
  eng::Object& shell = world().instantiate(*shell_prefab, from, from_obj->rotation());
  eng::Vec3 aim = at ? at->position() : from + 100.f * from_obj->forward();
  shells_fired += 1;
  // Shells 1 to 3 are scattered and the fourth goes exactly to the target. Upward scatter is cut
  // to 30 percent: a spread of 2 shifts the height by -2 to 0.6.
  if (shells_fired % kAimedShellEvery != 0)
    aim += eng::Vec3(eng::Random::range(-spread, spread), eng::Random::range(-spread, spread * 0.3f),
                     eng::Random::range(-spread, spread));
  // The prefab may carry either kind of mover, and each needs the target point handed to it.
  if (auto* mover = shell.get_component<enemy_bullet_mover>()) mover->target = aim;
  if (auto* mover = shell.get_component<enemy_rocket_mover>()) mover->target = aim;
  if (muzzle_flash) {
    // Shots close together keep one flash going instead of the last one's end hiding this one.
    stop_routine(flash_);
    flash_ = start_routine(flash());
  }
  // The shot is heard from the tank; without a speaker of its own, from the level's cue player.
  auto* speaker = muzzle ? muzzle->get_component<eng::AudioSource>() : nullptr;
  eng::Object* cue_object = world().find_with_tag(tags::interactive_sound);
  auto* cues_player = cue_object ? cue_object->get_component<interactive_sound_player>() : nullptr;
  if (speaker && cues_player) cues_player->play_rocket_sound_from(*speaker);
  else vehicle_fx::play_cue(world(), cues::rocket);
  return &shell;
}

eng::Routine tank_controller::flash() {
  // Relies on fire having tested muzzle_flash. The object may be gone after the wait, hence the
  // second test.
  eng::Ref<eng::Object> shown = muzzle_flash;
  shown->set_active(true);
  co_await eng::WaitSeconds{kFlashSeconds};
  if (shown) shown->set_active(false);
}

void tank_controller::damage_is(float amount) {
  // Written as a negated comparison so that NaN is refused along with 0 and negative amounts.
  if (destroyed_ || !(amount > 0)) return;
  // Below kPiercingDamage only the armour share gets through: with armour 0.25, a hit of 40 costs
  // 10.
  health -= amount >= kPiercingDamage ? amount : amount * armour;
  if (!smoking && health <= 0.5f * total_health) {
    smoking = true;
    if (smoke_effect) smoke_effect->set_active(true);
  }
  if (health <= 0) destroy_tank();
}

void tank_controller::explode() { destroy_tank(); }

void tank_controller::destroy_tank() {
  // Further hits or an explode order can arrive after the tank is lost; this keeps the count and
  // the effects to one each.
  if (destroyed_) return;
  destroyed_ = true;
  moving = false;
  GameManager::tank_destroyed += 1;
  const eng::Vec3 at = object().position();
  vehicle_fx::spawn(world(), wreck, at, object().rotation(), kWreckSeconds);
  vehicle_fx::spawn(world(), explosion, at, eng::kIdentity, kExplosionSeconds);
  vehicle_fx::shake_main_camera(world());
  vehicle_fx::play_cue(world(), cues::barrel_shot);
  world().destroy(object());
}

}  // namespace game
