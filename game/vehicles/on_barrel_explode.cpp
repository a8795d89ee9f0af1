/*
 * Runs explosive props, the debris they drop and loose parts that get pushed on start. Hits arrive
 * as the ops explode_barrel and explode_barrel_rocket; once a prop goes off, check_and_strike
 * waits a frame, messages soldiers and horses by distance, plays the cue and destroys the prop.
 * The debris class makes its own explosion on landing and shares the prop's effect time.
 */
#include "game/vehicles/on_barrel_explode.h"

#include "engine/physics/physics.h"
#include "game/names.h"
#include "game/vehicles/vehicle_effects.h"

namespace game {

ENGINE_REGISTER(on_barrel_explode)
ENGINE_REGISTER(eexxplode)
ENGINE_REGISTER(ScatterParts)

namespace {
constexpr const char* kDieWithBarrel = "die_with_barrel_explosion";
constexpr const char* kDieWithBuilding = "die_with_building";
}  // namespace

void on_barrel_explode::describe(eng::TypeBuilder<on_barrel_explode>& t) {
  t.field("destroy_prefab", &on_barrel_explode::destroy_prefab);
  t.field("barrel_explosion", &on_barrel_explode::barrel_explosion);
  t.field("is_building", &on_barrel_explode::is_building);
  t.field("health", &on_barrel_explode::health);
  t.field("min_explode_distance", &on_barrel_explode::min_explode_distance);
  t.field("max_explode_distance", &on_barrel_explode::max_explode_distance);
  t.op("explode_barrel", &on_barrel_explode::explode_barrel);
  t.op("explode_barrel_rocket", &on_barrel_explode::explode_barrel_rocket);
}

void on_barrel_explode::start() { object().set_parent(nullptr, true); }

// A building loses 100 health per bullet, so the default 1500 lasts until the fifteenth; a plain
// barrel goes off whatever its health. The hit effect is spawned either way.
void on_barrel_explode::explode_barrel() {
  if (gone_off) return;
  vehicle_fx::spawn(world(), barrel_explosion, object().position(), eng::kIdentity, kEffectSeconds);
  health -= kBulletDamage;
  if (!is_building || health <= 0) go_off();
}

void on_barrel_explode::explode_barrel_rocket() {
  if (gone_off) return;
  go_off();
}

void on_barrel_explode::go_off() {
  gone_off = true;
  for (const auto& piece : destroy_prefab) {
    vehicle_fx::spawn(world(), piece, object().position(), eng::kIdentity, kEffectSeconds);
    start_routine(check_and_strike());
  }
}

void on_barrel_explode::strike_tagged(std::string_view tag, std::string_view kill_message) {
  const eng::Vec3 centre = object().position();
  // Held as Refs because a message to one target may remove another before its turn; the check in
  // the loop skips those.
  std::vector<eng::Ref<eng::Object>> targets;
  for (eng::Object* o : world().find_all_with_tag(tag)) targets.emplace_back(o);
  for (auto& o : targets) {
    if (!o || o->destroying()) continue;
    const float d = eng::distance(o->position(), centre);
    // The kill radius is tested first, so wounds need a max above the min: with 6 and 10, a target
    // at 8 takes 50 damage, while with the default 6 and 6 nobody is only wounded.
    if (d < min_explode_distance) o->send_message(kill_message);
    else if (d < max_explode_distance) o->send_message("damage_is", eng::arg(kWoundDamage));
  }
}

eng::Routine on_barrel_explode::check_and_strike() {
  // The prop is still in the world during this wait, which is why both explode methods test
  // gone_off.
  co_await eng::NextFrame{};
  strike_tagged(tags::enemy_soldier, is_building ? kDieWithBuilding : kDieWithBarrel);
  strike_tagged(tags::horse, kDieWithBarrel);
  vehicle_fx::play_cue(world(), is_building ? cues::building_blast : cues::barrel_shot);
  world().destroy(object());
}

// ---- debris ----

void eexxplode::describe(eng::TypeBuilder<eexxplode>& t) { t.field("explosion", &eexxplode::explosion); }

void eexxplode::on_collision_enter(const eng::Collision& c) {
  // The destroying() test keeps a further contact from spawning a second explosion once the piece
  // is on its way out.
  if (!c.other || object().destroying()) return;
  if (!c.other->compare_tag(tags::blocker) && !c.other->compare_tag(tags::ground)) return;
  vehicle_fx::spawn(world(), explosion, object().position(), object().rotation(), on_barrel_explode::kEffectSeconds);
  world().destroy(object());
}

void ScatterParts::describe(eng::TypeBuilder<ScatterParts>& t) {
  t.field("x", &ScatterParts::x);
  t.field("y", &ScatterParts::y);
  t.field("z", &ScatterParts::z);
  t.field("minimumForce", &ScatterParts::minimumForce);
  t.field("maximumForce", &ScatterParts::maximumForce);
  t.field("partsToScatter", &ScatterParts::partsToScatter);
}

void ScatterParts::start() {
  for (auto& part : partsToScatter) {
    if (!part) continue;
    auto* body = part->get_component<eng::RigidBody>();
    if (!body) {
      eng::log::print("Rigid Body is not found on " + part->name());
      continue;
    }
    const eng::Vec3 p = part->position();
    // The force is built from the part's position: a switched-on axis is scaled by a random
    // factor, the others pass the coordinate through. At x = 2 a factor of 5 gives 10, and with x
    // off the force is 2.
    auto axis = [&](bool on, float v) { return on ? v * eng::Random::range(minimumForce, maximumForce) : v; };
    body->add_force(eng::Vec3(axis(x, p.x), axis(y, p.y), axis(z, p.z)));
  }
}

}  // namespace game
