#include "game/vehicles/heli_ride_helpers.h"

#include "game/names.h"
#include "game/vehicles/ride_follower.h"
#include "game/vehicles/route_container.h"

namespace game {

ENGINE_REGISTER(heli_movement)
ENGINE_REGISTER(heli_static_movement)
ENGINE_REGISTER(heli_to_look)
ENGINE_REGISTER(go_into_heli)

void heli_movement::describe(eng::TypeBuilder<heli_movement>& t) {
  t.field("speed", &heli_movement::speed);
  t.field("way_points", &heli_movement::way_points);
}

void heli_movement::start() {
  auto list = route::collect(world(), tags::heli_wandering_pos);
  if (!list.empty()) way_points = std::move(list);
  if (route::waypoint_count(way_points) < 1 || !way_points[1]) {
    eng::log::print("heli_movement on '" + object().path() + "': no route to approach; it stays put");
    set_enabled(false);
    return;
  }
  target_transform = way_points[1];
  object().look_at(target_transform->position());
}

void heli_movement::update() {
  if (!target_transform || reached) return;
  eng::Vec3 target = target_transform->position();
  object().set_position(eng::move_towards(object().position(), target, speed * eng::Time::delta_time()));
  if (++counter < kCheckInterval) return;
  counter = 0;
  if (eng::distance(object().position(), target) > kReachedDistance) return;
  reached = true;
  if (auto* ride = object().get_component<bird_movement_1>()) ride->set_enabled(true);
  set_enabled(false);
}

void heli_to_look::start() {
  if (eng::Object* spot = world().find_with_tag(tags::lookingpos)) object().set_rotation(spot->rotation());
}

void go_into_heli::start() {
  if (eng::Object* heli = world().find_with_tag(tags::player_heli)) object().set_parent(heli);
}

}  // namespace game
