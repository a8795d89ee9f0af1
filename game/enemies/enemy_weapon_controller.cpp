/*
 * Turns a mount toward the player each frame of play and fires once can_fire is set, by range, by
 * start_firing() or by the scene. update() decides when to call shoot(), which keeps the rate and
 * has launch() create the projectile. For mounts with rockets, can_fire_change() redraws the mode
 * through pick_mode(), which changes the mode and fire_rate together.
 */
#include "game/enemies/enemy_weapon_controller.h"

#include "game/audio/interactive_sound_player.h"
#include "game/enemies/enemy_bullet_mover.h"
#include "game/ui/InGameGUI.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(enemy_weapon_controller)

void enemy_weapon_controller::describe(eng::TypeBuilder<enemy_weapon_controller>& t) {
  t.field("fire_rate", &enemy_weapon_controller::fire_rate);
  t.field("min_distance", &enemy_weapon_controller::min_distance);
  t.field("can_fire", &enemy_weapon_controller::can_fire);
  t.field("bullet_prefab", &enemy_weapon_controller::bullet_prefab);
  t.field("bullet_pos", &enemy_weapon_controller::bullet_pos);
  t.field("has_rocket", &enemy_weapon_controller::has_rocket);
  t.field("rocket_prefab", &enemy_weapon_controller::rocket_prefab);
  t.op("start_firing", &enemy_weapon_controller::start_firing);
  t.op("shoot", &enemy_weapon_controller::shoot);
  t.op("can_fire_change", &enemy_weapon_controller::can_fire_change);
}

void enemy_weapon_controller::pick_mode(int draw) {
  fire_rocket_on = draw == 1;
  fire_rate = fire_rocket_on ? rocket_fire_rate : simple_fire_rate;
}

void enemy_weapon_controller::start() {
  player = world().find_with_tag(tags::player);
  player_pos = player;
  if (eng::Object* cues = world().find_with_tag(tags::interactive_sound))
    sound_player = cues->get_component<interactive_sound_player>();
  if (eng::Object* hud = world().find_with_tag(tags::ingamegui)) gui_script = hud->get_component<InGameGUI>();
  if (has_rocket) {
    // The scene's fire_rate must be saved as the bullet rate before pick_mode() overwrites it.
    simple_fire_rate = fire_rate;
    rocket_fire_rate = kRocketFireRate;
    pick_mode(eng::Random::range(0, 2));
  }
}

void enemy_weapon_controller::update() {
  if (InGameGUI::Mode != InGameGUI::kModePlaying) return;
  if (!player) player = world().find_with_tag(tags::player);
  if (!player) return;
  object().look_at(player->position());
  if (can_fire) {
    shoot();
    return;
  }
  // The range is tested on every fifth frame only, from the root object rather than the mount, and
  // not again once can_fire is set.
  if (++counter % kDistanceCheckInterval == 0 && eng::distance(player->position(), object().root().position()) < min_distance)
    can_fire = true;
}

eng::Object* enemy_weapon_controller::launch(const eng::Template& prefab, bool shift_x) {
  if (bullet_pos.empty()) return nullptr;
  eng::Object* muzzle = bullet_pos[static_cast<size_t>(eng::Random::range(0, static_cast<int>(bullet_pos.size())))].get();
  eng::Vec3 from = muzzle ? muzzle->position() : object().position();
  eng::Object& p = world().instantiate(prefab, from, eng::kIdentity);
  eng::Vec3 aim = player ? player->position() : from;
  // The draw gives -1 or 0, so a player at x = 10 is aimed at as 9 or 10.
  if (shift_x) aim.x += static_cast<float>(eng::Random::range(-1, 1));
  aim.y += static_cast<float>(eng::Random::range(-1, 1));
  if (auto* mover = p.get_component<enemy_bullet_mover>()) mover->target = aim;
  return &p;
}

void enemy_weapon_controller::shoot() {
  const float now = eng::Time::time();
  // next_fire_time holds the time of the last shot. After a rocket at 10 s the next shot comes
  // after 13 s if rockets are drawn again, but after 10.04 s if bullets at the default rate are.
  if (now <= next_fire_time + fire_rate) return;
  if (!has_rocket) {
    if (sound_player) sound_player->play_fire_sound();
    next_fire_time = now;
    if (bullet_prefab) launch(*bullet_prefab, true);
    return;
  }
  next_fire_time = now;
  if (fire_rocket_on) {
    if (rocket_prefab)
      if (eng::Object* r = launch(*rocket_prefab, false)) {
        if (sound_player) sound_player->play_rocket_sound();
        if (auto* mover = r->get_component<enemy_bullet_mover>()) r->look_at(mover->target);
      }
    ++number_of_fire;
    // One rocket is enough to redraw the mode, while bullets redraw it after 50.
    can_fire_change(1);
  } else {
    if (bullet_prefab) launch(*bullet_prefab, false);
    ++number_of_fire;
    can_fire_change(kBulletsPerModeDraw);
    if (sound_player) sound_player->play_fire_sound();
  }
}

void enemy_weapon_controller::can_fire_change(int max) {
  if (number_of_fire < max) return;
  number_of_fire = 0;
  pick_mode(eng::Random::range(0, 2));
}

}  // namespace game
