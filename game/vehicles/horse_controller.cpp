#include "game/vehicles/horse_controller.h"

#include <algorithm>

#include "game/names.h"
#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "game/vehicles/vehicle_effects.h"

namespace game {

ENGINE_REGISTER(horse_controller)
ENGINE_REGISTER(moving_car_script)
ENGINE_REGISTER(car_drive)

void horse_controller::describe(eng::TypeBuilder<horse_controller>& t) {
  t.field("health_value", &horse_controller::health_value);
  t.field("blood_prefab", &horse_controller::blood_prefab);
  t.op("damage_is", &horse_controller::damage_is);
  t.op("die_with_barrel_explosion", &horse_controller::die_with_barrel_explosion);
  t.op("die_with_air_strike", &horse_controller::die_with_air_strike);
  t.op("died_actions", &horse_controller::died_actions);
  t.op("destroy_me", &horse_controller::destroy_me);
}

void horse_controller::start() {
  if (!animator) animator = eng::Animator::find_in(object(), true);
  if (!audiosource) audiosource = object().get_component<eng::AudioSource>();
}

void horse_controller::damage_is(float damage_done) {
  if (is_dead) return;
  health_value -= static_cast<int>(damage_done);
  vehicle_fx::spawn(world(), blood_prefab, object().position(), eng::kIdentity, kBloodSeconds);
  if (health_value > 0) return;
  is_dead = true;
  died_actions();
}

void horse_controller::died_actions() {
  if (audiosource) audiosource->play();
  if (animator) {
    animator->set_trigger("death");
  } else if (auto* clips = object().get_component<eng::ClipAnimation>(); clips && clips->has_clip("horse_death")) {
    clips->play("horse_death");  // a horse animated by clips falls with its own clip
  }
  if (eng::Component* steer = object().find_component(types::moving_car_script)) steer->set_enabled(false);
  object().set_tag(eng::kUntagged);
  destroy_me();
}

void horse_controller::destroy_me() { world().destroy(object(), kRemoveAfter); }

// ---- traffic ----

void moving_car_script::describe(eng::TypeBuilder<moving_car_script>& t) {
  t.field("position", &moving_car_script::position);
  t.field("speed", &moving_car_script::speed);
  t.op("assign_pos", &moving_car_script::assign_pos);
}

void moving_car_script::start() {
  i = 0;
  if (position.empty()) {
    eng::log::print("moving_car_script ::: no points to drive along, standing at " + object().name());
    return;
  }
  target_transform = position[0];
}

void moving_car_script::update() {
  if (stop_for_seconds || !target_transform) return;
  if (target_transform->position() != object().position()) object().look_at(target_transform->position());
  if (++counter < kDistanceCheckInterval) return;
  counter = 0;
  if (eng::distance(object().position(), target_transform->position()) <= kNearEnough) {
    stop_for_seconds = true;
    start_routine(wait_then_assign());
  }
}

eng::Routine moving_car_script::wait_then_assign() {
  co_await eng::NextFrame{};
  assign_pos();
}

void moving_car_script::assign_pos() {
  if (!position.empty() && target_transform.get() == position[static_cast<size_t>(i)].get()) {
    i += 1;
    if (i >= static_cast<int>(position.size())) {
      i = 0;
      std::reverse(position.begin(), position.end());
    }
    target_transform = position[static_cast<size_t>(i)];
  }
  stop_for_seconds = false;
}

void car_drive::update() {
  auto* steer = object().get_component<moving_car_script>();
  if (!steer || !steer->enabled() || steer->stop_for_seconds || !steer->target_transform) return;
  const eng::Vec3 goal = steer->target_transform->position();
  object().set_position(eng::move_towards(object().position(), goal, steer->speed * eng::Time::delta_time()));
}

}  // namespace game
