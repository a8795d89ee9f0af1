/*
 * Handles a rocket's impact in two steps: rocket_hit moves this object to the impact and shows the
 * explosion, then strike damages soldiers by distance a frame later.
 */
#include "game/player/rocket_damage_controller.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(rocket_damage_controller)

void rocket_damage_controller::describe(eng::TypeBuilder<rocket_damage_controller>& t) {
  t.field("explosion", &rocket_damage_controller::explosion);
  t.field("min_explode_distance", &rocket_damage_controller::min_explode_distance);
  t.field("max_explode_distance", &rocket_damage_controller::max_explode_distance);
  t.op("rocket_hit", &rocket_damage_controller::rocket_hit);
}

void rocket_damage_controller::rocket_hit(eng::Object* pos) {
  // The position is copied now because the rocket is destroyed after its hit, before strike runs.
  if (pos) object().set_position(pos->position());
  if (explosion) {
    eng::Object& e = world().instantiate(*explosion, object().position(), eng::kIdentity);
    world().destroy(e, kExplosionSeconds);
  }
  start_routine(strike());
}

eng::Routine rocket_damage_controller::strike() {
  co_await eng::NextFrame{};
  eng::Vec3 centre = object().position();
  std::vector<eng::Ref<eng::Object>> soldiers;
  // Held as references, so a soldier removed by an earlier message in the loop can be skipped.
  for (eng::Object* s : world().find_all_with_tag(tags::enemy_soldier)) soldiers.emplace_back(s);
  for (auto& s : soldiers) {
    if (!s || s->destroying()) continue;
    float d = eng::distance(s->position(), centre);
    // With the default radii 0 and 15, a soldier at 10 is wounded and one at exactly 15 is
    // untouched.
    if (d < min_explode_distance) s->send_message("damage_is", eng::arg(kKillDamage));
    else if (d < max_explode_distance)
      s->send_message("damage_is", eng::arg(kWoundDamage), eng::MessageOptions::DontRequireReceiver);
  }
}

}  // namespace game
