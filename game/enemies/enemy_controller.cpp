/*
 * Drives a clip-animated soldier through waiting or descending, shooting and death.
 * current_animation names the clip that should play, and the per-frame update starts it again
 * whenever it has stopped, firing a bullet with each start of the shooting clip. The damage entry
 * points lower health_value and, once it reaches zero, set is_dead, pick a death clip and finish
 * in died_actions. is_dead halts the frame logic, while is_soldier_dead keeps a kill from being
 * counted twice.
 */
#include "game/enemies/enemy_controller.h"

#include "game/enemies/dest_positions.h"
#include "game/enemies/enemy_bullet_mover.h"
#include "game/names.h"
#include "game/session/GameManager.h"
#include "game/session/golden_effect_controller.h"
#include "game/ui/InGameGUI.h"

namespace game {

ENGINE_REGISTER(enemy_controller)
ENGINE_REGISTER(health_bar_controller)

void enemy_controller::describe(eng::TypeBuilder<enemy_controller>& t) {
  t.field("animations", &enemy_controller::animations);
  t.field("anim", &enemy_controller::anim);
  t.field("bullet_prefab", &enemy_controller::bullet_prefab);
  t.field("bullet_fire_pos", &enemy_controller::bullet_fire_pos);
  t.field("blood_prefab", &enemy_controller::blood_prefab);
  t.field("blood_ins_pos", &enemy_controller::blood_ins_pos);
  t.field("air_strike_explosion", &enemy_controller::air_strike_explosion);
  t.field("arrow_ptr", &enemy_controller::arrow_ptr);
  t.field("health_dis_contrl", &enemy_controller::health_dis_contrl);
  t.field("is_paratrooper", &enemy_controller::is_paratrooper);
  t.field("parachute_obj", &enemy_controller::parachute_obj);
  t.field("health_value", &enemy_controller::health_value);
  t.op("start_shooting", &enemy_controller::start_shooting);
  t.op("damage_is", &enemy_controller::damage_is);
  t.op("damage", &enemy_controller::damage);
  // The name must match the "explode" message that a heavy hit sends to the other soldiers.
  t.op("explode", &enemy_controller::explode);
  t.op("die_with_air_strike", &enemy_controller::die_with_air_strike);
  t.op("my_spawn_id", &enemy_controller::my_spawn_id);
  t.op("start_shooting_paraTrooper", &enemy_controller::start_shooting_paraTrooper);
}

namespace {
constexpr float kClipFade = 0.01f;
constexpr float kDeathFade = 0.1f;
constexpr float kBlastDeathSpeed = 0.8f;
constexpr float kBloodSeconds = 2;
constexpr float kExplosionSeconds = 5;
}  // namespace

// A role beyond the end of the list gives an empty name, which callers treat as having no clip to
// play. The static string keeps the returned reference valid.
const std::string& enemy_controller::clip(size_t role) const {
  static const std::string none;
  return role < animations.size() ? animations[role] : none;
}

void enemy_controller::awake() {
  if (!is_paratrooper) return;
  // The landing point is taken before the soldier is lifted. Placed at height 10, it lands at 9.7
  // and starts falling from 60.
  target_point = object().position() - eng::Vec3(0, kLandingLowering, 0);
  object().set_position(object().position() + eng::Vec3(0, kDropHeight, 0));
}

void enemy_controller::start() {
  player = world().find_with_tag(tags::player);
  // Read once: turning and aimed shots use where the player stood at this moment, not where the
  // player is now.
  if (player) player_pos = player->position();
  cam_transform = world().find_with_tag(tags::main_camera);
  int spots = 0;
  if (eng::Object* reg = world().find_with_tag(tags::dest_pos))
    if (auto* d = reg->get_component<dest_positions>()) spots = static_cast<int>(d->dest_pos.size());
  if (my_pos_id == -1 || my_pos_id > spots) my_pos_id = eng::Random::range(0, spots);
  is_running = true;
  if (!is_paratrooper) target_point = eng::Vec3(0.f);
  if (!anim) anim = object().get_component_in_children<eng::ClipAnimation>(true);
  current_animation = clip(kStartClip);
  if (anim && !current_animation.empty()) anim->cross_fade(current_animation, kClipFade);
  if (GameManager::level_no <= kLastArrowLevel && arrow_ptr) arrow_ptr->set_active(true);
  // A random heading in whole degrees. A placed soldier keeps it until the alarm, because
  // face_player runs for it only once is_running is false.
  object().set_rotation(eng::angle_axis(static_cast<float>(eng::Random::range(0, 360)), eng::kUp) * object().rotation());
  gameobject_rigid = object().get_component<eng::RigidBody>();
}

void enemy_controller::face_player() {
  eng::Vec3 d = player_pos - object().position();
  d.y = 0;
  if (eng::length(d) < 1e-5f) return;
  object().set_rotation(eng::look_rotation(eng::normalized(d)));
}

// Called on every frame for a dead paratrooper. The two checks make it act once: the parachute
// goes, then the body is handed to gravity so a soldier killed in the air drops.
void enemy_controller::fall_freely() {
  if (parachute_obj && parachute_obj->active_self()) parachute_obj->set_active(false);
  if (gameobject_rigid && !gameobject_rigid->use_gravity) {
    gameobject_rigid->set_kinematic(false);
    gameobject_rigid->set_use_gravity(true);
  }
}

void enemy_controller::update() {
  // Returning here also stops the clip restart below, so a death clip is not played again. A dead
  // paratrooper falls in every game mode.
  if (is_dead || InGameGUI::Mode != InGameGUI::kModePlaying) {
    if (is_dead && is_paratrooper) fall_freely();
    return;
  }
  if (is_running) {
    // Descent moves on every fifth frame, but by the time of a single frame. At 60 frames a second
    // that is 45 / 60 = 0.75 units per move, about 9 units a second, so the drop of 50.3 units
    // takes roughly 5.6 seconds.
    if (++counter > 4) {
      counter = 0;
      if (is_paratrooper) {
        object().set_position(eng::move_towards(object().position(), target_point, kDescentSpeed * eng::Time::delta_time()));
        face_player();
        // The parachute is hidden at once; shooting waits for the pause in land_then_shoot.
        if (eng::distance(object().position(), target_point) <= kLandedDistance) {
          start_routine(land_then_shoot());
          if (parachute_obj) parachute_obj->set_active(false);
        }
      }
    }
  } else {
    face_player();
  }
  // start_shooting only changes the name, so this test also starts the shooting clip the first
  // time, and the first bullet leaves then. During a golden bullet the clip still repeats without
  // firing.
  if (anim && !current_animation.empty() && !anim->is_playing(current_animation)) {
    anim->cross_fade(current_animation, kClipFade);
    if (current_animation == clip(kShootClip) && !golden_effect_controller::is_golden_bullet) fire_one_bullet();
  }
}

eng::Routine enemy_controller::land_then_shoot() {
  co_await eng::WaitSeconds{kLandingPause};
  start_shooting_paraTrooper();
}

void enemy_controller::start_shooting_paraTrooper() {
  is_running = false;
  current_animation = clip(kShootClip);
}

void enemy_controller::start_shooting() {
  // The alarm must not reach a paratrooper: clearing is_running would stop its descent in mid-air.
  if (is_paratrooper) return;
  is_running = false;
  current_animation = clip(kShootClip);
}

eng::Object* enemy_controller::fire_one_bullet() {
  if (!bullet_prefab) return nullptr;
  eng::Vec3 from = bullet_fire_pos ? bullet_fire_pos->position() : object().position();
  eng::Object& b = world().instantiate(*bullet_prefab, from, eng::kIdentity);
  eng::Vec3 aim = cam_transform ? cam_transform->position() : player_pos;
  // Spread around the camera: x shifts by a whole number from -2 to 1, y by a fraction between
  // -1.5 and 0.5.
  aim.x += static_cast<float>(eng::Random::range(-2, 2));
  aim.y += eng::Random::range(-1.5f, 0.5f);
  bullet_count += 1;
  // Bullets 5, 10, 15 and so on drop the spread and fly at the player position stored in start.
  if (bullet_count % kAimedShotEvery == 0) aim = player_pos;
  if (auto* mover = b.get_component<enemy_bullet_mover>()) mover->target = aim;
  return &b;
}

void enemy_controller::play_current(float fade) {
  if (anim && !current_animation.empty()) anim->cross_fade(current_animation, fade);
}

void enemy_controller::on_trigger_enter(eng::Object& other) {
  if (!other.compare_tag(tags::bullet)) return;
  // A projectile without projectile_damage takes 50, so two of them bring the starting 100 to
  // zero.
  int amount = kPlainProjectileDamage;
  bool heavy = false;
  if (auto* pd = other.get_component<projectile_damage>()) {
    amount = pd->damage;
    // The limit is exclusive: 80 is not heavy, 81 is.
    heavy = static_cast<float>(amount) > kHeavyProjectile;
  }
  health_value -= amount;
  if (health_dis_contrl) health_dis_contrl->send_message("change_health", eng::arg(health_value));
  // The blast is centred on this soldier, not on the projectile. Each receiver checks its own
  // distance in explode, and soldiers without that operation are skipped without complaint.
  if (heavy) {
    eng::Vec3 here = object().position();
    for (eng::Object* o : world().find_all_with_tag(tags::enemy_soldier))
      if (o != &object()) o->send_message("explode", eng::arg(here), eng::MessageOptions::DontRequireReceiver);
  }
  if (blood_prefab) {
    eng::Vec3 at = blood_ins_pos ? blood_ins_pos->position() : object().position();
    world().destroy(world().instantiate(*blood_prefab, at, eng::kIdentity), kBloodSeconds);
  }
  // Hits on a body still bleed and lower health, but the death steps run only once.
  if (health_value <= 0 && !is_soldier_dead) {
    is_dead = true;
    if (anim) anim->stop();
    current_animation = clip(kDeathClip);
    play_current(kDeathFade);
    died_actions();
    // Only the killing hit sets the projectile off.
    other.send_message("Active", eng::MessageOptions::DontRequireReceiver);
  }
}

// Lowers health and shows it, but does not decide on death; callers test is_soldier_dead before
// and health_value after.
void enemy_controller::hit(int amount) {
  health_value -= amount;
  if (health_dis_contrl) health_dis_contrl->send_message("change_health", eng::arg(health_value));
  if (blood_prefab) {
    eng::Vec3 at = blood_ins_pos ? blood_ins_pos->position() : object().position();
    world().destroy(world().instantiate(*blood_prefab, at, eng::kIdentity), kBloodSeconds);
  }
}

void enemy_controller::damage_is(float damage_done) {
  if (is_soldier_dead) return;
  // The fraction is dropped, so 10.9 takes 10.
  hit(static_cast<int>(damage_done));
  if (health_value > 0) return;
  is_dead = true;
  current_animation = clip(kDeathClip);
  play_current(kClipFade);
  died_actions();
}

void enemy_controller::damage() {
  if (is_soldier_dead) return;
  hit(kScriptDamage);
  eng::log::print("damage is called " + std::to_string(health_value));
  if (health_value > 0) return;
  is_dead = true;
  current_animation = clip(kDeathClip);
  play_current(kClipFade);
  died_actions();
}

void enemy_controller::explode(eng::Vec3 point) {
  if (is_soldier_dead) return;
  if (eng::distance(object().position(), point) > kBlastRadius) return;
  // The body is released to physics before the damage is counted, so a soldier who survives the
  // blast is left to gravity too.
  if (gameobject_rigid) {
    gameobject_rigid->set_kinematic(false);
    gameobject_rigid->set_use_gravity(true);
  }
  hit(kBlastDamage);
  if (health_value > 0) return;
  is_dead = true;
  current_animation = clip(kBlastDeathClip);
  // The speed is set before the clip starts; at 0.8 the fall plays a quarter longer.
  if (anim && !current_animation.empty()) anim->set_speed(current_animation, kBlastDeathSpeed);
  play_current(kClipFade);
  died_actions();
}

void enemy_controller::die_with_air_strike() {
  if (is_soldier_dead) return;
  hit(kAirStrikeDamage);
  if (health_value > 0) return;
  is_dead = true;
  current_animation = clip(kDeathClip);
  play_current(kClipFade);
  if (air_strike_explosion)
    world().destroy(world().instantiate(*air_strike_explosion, object().position(), eng::kIdentity), kExplosionSeconds);
  died_actions();
}

void enemy_controller::died_actions() {
  is_soldier_dead = true;
  // The new tag takes the body out of the search for living soldiers that a heavy hit makes. The
  // object stays for 4 seconds so the death clip can be seen.
  object().set_tag(std::string(tags::dead_soldier));
  GameManager::soldier_killed += 1;
  if (eng::Object* hud = world().find_with_tag(tags::ingamegui))
    if (auto* gui = hud->get_component<InGameGUI>()) gui->update_soldier_killed();
  world().destroy(object(), kRemovalSeconds);
}

// ---- health_bar_controller ----

void health_bar_controller::describe(eng::TypeBuilder<health_bar_controller>& t) {
  t.field("fg_object", &health_bar_controller::fg_object);
  t.op("change_health", &health_bar_controller::change_health);
}

void health_bar_controller::awake() { fg_image_bar = object().find_component("Image"); }

void health_bar_controller::change_health(int health_value) {
  if (!fg_object) return;
  // The clamp keeps the bar empty for negative health, such as -900 after an air strike.
  float f = eng::clamp01(static_cast<float>(health_value) / kFullHealth);
  fg_object->set_local_scale(eng::Vec3(f, 1, 1));
  // Shifts the shrunken bar so its left edge stays put. Health 25 gives a scale of 0.25 and x =
  // -1.5 * 0.75 = -1.125; the remaining half width of 0.375 puts the edge at -1.5, as with a full
  // bar.
  fg_object->set_local_position(eng::Vec3(-kHalfWidth * (1 - f), 0, 0));
}

}  // namespace game
