/*
 * Moves a soldier by two independent mechanisms in update: walking toward target_transform, and
 * waiting for a named animator state to begin and then end. Each arrival or hit starts a wait
 * through await, and check_end_state picks what follows: the next route point, a reaction, or the
 * hand-over to the attack behaviour. The subclasses differ in how they start, how they answer the
 * alarm and which attack they enable. Once handed over, this component is disabled.
 */
#include "game/enemies/enemy_movement2.h"

#include "game/enemies/enemy_attacking.h"
#include "game/session/golden_effect_controller.h"
#include "game/enemies/soldier_steps.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(enemy_movement2)
ENGINE_REGISTER(enemy_movement_tower)
ENGINE_REGISTER(enemy_movement_tower_island)

namespace {
constexpr float kArrivalDistance = 0.2f;
constexpr int kArrivalCheckInterval = 5;
constexpr float kWalkingSpeed = 0.2f;   // "mover_speed" while walking
constexpr float kStandingSpeed = 0.1f;  // "mover_speed" while idling at a point
// Below this "mover_speed" the soldier is standing in an idle.
constexpr float kIdleBelow = 0.11f;
// The first patrol request waits a little so that a wave does not set off in lockstep.
constexpr float kFirstRequestMin = 0.01f;
constexpr float kFirstRequestMax = 0.3f;
}  // namespace

// The members belong to the base class while the builder expects members of T, hence the casts;
// each subclass registers the same fields and operations this way.
template <class T>
void soldier_patrol::describe_common(eng::TypeBuilder<T>& t) {
  t.field("speed", static_cast<float T::*>(&soldier_patrol::speed));
  t.field("anim_controller", static_cast<eng::Ref<eng::Animator> T::*>(&soldier_patrol::anim_controller));
  using Op = void (T::*)();
  t.op("start_action", static_cast<Op>(&soldier_patrol::start_action));
  t.op("hit_play_2", static_cast<Op>(&soldier_patrol::hit_play_2));
  t.op("my_spawn_id", static_cast<void (T::*)(int)>(&soldier_patrol::my_spawn_id));
  t.op("request_for_next_pos", static_cast<Op>(&soldier_patrol::request_for_next_pos));
  t.op("move_to_next_pos", static_cast<Op>(&soldier_patrol::move_to_next_pos));
  t.op("play_idle_anim", static_cast<Op>(&soldier_patrol::play_idle_anim));
  t.op("check_end_state", static_cast<Op>(&soldier_patrol::check_end_state));
  t.op("start_movement", static_cast<Op>(&soldier_patrol::start_movement));
  t.op("stop_movement", static_cast<Op>(&soldier_patrol::stop_movement));
  t.op("release_position", static_cast<Op>(&soldier_patrol::release_position));
}

void enemy_movement2::describe(eng::TypeBuilder<enemy_movement2>& t) { describe_common(t); }
void enemy_movement_tower::describe(eng::TypeBuilder<enemy_movement_tower>& t) { describe_common(t); }
void enemy_movement_tower_island::describe(eng::TypeBuilder<enemy_movement_tower_island>& t) {
  describe_common(t);
}

// ---- shared ----

eng::Animator* soldier_patrol::animator() {
  if (!anim_controller) anim_controller = eng::Animator::find_in(object());
  return anim_controller.get();
}

float soldier_patrol::mover_speed() {
  eng::Animator* a = animator();
  return a ? a->get_float("mover_speed") : 0.f;
}

// Reads the reference directly, being const, so it gives an empty name until animator() has found
// the component.
std::string soldier_patrol::current_state() const {
  return anim_controller ? anim_controller->state_info().name : std::string();
}

void soldier_patrol::look_up_registries() {
  if (eng::Object* reg = world().find_with_tag(tags::dest_wand)) {
    wandering_class_trans = reg->get_component<array_class_of_trans>();
    normal_pos_distributor = reg->get_component<position_distributor>();
  }
}

// Starts a two-stage wait: first for the state to begin, then for it to end. Without the first
// stage, the frames before the animator switches would look like the state had already finished.
void soldier_patrol::await(const std::string& state) {
  current_state_name = state;
  waiting_end_state = true;
  wait_for_anim_start = true;
}

void soldier_patrol::update() {
  // A golden bullet freezes waits as well as walking, since the whole update is skipped.
  if (golden_effect_controller::is_golden_bullet) return;
  // stop_movement left this mark; walking resumes in the first update after the freeze. A soldier
  // with no target, such as one that never patrolled, drops the flag again just below.
  if (golden_bullet_start) {
    golden_bullet_start = false;
    is_normal_moving = true;
  }
  if (is_normal_moving) {
    if (!target_transform) {
      is_normal_moving = false;
    } else {
      eng::Vec3 goal = target_transform->position();
      step_toward(object(), goal, speed * eng::Time::delta_time());
      face_flat(object(), goal);
      // The distance is tested on every fifth walking frame only, so a soldier may take a few more
      // steps at its goal before it idles.
      if (++counter % kArrivalCheckInterval == 0 && eng::distance(object().position(), goal) <= kArrivalDistance) {
        is_normal_moving = false;
        play_idle_anim();
      }
    }
  }
  if (!waiting_end_state) return;
  if (wait_for_anim_start) {
    // animator() comes first because it fills the reference that current_state() reads.
    if (animator() && current_state() == current_state_name) wait_for_anim_start = false;
    return;
  }
  check_end_state();
}

void soldier_patrol::request_for_next_pos() {
  if (!wandering_class_trans) {
    eng::log::print(type().name + ": no patrol routes in the level");
    return;
  }
  class_of_trans* route =
      list_for_start_point(wandering_class_trans->class_of_trans_array, my_spawn_id_is, type().name.c_str());
  if (!route || route->count() == 0) {
    eng::log::print(type().name + ": the patrol route is empty");
    return;
  }
  // Starts at -1, so a route of three points is visited as 0, 1, 2, 0 and so on.
  switcher = switcher + 1 >= route->count() ? 0 : switcher + 1;
  next_pos_is(route->at(switcher), switcher);
}

void soldier_patrol::next_pos_is(eng::Object* target_transform_is, int) {
  target_transform = target_transform_is;
  move_to_next_pos();
}

void soldier_patrol::move_to_next_pos() {
  if (eng::Animator* a = animator()) a->set_float("mover_speed", kWalkingSpeed);
  is_normal_moving = true;
}

void soldier_patrol::play_idle_anim() {
  if (eng::Animator* a = animator()) {
    a->set_float("rand_idle", static_cast<float>(eng::Random::range(0, 3)));
    a->set_float("mover_speed", kStandingSpeed);
  }
  // When this idle ends, check_end_state requests the next point, which closes the patrol loop.
  await(states[0]);
}

void soldier_patrol::play_reaction() {
  is_chukanna = true;
  if (eng::Animator* a = animator()) {
    a->set_bool("being_react", true);
    a->set_float("rand_reaction", eng::Random::range(0, 3) == 1 ? 1.f : 0.f);
  }
  await(states[2]);
}

// Does nothing while the awaited state is still playing. Also callable by name, in which case it
// skips the wait for the state to begin.
void soldier_patrol::check_end_state() {
  if (current_state() == current_state_name) return;
  eng::Animator* a = animator();
  // Cleared before the branches because play_reaction starts a new wait; clearing it afterwards
  // would cancel that wait and the soldier would never be handed over.
  waiting_end_state = false;
  if (current_state_name == states[0]) {
    if (a) a->set_float("mover_speed", kWalkingSpeed);
    request_for_next_pos();
  } else if (current_state_name == states[1]) {
    if (a) a->set_bool("being_hit", false);
    if (is_chukanna) return;  // already reacted once: it stands
    play_reaction();
  } else if (current_state_name == states[2]) {
    if (a) a->set_bool("being_react", false);
    hand_over();
  } else if (current_state_name == states[3]) {
    if (a) {
      a->set_float("mover_speed", kWalkingSpeed);
      a->set_bool("being_hit", false);
    }
    hand_over();
  }
}

// A walking soldier stops and goes through hit_state and then a reaction before the hand-over; a
// standing one (0.1 is below 0.11) plays hit_state_2 and is handed over directly. One that is
// neither, for example reacting with the speed still at 0.2, is only marked as hit.
void soldier_patrol::hit_play_2() {
  is_hitted = true;
  eng::Animator* a = animator();
  if (is_normal_moving) {
    is_normal_moving = false;
    if (a) a->set_bool("being_hit", true);
    await(states[1]);
  } else if (mover_speed() < kIdleBelow) {
    if (a) a->set_bool("being_hit", true);
    await(states[3]);
  }
}

template <class A>
void soldier_patrol::hand_over_to() {
  // A patrol request still pending from start must not set the soldier walking after its attack
  // has taken over.
  cancel_invoke("request_for_next_pos");
  set_enabled(false);
  if (A* attack = object().get_component<A>()) {
    // The attack is enabled before it receives the start point id, so code that runs during
    // enabling does not see the id yet.
    attack->set_enabled(true);
    attack->my_spawn_id_is = my_spawn_id_is;
  }
}

void soldier_patrol::tower_alarm() {
  // A hit soldier is left to its hit animation, whose end leads to the hand-over.
  if (is_hitted) return;
  if (is_normal_moving) {
    is_normal_moving = false;
    if (!is_chukanna) play_reaction();
  }
  if (eng::Animator* a = animator()) a->set_bool("being_hit", false);
  // Does not wait for a reaction started above: this component is disabled at once, so its end is
  // not watched.
  hand_over();
}

// ---- enemy_movement2 ----

void enemy_movement2::start() {
  look_up_registries();
  // The delay is drawn per soldier between 0.01 and 0.3 seconds.
  invoke("request_for_next_pos", eng::Random::range(kFirstRequestMin, kFirstRequestMax));
}

// A walking soldier reacts first and check_end_state hands it over later; a standing one is handed
// over at once. A second alarm during the reaction changes nothing, because walking is off and the
// speed is still 0.2.
void enemy_movement2::start_action() {
  if (is_hitted) return;
  if (is_normal_moving) {
    is_normal_moving = false;
    if (!is_chukanna) play_reaction();
    return;
  }
  if (mover_speed() < kIdleBelow) {
    if (eng::Animator* a = animator()) {
      a->set_float("mover_speed", kWalkingSpeed);
      a->set_bool("running", true);
      a->set_bool("being_hit", false);
    }
    hand_over();
  }
}

void enemy_movement2::hand_over() { hand_over_to<enemy_attacking_1>(); }

// ---- tower variants ----

void enemy_movement_tower::awake() {
  // Makes the soldier its own root, so root() called from it or its children ends here and not at
  // a former ancestor.
  if (object().parent()) object().set_parent(nullptr);
}

// No patrol request is scheduled, which is what keeps a tower soldier in place.
void enemy_movement_tower::start() { look_up_registries(); }

void enemy_movement_tower::hand_over() { hand_over_to<enemy_attacking_tower>(); }

// Same start as the other tower variant, but this one keeps its parent.
void enemy_movement_tower_island::start() { look_up_registries(); }

void enemy_movement_tower_island::hand_over() { hand_over_to<enemy_attacking_tower>(); }

}  // namespace game
