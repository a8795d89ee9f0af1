/*
 * Moves a shot towards a fixed point and, on arrival, turns the tag of the struck object into
 * damage messages, sounds and effects. start discards a shot without a target and sets a time
 * limit, update moves it, and once the point is reached either resolve_bullet or resolve_rocket
 * runs before the object is destroyed. The tag tests in both are ordered chains where the first
 * match decides, so moving a branch changes what an object with several matching tags receives.
 */
#include "game/player/player_bullet_mover.h"

#include "game/enemies/enemy_damage.h"

#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"
#include "game/audio/interactive_sound_player.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(player_bullet_mover)

namespace {
constexpr float kRocketOnSoldier = 15000.f;
constexpr float kRocketOnVehicle = 15010.f;
constexpr float kRocketOnGroundNearHeli = 5010.f;
constexpr float kBulletOnHeli = 100.f;
}  // namespace

void player_bullet_mover::describe(eng::TypeBuilder<player_bullet_mover>& t) {
  t.field("target", &player_bullet_mover::target);
  t.field("target_object", &player_bullet_mover::target_object);
  t.field("damage_is", &player_bullet_mover::damage_is);
  t.field("sound_player", &player_bullet_mover::sound_player);
  t.field("is_rocket", &player_bullet_mover::is_rocket);
  t.field("explosion", &player_bullet_mover::explosion);
  t.field("sand_effect", &player_bullet_mover::sand_effect);
  t.field("wood_effect", &player_bullet_mover::wood_effect);
}

void player_bullet_mover::start() {
  if (!sound_player)
    if (eng::Object* s = world().find_with_tag(tags::interactive_sound))
      sound_player = s->get_component<interactive_sound_player>();
  // A target of exactly zero counts as not set, so the object goes at once and the lifetime and
  // aiming below are skipped.
  if (target == eng::Vec3(0.f)) {
    world().destroy(object());
    return;
  }
  // At 500 units per second, 2 seconds cover about 1000 units; this also removes a shot whose
  // target object vanished on the way.
  world().destroy(object(), kLifetime);
  // Looking at its own position would give no direction, so a shot that starts on its target keeps
  // its rotation.
  if (target != object().position()) object().look_at(target);
}

void player_bullet_mover::update() {
  if (object().destroying()) return;  // removed at once: it delivers nothing
  // The exact comparison relies on move_towards stopping on the target instead of passing it. With
  // 0.02 second frames a step is 10 units, so a target 25 units away is reached in three updates
  // and resolved in the fourth.
  if (object().position() == target) {
    if (!target_object) return;  // gone before arrival: wait for the timed removal
    if (is_rocket) resolve_rocket(*target_object);
    else resolve_bullet(*target_object);
    world().destroy(object());
    return;
  }
  object().set_position(eng::move_towards(object().position(), target, kSpeed * eng::Time::delta_time()));
}

// ---- pieces ----

void player_bullet_mover::effect(const std::shared_ptr<const eng::Template>& what) {
  if (!what) return;
  eng::Object& e = world().instantiate(*what, object().position(), eng::kIdentity);
  world().destroy(e, kEffectSeconds);
}

void player_bullet_mover::wood_hit() {
  if (sound_player) sound_player->wood_hit_sound();
}

void player_bullet_mover::shake_camera() {
  if (eng::render::Camera* cam = eng::render::Camera::main(world()))
    if (auto* shake = cam->object().get_component<eng::render::CameraShake>()) shake->set_enabled(true);
}

// The struck object may be only a body part, so the message goes to the object that holds the
// enemy_damage component, not to the part itself.
void player_bullet_mover::damage_soldier_at(eng::Object& from, float amount) {
  if (auto* d = from.get_component_in_parent<enemy_damage>())
    d->object().send_message("damage_is", eng::arg(amount));
}

// Scenery tags such as wood and metal can also be on a helicopter; the component check keeps
// ordinary scenery from getting damage messages.
void player_bullet_mover::damage_heli(eng::Object& t, float amount) {
  if (t.find_component(types::heli_controller)) t.send_message("damage_is", eng::arg(amount));
}

void player_bullet_mover::splash(eng::Object& t, const char* barrel_message) {
  // is_call lets one rocket cause splash damage at most once. The rocket passes its own object
  // because rocket_hit takes the impact position from it.
  if (is_call) return;
  is_call = true;
  world().send_to_tagged(tags::rocket_damage_controller, "rocket_hit", eng::arg(&object()));
  if (t.compare_tag(tags::explosion_barrel)) t.send_message(barrel_message);
}

// ---- hits ----

void player_bullet_mover::resolve_bullet(eng::Object& t) {
  if (t.compare_tag(tags::body)) {
    damage_soldier_at(t, damage_is);
  } else if (t.compare_tag(tags::enemy) || t.compare_tag(tags::enemy_soldier) || eng::root_tagged(t, tags::enemy_soldier)) {
    // When the root is the soldier, the root gets the damage even if a child was struck; otherwise
    // the struck object gets it.
    eng::Object& receiver = eng::root_tagged(t, tags::enemy_soldier) ? t.root() : t;
    receiver.send_message("damage_is", eng::arg(damage_is));
  } else if (t.compare_tag(tags::wall)) {
  } else if (t.compare_tag(tags::explosion_barrel)) {
    t.send_message("explode_barrel");
    wood_hit();
  } else if (t.compare_tag(tags::sand) || t.compare_tag(tags::blocker)) {
    wood_hit();
    effect(sand_effect);
  } else if (t.compare_tag(tags::water)) {
  } else if (t.compare_tag(tags::wood)) {
    wood_hit();
    effect(wood_effect);
    damage_heli(t, kBulletOnHeli);
  } else if (t.compare_tag(tags::metal)) {
    damage_heli(t, kBulletOnHeli);
  }
}

void player_bullet_mover::resolve_rocket(eng::Object& t) {
  // Rockets ignore damage_is and use the fixed amounts above. Blockers and barrels are tested
  // first, so they count as scenery whatever their root is tagged.
  if (t.compare_tag(tags::blocker) || t.compare_tag(tags::explosion_barrel)) {
    effect(explosion);
    splash(t, "explode_barrel_rocket");
  } else if (t.compare_tag(tags::body)) {
    effect(explosion);
    damage_soldier_at(t, kRocketOnSoldier);
  } else if (eng::root_tagged(t, tags::enemy_soldier)) {
    shake_camera();
    effect(explosion);
    // Here the root is known to be the soldier, so the search runs down from it and finds the
    // component even on a different branch from the struck part.
    if (auto* d = t.root().get_component_in_children<enemy_damage>(true))
      d->object().send_message("damage_is", eng::arg(kRocketOnSoldier));
  } else if (t.compare_tag(tags::enemy) || t.compare_tag(tags::enemy_soldier)) {
    shake_camera();
    effect(explosion);
    t.root().send_message("damage_is", eng::arg(kRocketOnVehicle));
  } else if (t.compare_tag(tags::wood)) {
    effect(explosion);
    splash(t, "explode_barrel");
    damage_heli(t, kRocketOnVehicle);
  } else if (t.compare_tag(tags::metal)) {
    effect(explosion);
    damage_heli(t, kRocketOnVehicle);
  } else if (t.compare_tag(tags::sand)) {
    effect(explosion);
    splash(t, "explode_barrel_rocket");
    // Sand uses 5010 instead of the 15010 of a hit on wood or metal, and again only an object with
    // the helicopter component receives it.
    damage_heli(t, kRocketOnGroundNearHeli);
  }
}

}  // namespace game
