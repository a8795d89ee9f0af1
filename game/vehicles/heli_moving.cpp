#include "game/vehicles/heli_moving.h"

#include "game/names.h"
#include "game/vehicles/vehicle_effects.h"

namespace game {

ENGINE_REGISTER(heli_moving)

void heli_moving::describe(eng::TypeBuilder<heli_moving>& t) {
  t.field("way_points", &heli_moving::way_points);
  t.field("speed", &heli_moving::speed);
  t.field("damping", &heli_moving::damping);
  t.op("get_trans_container", &heli_moving::get_trans_container);
}

void heli_moving::get_trans_container() {
  eng::Object* container = world().find_with_tag(tags::heli_moving_container);
  if (!container) {
    eng::log::print("Heli Container Could not found");
    return;
  }
  way_points.clear();
  container->visit([&](eng::Object& o) { way_points.emplace_back(&o); });
}

void heli_moving::start() {
  player = world().find_with_tag(tags::player);
  get_trans_container();
  if (way_points.size() < 3) {
    // Entry 0 is never a target, and a random pick needs two points to alternate between.
    eng::log::print("heli_moving ::: fewer than two hovering points, hovering in place at " + object().name());
    return;
  }
  start_routine(next_pt());
}

eng::Routine heli_moving::next_pt() {
  co_await eng::WaitSeconds{kPause};
  const int n = static_cast<int>(way_points.size());
  int pick = current_pt;
  while (pick == current_pt) pick = eng::Random::range(1, n);
  current_pt = pick;
  if (eng::Object* p = way_points[static_cast<size_t>(pick)].get()) current_target = p->position();
  else current_target = object().position();
  is_moving = true;
}

void heli_moving::update() {
  if (!player) player = world().find_with_tag(tags::player);
  if (player) vehicle_fx::turn_towards(object(), player->position(), eng::Time::delta_time() * damping);
  if (!is_moving) return;
  object().set_position(eng::move_towards(object().position(), current_target, speed * eng::Time::delta_time()));
  bool arrived = false;
  if (++frame_counter >= kDistanceCheckInterval) {
    frame_counter = 0;
    arrived = eng::distance(object().position(), current_target) <= kNearEnough;
  } else {
    arrived = object().position() == current_target;
  }
  if (arrived) {
    is_moving = false;
    start_routine(next_pt());
  }
}

}  // namespace game
