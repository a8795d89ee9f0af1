/*
 * Drives a soldier through flags that update checks every frame. Requests go to a registry, which
 * answers through the set_next_ overrides; those store the spot and its index and set the agent
 * going. The arrival checks then halt the soldier and set animator bools, and later frames watch
 * the state tags to learn that an animation began or ended, which leads to the next request.
 * start_firing switches from wandering to firing for good, and death gives both spots back and
 * removes the agent.
 */
#include "game/enemies/enemy_movement1.h"

#include "game/enemies/dest_positions.h"
#include "game/enemies/enemy_damage.h"
#include "game/enemies/position_distributor.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(enemy_movement1)

namespace {
// Animator bools and state tags of the navigating soldier.
constexpr const char* kLookHereThere = "look_here_there";
constexpr const char* kIdleLook = "idle_look";
constexpr const char* kScaredRun = "scared_run";
constexpr const char* kCrouch = "crouch";
constexpr const char* kOneFrame = "one_frame";
constexpr const char* kIdlePillar = "idle_pillar";
constexpr const char* kAfterPillarRun = "after_pillar_run";
constexpr const char* kStartFireForPillar = "start_fire_for_pillar";
constexpr const char* kAfterFireSimpleRun = "after_fire_simple_run";
constexpr const char* kLookHereThereTag = "look_here_there_tag";
constexpr const char* kIdleLookTag = "idle_look_tag";
constexpr const char* kFiringStandTag = "firing_stand_tag";
constexpr const char* kIdleForPillarTag = "idle_for_pillar";
constexpr const char* kHitTag = "hit_tag";
constexpr int kCheckEvery = 4;  // a check runs when its counter passes this: every fifth frame
}  // namespace

void enemy_movement1::describe(eng::TypeBuilder<enemy_movement1>& t) {
  t.field("anim", &enemy_movement1::anim);
  t.op("start_firing", &enemy_movement1::start_firing);
  t.op("move_firing_positions", &enemy_movement1::move_firing_positions);
  t.op("golden_shot_stop_navmesh_agent", &enemy_movement1::golden_shot_stop_navmesh_agent);
}

bool enemy_movement1::tagged(std::string_view tag) const { return anim && anim->state_info().is_tag(tag); }

void enemy_movement1::set_bool(std::string_view name, bool v) {
  if (anim) anim->set_bool(name, v);
}

void enemy_movement1::halt() {
  if (!navmesh) return;
  navmesh->reset_path();
  navmesh->stop();
}

void enemy_movement1::face_player() {
  if (!player_look_pos) return;
  eng::Vec3 d = player_look_pos->position() - object().position();
  // Height is dropped so the soldier turns without tilting; the length test below avoids
  // normalizing a zero vector when the player is directly above or below.
  d.y = 0;
  if (eng::length(d) < 1e-5f) return;
  object().set_rotation(eng::look_rotation(eng::normalized(d)));
}

// Called again before each firing request, so a registry that was absent at start is still picked
// up later.
void enemy_movement1::get_destination_position_script() {
  if (dest_positions_script) return;
  if (eng::Object* reg = world().find_with_tag(tags::dest_pos)) dest_positions_script = reg->get_component<dest_positions>();
}

void enemy_movement1::start() {
  anim = eng::Animator::find_in(object());
  navmesh = object().get_component<eng::NavMeshAgent>();
  en_dam = object().get_component<enemy_damage>();
  if (eng::Object* reg = world().find_with_tag(tags::dest_wand)) pos_dest = reg->get_component<position_distributor>();
  player_look_pos = world().find_with_tag(tags::player);
  get_destination_position_script();
  if (!navmesh) eng::log::print("enemy_movement1 on '" + object().path() + "': no navigation agent; it stands still");
  else if (!eng::NavSystem::of(world()).mesh())
    eng::log::print("enemy_movement1 on '" + object().path() + "': no walkable surface is baked here; it stands still");
  // Comes last because it needs pos_dest. Without a wandering registry nothing is requested and
  // the soldier stays put until the alarm.
  ask_for_wandering();
}

void enemy_movement1::ask_for_wandering() {
  // The index already held goes along with the request; it is -1 the first time.
  if (pos_dest) pos_dest->get_random_position(*this, recieve_pos_wand);
}

void enemy_movement1::ask_for_firing() {
  get_destination_position_script();
  if (dest_positions_script) dest_positions_script->get_random_position_for_firing(*this, recieve_pos_firing);
  else eng::log::print("enemy_movement1 on '" + object().path() + "': no firing registry (dest_pos)");
}

// Wandering answer. One that arrives after the alarm is dropped, so it cannot replace the firing
// destination on the agent.
void enemy_movement1::set_next_firing_pos(eng::Object* next_position, int next_point_index) {
  if (firing_mode_activated) return;  // the spot stays ours all the same
  recieve_pos_wand = next_point_index;
  target_transform = next_position;
  if (stop_next_pos || !next_position) return;
  if (navmesh) {
    navmesh->set_destination(next_position->position());
    navmesh->resume();
  }
  target_point_wand = next_position->position();
}

void enemy_movement1::set_next_firing_pos_for_firing(eng::Object* next_position, int next_point_index) {
  // The index is still -1 on the first assignment, so that one is not counted: three assignments
  // in a row add 2 to cover_moves.
  if (recieve_pos_firing >= 0) cover_moves += 1;
  recieve_pos_firing = next_point_index;
  target_transform_for_firing = next_position;
  firing_history_.push_back(next_point_index);
  // The spot is only stored here; move_firing_positions sends the agent there after the 0.1 second
  // delay.
  invoke("move_firing_positions", kSetOffDelay);
}

void enemy_movement1::move_firing_positions() {
  // The delayed call may arrive after the soldier has died, when the agent is already gone.
  if (is_soldier_dead) return;
  if (firing_mode_activated) set_bool(kScaredRun, true);
  set_bool(kCrouch, false);
  eng::Object* spot = target_transform_for_firing.get();
  if (!spot) {
    eng::log::print("enemy_movement1 on '" + object().path() + "': firing position " +
                    std::to_string(recieve_pos_firing) + " is not set");
    return;
  }
  if (navmesh) navmesh->set_destination(spot->position());
  // Lets check_firing_arrival work again for the new spot, since it returns early while this flag
  // is set.
  crouching = false;
  if (navmesh) navmesh->resume();
  target_point_firing = spot->position();
  // Until this is set target_point_firing is still the zero vector, and the arrival check must not
  // measure against it.
  firing_assigned_ = true;
}

void enemy_movement1::start_firing() {
  set_bool(kAfterFireSimpleRun, false);
  set_bool(kLookHereThere, false);
  set_bool(kIdleLook, false);
  set_bool(kScaredRun, true);
  firing_mode_activated = true;
  stop_next_pos = true;
  firsttime_look_towards_player_bool = true;
  if (!tagged(kHitTag)) set_bool(kScaredRun, true);
  // Despite its name the flag is true until the first alarm. Repeated alarms set the bools again
  // but neither restart the weapon mount nor request another spot.
  if (!is_firing_mode_already_on) return;
  is_firing_mode_already_on = false;
  // The soldier's weapon mount, if its template has one, opens fire with the alarm.
  if (eng::Component* mount = object().find_component_in_children(types::enemy_weapon_controller)) mount->call("start_firing");
  ask_for_firing();
}

void enemy_movement1::golden_shot_stop_navmesh_agent() { halt(); }

// False in a registry's lock array marks a spot as free. The range tests cover an index of -1 and
// arrays shorter than the index, and resetting both to -1 makes a second call harmless.
void enemy_movement1::release_spots() {
  // A dead soldier gives its spots back, so long levels do not run the registries dry.
  if (pos_dest && recieve_pos_wand >= 0 && recieve_pos_wand < static_cast<int>(pos_dest->pos_free_lock_wand.size()))
    pos_dest->pos_free_lock_wand[static_cast<size_t>(recieve_pos_wand)] = false;
  if (dest_positions_script && recieve_pos_firing >= 0 &&
      recieve_pos_firing < static_cast<int>(dest_positions_script->pos_free_lock_fired.size()))
    dest_positions_script->pos_free_lock_fired[static_cast<size_t>(recieve_pos_firing)] = false;
  recieve_pos_wand = recieve_pos_firing = -1;
}

void enemy_movement1::stop_nav_mesh() {
  if (navmesh && navmesh->has_path()) {
    navmesh->stop();
    navmesh->reset_path();
  }
  // Must run while the stored indices are still valid; afterwards the agent is destroyed and this
  // component disabled, which ends its updates.
  release_spots();
  if (navmesh) {
    navmesh->set_enabled(false);
    world().destroy(*navmesh);
  }
  set_enabled(false);
}

// Detects arrival at a wandering spot. The bool is set again at each check until the animator
// really enters the tagged state; only then does seeing_around turn true, so a slow transition is
// not mistaken for a finished look-around.
void enemy_movement1::check_wander_arrival() {
  if (++counter <= kCheckEvery) return;
  counter = 0;
  if (recieve_pos_wand < 0 || seeing_around || firing_mode_activated) return;
  if (eng::distance(object().position(), target_point_wand) > kArrivalDistance) return;
  halt();
  bool first = altering_look_here_there == 0;
  set_bool(first ? kLookHereThere : kIdleLook, true);
  if (tagged(first ? kLookHereThereTag : kIdleLookTag)) seeing_around = true;
}

// Second half of the look-around: once the state entered above has been left, the bool is cleared,
// the other of the two animations is chosen for the next stop (0, 1, 0, ...) and a new spot is
// requested.
void enemy_movement1::check_look_around_end() {
  bool first = altering_look_here_there == 0;
  const char* tag = first ? kLookHereThereTag : kIdleLookTag;
  if (!seeing_around) return;
  if (tagged(tag)) return;
  seeing_around = false;
  set_bool(first ? kLookHereThere : kIdleLook, false);
  altering_look_here_there = first ? 1 : 0;
  ask_for_wandering();
}

// Arrival at the firing spot, repeated every fifth frame while the soldier is there and not yet in
// the firing stand. A spot without target_properties, or with neither kind set, counts as open:
// the run bools are cleared and no cover bool is set.
void enemy_movement1::check_firing_arrival() {
  if (++counter_firing_mode <= kCheckEvery) return;
  counter_firing_mode = 0;
  // Behind a pillar the pillar steps lead; stopping here again would hold the soldier at the
  // pillar instead of letting it step out.
  if (!firing_assigned_ || crouching || pillar_bool) return;
  if (eng::distance(object().position(), target_point_firing) > kArrivalDistance) return;
  halt();
  set_bool(kAfterFireSimpleRun, false);
  set_bool(kScaredRun, false);
  target_properties* kind = target_transform_for_firing ? target_transform_for_firing->get_component<target_properties>() : nullptr;
  if (kind && kind->is_blocker) {
    set_bool(kCrouch, true);
    // Set for blockers here and for pillars after the step-out; move_on clears it when the soldier
    // leaves.
    set_bool(kOneFrame, true);
    set_bool(kAfterFireSimpleRun, false);
  } else if (kind && kind->is_pillar) {
    target_pro_script = kind;
    set_bool(kCrouch, false);
    set_bool(kIdlePillar, true);
    halt();
    // Waits for the pillar idle to have begun before pillar_steps may start the step-out, which
    // then happens in the same frame because update calls it next.
    if (tagged(kIdleForPillarTag)) pillar_bool = true;
  }
  // crouching really records that the firing stand was seen. It stops further arrival checks until
  // count_firing_cycles notices that the stand has been left.
  if (tagged(kFiringStandTag)) crouching = true;
}

void enemy_movement1::pillar_steps() {
  // Step-out, once in the soldier's life.
  if (pillar_bool && !one_time) {
    rec_pos_pillar = target_pro_script ? target_pro_script->get_pillar_new_destination() : nullptr;
    if (navmesh) navmesh->reset_path();
    if (navmesh && rec_pos_pillar) {
      navmesh->set_destination(rec_pos_pillar->position());
      navmesh->resume();
    }
    set_bool(kIdlePillar, false);
    set_bool(kAfterPillarRun, true);
    one_time = true;
  }
  // Arrival at the pillar's firing spot.
  if (++counter_pillar > kCheckEvery && pillar_bool) {
    // The counter rises every frame but is reset only while pillar_bool is set, so if it is
    // already past 4 the first check runs in the very frame pillar_bool turns true.
    counter_pillar = 0;
    if (rec_pos_pillar && eng::distance(object().position(), rec_pos_pillar->position()) < kPillarSpotDistance) {
      face_player();
      halt();
      set_bool(kAfterPillarRun, false);
      set_bool(kStartFireForPillar, true);
      set_bool(kOneFrame, true);
    }
    // Remembers that the firing stand was reached, so that frames before the first shot are not
    // counted below.
    if (tagged(kFiringStandTag)) pillar_check = true;
  }
  // Frames counted outside the firing stand.
  if (pillar_bool && pillar_check && !tagged(kFiringStandTag)) {
    eng::log::print("print for fire, for pillar");
    if (firsttime_look_towards_player_bool) {
      face_player();
      firsttime_look_towards_player_bool = false;
    }
    // Adds one per frame outside the stand, unlike count_firing_cycles, which adds one per exit
    // from it. Fifteen such frames, consecutive or not, end the stay at the pillar.
    fifteen_times_pillar += 1;
    set_bool(kCrouch, false);
  }
  if (fifteen_times_pillar == kCyclesPerPosition) {
    fifteen_times_pillar = 0;
    pillar_bool = false;
    move_on();
  }
}

// Counts a cycle when the firing stand has been entered and left again. Clearing crouching re-arms
// check_firing_arrival, which at a blocker sets the crouch bool again, so stand and cover
// alternate until the fifteenth exit calls move_on.
void enemy_movement1::count_firing_cycles() {
  if (crouching && !tagged(kFiringStandTag)) {
    // The soldier turns to the player once per alarm; start_firing sets the flag again.
    if (firsttime_look_towards_player_bool) {
      face_player();
      firsttime_look_towards_player_bool = false;
    }
    eng::log::print("print for fire, for blocker");
    crouching = false;
    fifteen_times += 1;
    set_bool(kCrouch, false);
  }
  if (fifteen_times == kCyclesPerPosition) {
    fifteen_times = 0;
    crouching = false;
    move_on();
  }
}

void enemy_movement1::move_on() {
  set_bool(kOneFrame, false);
  set_bool(kStartFireForPillar, false);
  set_bool(kAfterFireSimpleRun, true);
  // Stays in force for all later runs, as the speed is not set back here.
  if (navmesh) navmesh->speed = kRunOnSpeed;
  // The old index is still held at this point, which is how the answer is recognised as a move
  // rather than a first assignment.
  ask_for_firing();
}

void enemy_movement1::update() {
  if (is_soldier_dead) return;
  // Death is polled from the health component. The flag is set first, then the agent is torn down,
  // and no movement step runs in that frame or later.
  if (en_dam && en_dam->is_dead) {
    is_soldier_dead = true;
    stop_nav_mesh();
    return;
  }
  check_wander_arrival();
  check_look_around_end();
  // This order matters: an arrival found here can be acted on by the two steps below in the same
  // frame, while a firing stand just seen is not counted as left.
  check_firing_arrival();
  pillar_steps();
  count_firing_cycles();
}

}  // namespace game
