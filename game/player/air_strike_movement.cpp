/*
 * Runs an air strike as a chain of steps gated by flags. The jet's start() picks a target, creates
 * the missile and schedules its own flight; update() then carries it along a straight line. The
 * missile's set_target() lets only the camera rig move, the rig's arrival releases the dive, and
 * the impact starts a routine that kills the soldiers and closes the strike. The lock
 * store_item_controller::can_fire_air is cleared on each of the endings, whichever object reaches
 * it.
 */
#include "game/player/air_strike_movement.h"

#include "engine/render/render.h"
#include "game/names.h"
#include "game/player/store_item_controller.h"

namespace game {

ENGINE_REGISTER(air_strike_movement)
ENGINE_REGISTER(missile)

void end_air_strike(eng::World& w) {
  if (eng::Object* gui = w.find_with_tag(tags::ingamegui)) gui->call(types::in_game_gui, "end_air_strike_effect");
  store_item_controller::can_fire_air = false;
}

// ---- the jet ----

void air_strike_movement::describe(eng::TypeBuilder<air_strike_movement>& t) {
  t.field("missile", &air_strike_movement::missile);
  t.op("make_runable", &air_strike_movement::make_runable);
}

void air_strike_movement::start() {
  for (eng::Object* s : world().find_all_with_tag(tags::enemy_soldier)) enemy_soldiers.emplace_back(s);
  eng::Object* player = world().find_with_tag(tags::player);
  // Scheduled before the player check, so a jet that finds no player is removed as well, and its
  // on_destroy() then ends the strike because no missile was fired.
  world().destroy(object(), kLifetime);
  if (!player) {
    eng::log::print("Player not found");
    return;
  }
  if (!enemy_soldiers.empty() && enemy_soldiers.front()) {
    fire_missile(*enemy_soldiers.front());
  } else if (eng::Object* heavy = world().find_with_tag(tags::enemy)) {
    // No soldier, but a vehicle: the missile dives on the vehicle instead.
    fire_missile(*heavy);
  }
  player_trans = player;
  const eng::Vec3 d = eng::inverse_transform_direction(object().rotation(), eng::Vec3(0, 0, 1));
  // The path is 200 units long, from 50 on one side of the player to 150 on the other. At 120
  // units a second it takes about 1.7 seconds, so with the 1.5 second delay the jet is done well
  // before its 8 second lifetime runs out.
  start_pos = player->position() - 50.f * d;
  final_pos = player->position() + 150.f * d;
  object().set_position(start_pos);
  object().look_at(player->position());
  world().send_to_tagged(tags::interactive_sound, cues::request_air_support);
  invoke("make_runable", kRunableAfter);
}

void air_strike_movement::fire_missile(eng::Object& target) {
  if (!missile) {
    eng::log::print("air_strike_movement ::: no missile template");
    return;
  }
  eng::Object& m = world().instantiate(*missile, target.position(), eng::kIdentity);
  m.set_euler_angles(eng::Vec3(90, 0, 0));
  const eng::Vec3 at = target.position();
  m.set_position(eng::Vec3(at.x, at.y + kMissileHeight, at.z));
  // Inside this class the plain name missile means the template field, so the component type has
  // to be written as class missile. Only a template that carries the component counts as fired;
  // otherwise the jet stays responsible for ending the strike.
  if (auto* guided = m.get_component<class missile>()) {
    guided->set_target(&target, enemy_soldiers);
    missile_fired = true;
  }
}

void air_strike_movement::update() {
  if (!can_move || !player_trans) return;
  object().set_position(eng::move_towards(object().position(), final_pos, kSpeed * eng::Time::delta_time()));
}

void air_strike_movement::on_destroy() {
  // Nobody to strike: the strike ends when the jet has flown past.
  if (!missile_fired) end_air_strike(world());
}

// ---- the missile ----

void missile::describe(eng::TypeBuilder<missile>& t) {
  t.field("cam_obj", &missile::cam_obj);
  t.field("missile_cam", &missile::missile_cam);
  t.field("speed", &missile::speed);
  t.op("Destroy_Heavy", &missile::Destroy_Heavy);
}

// Compares headings only: each vector becomes a look rotation and just the yaws are subtracted. A
// zero-length vector has no heading, so the result is then 0.
float missile::AngleBetween(const eng::Vec3& d1, const eng::Vec3& d2) {
  if (eng::length(d1) == 0 || eng::length(d2) == 0) return 0;
  const float yaw1 = eng::euler_angles(eng::look_rotation(d1)).y;
  const float yaw2 = eng::euler_angles(eng::look_rotation(d2)).y;
  return eng::delta_angle(yaw1, yaw2);
}

void missile::set_target(eng::Object* enemy, const std::vector<eng::Ref<eng::Object>>& _enemies) {
  target = enemy;
  enemies = _enemies;
  // The main camera's mask is saved before it is set to 0, which makes that camera draw nothing.
  // owns_view_ records that there is a mask to restore; without a main camera it stays false and
  // give_view_back() does nothing.
  if (eng::render::Camera* cam = eng::render::Camera::main(world())) {
    main = cam->culling_mask;
    cam->culling_mask = 0;
    owns_view_ = true;
    if (cam_obj) cam_obj->set_position_and_rotation(cam->object().position(), cam->object().rotation());
  }
  if (missile_cam) missile_cam->set_active(false);
  can_cam_move = true;
}

void missile::update() {
  // The dive comes first, so when move_rig() sets can_move the missile starts falling on the next
  // frame, not on this one.
  if (can_move) dive();
  if (can_cam_move) move_rig();
}

void missile::dive() {
  if (!target || target->destroying()) {
    // The target left the field: dive on the next soldier still there, or strike here.
    target.reset();
    for (auto& e : enemies)
      if (e && !e->destroying()) {
        target = e;
        break;
      }
    if (!target) {
      impact();
      return;
    }
  }
  const eng::Vec3 goal = target->position();
  object().set_position(eng::move_towards(object().position(), goal, speed * eng::Time::delta_time()));
  // At the default speed of 50, a missile 100 units above a standing target covers the 95 units to
  // the impact distance in about 1.9 seconds.
  if (distance(object().position(), goal) < kImpactDistance) impact();
}

void missile::impact() {
  // Cleared first, so that update() does not dive again and start a second killing routine while
  // the first is still waiting.
  can_move = false;
  Destroy_Heavy();
  start_routine(destroy_all_enemies());
}

void missile::move_rig() {
  // Without a rig there is nothing to wait for, so the dive is released at once.
  if (!cam_obj) {
    can_cam_move = false;
    can_move = true;
    return;
  }
  // Five times the missile's speed, 250 units a second by default. The same number also limits the
  // turn. The missile hangs still meanwhile, so the rig closes in on a fixed pose.
  const float step = 5.f * speed * eng::Time::delta_time();
  cam_obj->set_position(eng::move_towards(cam_obj->position(), object().position(), step));
  cam_obj->set_rotation(eng::rotate_towards(cam_obj->rotation(), object().rotation(), step));
  const bool close = distance(cam_obj->position(), object().position()) < kRigArrival;
  // Straight down the Euler angles are ambiguous; the rotations themselves agreeing counts too.
  const bool aligned = AngleBetween(cam_obj->euler_angles(), object().euler_angles()) < 1.f ||
                       eng::angle_between(cam_obj->rotation(), object().rotation()) < 1.f;
  if (close && aligned) {
    if (missile_cam) missile_cam->set_active(true);
    can_move = true;
    can_cam_move = false;
  }
}

void missile::Destroy_Heavy() {
  // Both lists are gathered before any damage is sent, and each reference is tested again just
  // before use, as an earlier hit may have removed the object. With no heavy enemy on the field
  // the horses are left alone too.
  std::vector<eng::Ref<eng::Object>> heavy, horses;
  for (eng::Object* o : world().find_all_with_tag(tags::enemy)) heavy.emplace_back(o);
  for (eng::Object* o : world().find_all_with_tag(tags::horse)) horses.emplace_back(o);
  if (heavy.empty()) return;
  for (auto& o : heavy)
    if (o) o->send_message("damage_is", eng::arg(kHeavyDamage));
  for (auto& o : horses)
    if (o) o->send_message("damage_is", eng::arg(kHeavyDamage));
}

eng::Routine missile::destroy_all_enemies() {
  for (size_t i = 0; i < enemies.size(); ++i) {
    if (enemies[i] && !enemies[i]->destroying())
      enemies[i]->send_message("die_with_air_strike", eng::MessageOptions::DontRequireReceiver);
    // The wait follows every entry, including soldiers already gone, so ten entries take about a
    // second.
    co_await eng::WaitSeconds{kBetweenKills};
  }
  // Set only once the whole list is done. If the missile is removed during the waits, on_destroy()
  // still finds it false and clears the lock.
  ended_ = true;
  end_air_strike(world());
  give_view_back();
  world().destroy(object());
}

void missile::give_view_back() {
  // Both the routine and on_destroy() call this; the flag makes the second call do nothing, so a
  // mask changed in between is not overwritten.
  if (!owns_view_) return;
  owns_view_ = false;
  if (eng::render::Camera* cam = eng::render::Camera::main(world())) cam->culling_mask = main;
}

void missile::on_destroy() {
  give_view_back();
  if (!ended_) store_item_controller::can_fire_air = false;
}

}  // namespace game
