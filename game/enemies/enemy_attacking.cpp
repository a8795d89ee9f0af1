/*
 * Drives three kinds of soldier through one loop: run to an attack spot, fire a burst, let the
 * burst end, fire again. The loop turns on await, which names an animator state. update first
 * waits for that state to begin and runs start_phase_frame, then lets check_end_state wait until
 * it is left and choose the next step. states[0] is the firing state, states[1] follows a burst
 * and states[2] is a hit taken on the run. The variants differ in their attack lists, in how they
 * shoot and in whether they run first.
 */
#include "game/enemies/enemy_attacking.h"

#include "game/enemies/enemy_bullet_mover.h"
#include "game/enemies/enemy_damage.h"
#include "game/session/game_data.h"
#include "game/session/golden_effect_controller.h"
#include "game/enemies/soldier_steps.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(enemy_attacking_1)
ENGINE_REGISTER(enemy_attacking_active_sol)
ENGINE_REGISTER(enemy_attacking_tower)

namespace {
// Within this distance the soldier has reached its attack spot.
constexpr float kArrivalDistance = 0.2f;
// Arrival is checked on every fifth frame only.
constexpr int kArrivalCheckInterval = 5;
// Every fifth bullet of a soldier goes straight at the player.
constexpr int kAimedShotInterval = 5;
constexpr float kShootingPlaybackSpeed = 0.7f;
constexpr float kHitFlagSeconds = 0.2f;
constexpr float kTrueBoolDelay = 0.005f;
}  // namespace

template <class T>
void soldier_attack::describe_common(eng::TypeBuilder<T>& t) {
  // The members belong to soldier_attack, so their pointers are cast to members of T to fit a
  // builder for the derived type.
  t.field("speed", static_cast<float T::*>(&soldier_attack::speed));
  t.field("anim_controller", static_cast<eng::Ref<eng::Animator> T::*>(&soldier_attack::anim_controller));
  t.field("bullet_prefab", static_cast<std::shared_ptr<const eng::Template> T::*>(&soldier_attack::bullet_prefab));
  t.field("bullet_fire_pos", static_cast<eng::Ref<eng::Object> T::*>(&soldier_attack::bullet_fire_pos));
  using Op = void (T::*)();
  t.op("start_attack", static_cast<Op>(&soldier_attack::start_attack));
  t.op("check_end_state", static_cast<Op>(&soldier_attack::check_end_state));
  t.op("move_to_next_pos", static_cast<Op>(&soldier_attack::move_to_next_pos));
  t.op("play_hit_2", static_cast<Op>(&soldier_attack::play_hit_2));
  t.op("make_hit_false", static_cast<Op>(&soldier_attack::make_hit_false));
  t.op("stop_movement", static_cast<Op>(&soldier_attack::stop_movement));
  t.op("start_movement", static_cast<Op>(&soldier_attack::start_movement));
  t.op("release_position", static_cast<Op>(&soldier_attack::release_position));
  t.op("make_shoot_true", static_cast<Op>(&soldier_attack::make_shoot_true));
}

void enemy_attacking_1::describe(eng::TypeBuilder<enemy_attacking_1>& t) {
  using T = enemy_attacking_1;
  describe_common(t);
  t.field("muzzle", static_cast<eng::Ref<eng::Object> T::*>(&T::muzzle));
  t.op("request_for_next_attacking_pos", static_cast<void (T::*)()>(&T::request_for_next_attacking_pos));
  t.op("true_bool", static_cast<void (T::*)()>(&T::true_bool));
  t.op("my_spawn_id", static_cast<void (T::*)(int)>(&T::my_spawn_id));
}

void enemy_attacking_active_sol::describe(eng::TypeBuilder<enemy_attacking_active_sol>& t) {
  using T = enemy_attacking_active_sol;
  describe_common(t);
  t.field("my_spawn_id_is", static_cast<int T::*>(&T::my_spawn_id_is));
  // There is no true_bool op here: this type's start_phase_frame fires directly and does not
  // schedule one.
  t.op("request_for_next_attacking_pos", static_cast<void (T::*)()>(&T::request_for_next_attacking_pos));
  t.op("start_action", &T::start_action);
}

void enemy_attacking_tower::describe(eng::TypeBuilder<enemy_attacking_tower>& t) {
  using T = enemy_attacking_tower;
  describe_common(t);
  t.field("muzzle", static_cast<eng::Ref<eng::Object> T::*>(&T::muzzle));
  t.op("true_bool", static_cast<void (T::*)()>(&T::true_bool));
  t.op("my_spawn_id", static_cast<void (T::*)(int)>(&T::my_spawn_id));
}

// ---- shared loop ----

eng::Animator* soldier_attack::animator() {
  if (!anim_controller) anim_controller = eng::Animator::find_in(object());
  return anim_controller.get();
}

std::string soldier_attack::current_state() const {
  return anim_controller ? anim_controller->state_info().name : std::string();
}

// A golden bullet halts every variant, while the end of the game halts only those whose
// stops_at_level_end says so. While this holds, update neither moves the soldier nor advances its
// animation wait.
bool soldier_attack::paused() const {
  return golden_effect_controller::is_golden_bullet || (stops_at_level_end() && game_data::is_game_end);
}

void soldier_attack::look_up_attack_lists(std::string_view tag) {
  if (eng::Object* reg = world().find_with_tag(tag)) attacking_pos_class = reg->get_component<dest_positions>();
}

void soldier_attack::take_player_and_camera() {
  player_transform = world().find_with_tag(tags::player);
  cam_transform = world().find_with_tag(tags::main_camera);
  if (!cam_transform) cam_transform = player_transform;  // a rig without a tagged camera
}

// Both flags are needed because the animator may not have entered the state yet. With
// waiting_end_state alone, check_end_state would see a different state name and take the awaited
// state as already over.
void soldier_attack::await(const std::string& state) {
  current_state_name = state;
  waiting_end_state = true;
  wait_for_anim_start = true;
}

void soldier_attack::update() {
  if (paused()) return;
  if (is_running) {
    if (target_transform) {
      eng::Vec3 goal = target_transform->position();
      step_toward(object(), goal, speed * eng::Time::delta_time());
      face_flat(object(), goal);
      if (++counter % kArrivalCheckInterval == 0 && eng::distance(object().position(), goal) <= kArrivalDistance)
        start_attack();
    } else {
      is_running = false;  // the spot is gone: fight from here
      start_attack();
    }
  }
  // start_attack sets this flag through await, so on the frame of arrival control goes straight on
  // to the wait below.
  if (!waiting_end_state) return;
  if (!wait_for_anim_start) {
    check_end_state();
    return;
  }
  // animator() has to come first: it fills anim_controller, which current_state() reads without
  // looking it up.
  if (!animator() || current_state() != current_state_name) return;
  start_phase_frame();
}

// Runs once per frame after the awaited state has begun, until temp passes the bound. From temp 0
// with a bound of 3, four frames count up to 4; the fifth takes a new aim, resets temp and clears
// wait_for_anim_start, so that check_end_state takes over on the next frame.
void soldier_attack::start_phase_frame() {
  if (temp > max_shooting_allowed) {
    temp_pos = aim_point();
    temp = 0;
    wait_for_anim_start = false;
  } else {
    ++temp;
  }
  if (pos_bool) {
    temp_pos = aim_point();
    pos_bool = false;
  }
  // wait is a one-shot permit: it is used up here, and the true_bool call scheduled below grants
  // the next one only while the animator's attack flag is set.
  if (wait) {
    wait = false;
    if (player_transform) face_flat(object(), player_transform->position());
    if (!golden_effect_controller::is_golden_bullet) fire_one_shot();
  }
  invoke("true_bool", kTrueBoolDelay);
}

// Scatters around the camera in x and y by whole units and leaves z alone. The burst bound doubles
// as the spread, so a bound of 3 gives offsets within 3 units and a longer burst also aims more
// loosely.
eng::Vec3 soldier_attack::aim_point() const {
  eng::Vec3 p = cam_transform ? cam_transform->position() : object().position();
  const int m = max_shooting_allowed;
  p.x += static_cast<float>(eng::Random::range(-m, m));
  p.y += static_cast<float>(eng::Random::range(-m, m));
  return p;
}

void soldier_attack::fire_one_shot() { fire_bullet_at(temp_pos, true, true); }

void soldier_attack::fire_bullet_at(const eng::Vec3& aim, bool set_playback_speed, bool muzzle_flash) {
  // The animation is slowed before the prefab check, so this happens even for a soldier that has
  // no bullet to fire.
  if (set_playback_speed)
    if (eng::Animator* a = animator()) a->speed = kShootingPlaybackSpeed;
  if (!bullet_prefab) return;
  // The tower and active variants stay enabled on a body until it is removed; a corpse does not shoot.
  if (auto* health = object().get_component<enemy_damage>(); health && health->is_dead) return;
  eng::Vec3 from = bullet_fire_pos ? bullet_fire_pos->position() : object().position();
  eng::Object& bullet = world().instantiate(*bullet_prefab, from, eng::kIdentity);
  auto* mover = bullet.get_component<enemy_bullet_mover>();
  if (mover) mover->target = aim;
  if (muzzle_flash && muzzle) {
    // Shots on following frames keep one flash going instead of the last one's end hiding this one.
    stop_routine(flash_);
    flash_ = start_routine(flash_muzzle());
  }
  world().send_to_tagged(tags::interactive_sound, cues::fire);
  // Replaces the scattered aim set above when the count reaches 5, 10 and so on. The count also
  // rises for bullets without a mover.
  if (++bullet_count % kAimedShotInterval == 0 && mover && player_transform)
    mover->target = player_transform->position();
}

eng::Routine soldier_attack::flash_muzzle() {
  // The coroutine keeps its own handle and tests it again after the wait, since the muzzle may be
  // gone by then.
  eng::Ref<eng::Object> flash = muzzle;
  flash->set_active(true);
  co_await eng::WaitSeconds{muzzle_flash_seconds()};
  if (flash) flash->set_active(false);
}

void soldier_attack::true_bool() {
  if (eng::Animator* a = animator(); a && a->get_bool("attack")) wait = true;
}

void soldier_attack::start_attack() {
  is_running = false;
  // The bound is drawn before the first aim is taken, because aim_point uses it as the spread.
  max_shooting_allowed = draw_burst_bound();
  // Each burst aims with its own spread from its first shot on, not with the last burst's.
  pos_bool = true;
  if (eng::Animator* a = animator()) {
    a->set_bool("hide", true);
    a->set_bool("attack", true);
    a->set_bool("shoot", true);
  }
  await(states[0]);
  if (player_transform) face_flat(object(), player_transform->position());
}

// Does nothing while the awaited state is still playing. Leaving states[0] repeats it or ends the
// burst, leaving states[1] starts a new burst, and leaving states[2] resumes the run to the same
// target.
void soldier_attack::check_end_state() {
  if (current_state() == current_state_name) return;
  eng::Animator* a = animator();
  if (current_state_name == states[0]) {
    // With a bound of 3, the first three exits wait for states[0] again and the fourth ends the
    // burst.
    if (++shoot_counter > max_shooting_allowed) {
      shoot_counter = 0;
      // Drops a permit not yet used. With the attack flag cleared below, true_bool cannot grant
      // another until start_attack sets the flag again.
      wait = false;
      if (a) {
        a->set_bool("shoot", false);
        a->set_bool("attack", false);
      }
      await(states[1]);
    } else {
      await(states[0]);
    }
  } else if (current_state_name == states[1]) {
    waiting_end_state = false;
    start_attack();
  } else if (current_state_name == states[2]) {
    waiting_end_state = false;
    is_running = true;
    if (a) a->set_bool("being_hit", false);
  }
}

void soldier_attack::move_to_next_pos() {
  is_running = true;
  if (eng::Animator* a = animator()) {
    a->set_bool("running", true);
    a->set_float("rand_running", 0);
  }
}

void soldier_attack::request_for_next_attacking_pos() {
  if (!attacking_pos_class) {
    eng::log::print(type().name + ": no attack positions in the level");
    return;
  }
  // An id outside the lists falls back to the first list. Of the chosen list only entry 0 is used
  // as the attack spot.
  class_of_trans* list = list_for_start_point(attacking_pos_class->array_class_of_trans, my_spawn_id_is, type().name.c_str());
  if (!list || !list->at(0)) {
    eng::log::print(type().name + ": the attack list is empty");
    return;
  }
  target_transform = list->at(0);
  move_to_next_pos();
}

// A standing soldier only shows the hit for 0.2 s and its burst goes on. A running one stops and
// awaits states[2]; check_end_state then clears the flag and sets it running again.
void soldier_attack::play_hit_2() {
  eng::Animator* a = animator();
  if (!is_running) {
    if (a) a->set_bool("being_hit", true);
    invoke("make_hit_false", kHitFlagSeconds);
    return;
  }
  is_running = false;
  if (a) a->set_bool("being_hit", true);
  await(states[2]);
}

void soldier_attack::make_hit_false() {
  if (eng::Animator* a = animator()) a->set_bool("being_hit", false);
}

// ---- enemy_attacking_1 ----

void enemy_attacking_1::awake() { look_up_attack_lists(tags::dest_pos); }

void enemy_attacking_1::start() {
  // A second try, in case the tagged registry could not be found during awake.
  if (!attacking_pos_class) look_up_attack_lists(tags::dest_pos);
  request_for_next_attacking_pos();
  take_player_and_camera();
}

// ---- enemy_attacking_active_sol ----

void enemy_attacking_active_sol::awake() { look_up_attack_lists(tags::dest_pos_active); }

void enemy_attacking_active_sol::on_enable() {
  // Makes the soldier a root object as soon as it is enabled, because shots and blasts find a
  // soldier by its own root.
  if (object().parent()) object().set_parent(nullptr);
}

void enemy_attacking_active_sol::start() {
  if (!attacking_pos_class) look_up_attack_lists(tags::dest_pos_active);
  request_for_next_attacking_pos();
  take_player_and_camera();
}

// Fires once per entry into states[0], since clearing wait_for_anim_start at once hands the next
// frame to check_end_state. With a bound of 3 that makes four passes and so four shots. The other
// states pass through without a shot.
void enemy_attacking_active_sol::start_phase_frame() {
  wait_for_anim_start = false;
  if (current_state_name != states[0]) return;
  if (player_transform) face_flat(object(), player_transform->position());
  if (golden_effect_controller::is_golden_bullet) return;
  eng::Vec3 aim = cam_transform ? cam_transform->position() : object().position();
  // The spread is fixed instead of following the burst bound: up to 2 units sideways, and from 1.5
  // below to 0.5 above the camera.
  aim.x += static_cast<float>(eng::Random::range(-2, 2));
  aim.y += eng::Random::range(-1.5f, 0.5f);
  fire_bullet_at(aim, false, false);
}

// ---- enemy_attacking_tower ----

void enemy_attacking_tower::start() {
  // The player must be known before start_attack, which turns the tower's soldier towards it. No
  // attack spot is requested, so firing begins in place.
  take_player_and_camera();
  start_attack();
}

}  // namespace game
