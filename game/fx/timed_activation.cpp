/*
 * Runs small scene behaviours off a delay, the first frame or per-frame stepping. Delayed work is
 * either a routine or an `invoke` by name, using the same names that `describe` registers as
 * operations. The two taggers walk an object tree once in `start` and touch only untagged objects,
 * so whichever reaches a collider first decides its tag. The slide keeps its progress in
 * `incrementStep` and `once`, which `begin_slide` prepares and `update` advances.
 */
#include "game/fx/timed_activation.h"

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(DisableAfterTime)
ENGINE_REGISTER(diable_after)
ENGINE_REGISTER(enable_after)
ENGINE_REGISTER(disbale_parent)
ENGINE_REGISTER(remove_parent)
ENGINE_REGISTER(AutoTag)
ENGINE_REGISTER(AutoBlockerTag)
ENGINE_REGISTER(Parachute)
ENGINE_REGISTER(curveMove)

void DisableAfterTime::describe(eng::TypeBuilder<DisableAfterTime>& t) { t.field("lifeTime", &DisableAfterTime::lifeTime); }

void DisableAfterTime::on_enable() {
  // A routine ends with its object's deactivation, so every enable runs a fresh delay.
  start_routine(switch_off());
}

eng::Routine DisableAfterTime::switch_off() {
  co_await eng::WaitSeconds{lifeTime};
  object().set_active(false);
}

void diable_after::describe(eng::TypeBuilder<diable_after>& t) {
  t.field("disable_after", &diable_after::disable_after);
  t.op("disable", &diable_after::disable);
}

void enable_after::describe(eng::TypeBuilder<enable_after>& t) {
  t.field("is_boat", &enable_after::is_boat);
  t.op("enable_mesh", &enable_after::enable_mesh);
  t.op("destroy", &enable_after::destroy);
}

// A mesh set in the scene wins; otherwise the object's own renderer is used. With neither, hiding
// and showing both do nothing.
void enable_after::awake() {
  if (!mesh) mesh = object().get_component<eng::render::MeshRenderer>();
  if (mesh) mesh->set_enabled(false);
}

void enable_after::start() {
  if (!is_boat) object().set_parent(nullptr, true);
  invoke("enable_mesh", kShowAfter);
}

void enable_after::enable_mesh() {
  if (mesh) mesh->set_enabled(true);
}

void AutoTag::describe(eng::TypeBuilder<AutoTag>& t) { t.field("tagToAssign", &AutoTag::tagToAssign); }

void AutoTag::start() {
  object().visit([&](eng::Object& o) {
    if (o.compare_tag(eng::kUntagged) && o.get_component<eng::Collider>()) o.set_tag(tagToAssign);
  });
}

void AutoBlockerTag::start() {
  eng::Object* env = world().find_with_tag(tags::env);
  if (!env) {
    eng::log::print("Level Not Found");
    return;
  }
  env->visit([](eng::Object& o) {
    if (!o.compare_tag(eng::kUntagged)) return;
    if (o.get_component<eng::BoxCollider>() || o.get_component<eng::MeshCollider>()) o.set_tag(std::string(tags::blocker));
  });
}

void Parachute::describe(eng::TypeBuilder<Parachute>& t) {
  t.field("parachute", &Parachute::parachute);
  t.op("shoot", &Parachute::shoot);
}

void Parachute::start() {
  if (auto* body = object().get_component<eng::RigidBody>()) {
    body->set_use_gravity(true);
    body->set_kinematic(false);
  }
  invoke("shoot", kLanding);
}

// `start` does not switch the gunner off, so it has to be disabled beforehand if it is to hold
// fire during the fall.
void Parachute::shoot() {
  if (parachute) parachute->set_active(false);
  if (eng::Component* gunner = object().find_component(types::enemy_attacking_tower)) gunner->set_enabled(true);
}

void curveMove::describe(eng::TypeBuilder<curveMove>& t) {
  t.field("curve", &curveMove::curve);
  t.field("speed", &curveMove::speed);
  t.field("QuickSlideOnEnable", &curveMove::QuickSlideOnEnable);
  t.field("quickSlideDistance", &curveMove::quickSlideDistance);
  t.field("next_obj", &curveMove::next_obj);
  t.field("effect_completed_msg", &curveMove::effect_completed_msg);
}

// The resting place is read before `begin_slide` shifts the object; read later, the shifted place
// would become the target.
void curveMove::awake() { targetToReach = object().local_position(); }

void curveMove::begin_slide() {
  once = false;
  for (auto& o : next_obj)
    if (o) o->set_active(false);
  // Without the quick slide `incrementStep` keeps its value, so enabling a finished element again
  // does not move it, and the next `update` shows `next_obj` again.
  if (QuickSlideOnEnable) {
    object().translate(quickSlideDistance, eng::Space::Self);
    incrementStep = 0;
  }
}

void curveMove::start() {
  first_time = false;
  begin_slide();
}

void curveMove::on_enable() {
  // The first enable comes before `start`, which begins that slide itself; without this check the
  // offset would be applied twice.
  if (first_time) return;
  begin_slide();
}

void curveMove::update() {
  // Tested before the return below, so a long frame that jumps from 0.3 past 1 still shows the
  // next elements.
  if (incrementStep >= kShowNextAt && !once) {
    once = true;
    for (auto& o : next_obj)
      if (o) o->set_active(true);
    if (effect_completed_msg)
      if (eng::Object* gui = world().find_with_tag(tags::ingamegui)) gui->call(types::in_game_gui, "success_effect_completed");
  }
  if (incrementStep >= 1) return;
  if (eng::Time::time_scale() <= 0.1f) {
    incrementStep += kPausedStep;
    object().set_local_position(eng::lerp(object().local_position(), targetToReach, incrementStep));
  }
  // The blend starts from the current position, not the starting one, so the curve gives the share
  // of the remaining distance covered this frame: 100 units away with a value of 0.5 leaves 50.
  object().set_local_position(eng::lerp(object().local_position(), targetToReach, curve.evaluate(incrementStep)));
  incrementStep += speed * eng::Time::delta_time();
}

}  // namespace game
