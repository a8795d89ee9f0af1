/*
 * Runs a level's waves as a small state machine stepped by update(): wait until few enough enemies
 * remain, draw a wave size, release one soldier per frame, then count the wave and add heavy
 * units. awake() settles the level index first, since the table lookups in start() and later
 * depend on it. Vehicles go through release_vehicle(), whether a wave or a delayed invoke asks for
 * them, and each kind keeps one rotating start index.
 */
#include "game/enemies/enemy_spawner.h"

#include <algorithm>
#include <string>

#include "engine/platform/prefs_store.h"
#include "game/session/GameManager.h"
#include "game/ui/InGameGUI.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(enemy_spawner)

void enemy_spawner::describe(eng::TypeBuilder<enemy_spawner>& t) {
  t.field("number_of_waves", &enemy_spawner::number_of_waves);
  t.field("max_number_of_waves", &enemy_spawner::max_number_of_waves);
  t.field("number_of_helis", &enemy_spawner::number_of_helis);
  t.field("number_of_humvees", &enemy_spawner::number_of_humvees);
  t.field("number_of_tank", &enemy_spawner::number_of_tank);
  t.field("enemy_soldier_prefab", &enemy_spawner::enemy_soldier_prefab);
  t.field("heli_prefab", &enemy_spawner::heli_prefab);
  t.field("humvee_prefab", &enemy_spawner::humvee_prefab);
  t.field("tank_prefab", &enemy_spawner::tank_prefab);
  t.field("number_of_heavy_objects", &enemy_spawner::number_of_heavy_objects);
  t.op("make_heli", &enemy_spawner::make_heli);
  t.op("make_humvee", &enemy_spawner::make_humvee);
  t.op("make_tank", &enemy_spawner::make_tank);
  t.op("invoke_humvees", &enemy_spawner::invoke_humvees);
  t.op("invoke_tanks", &enemy_spawner::invoke_tanks);
  t.op("invoke_heli", &enemy_spawner::invoke_heli);
}

namespace {
bool within(const std::vector<int>& t, int i) { return i >= 0 && i < static_cast<int>(t.size()); }
}  // namespace

bool enemy_spawner::test_mode() const { return GameManager::game_mode == 0; }

int enemy_spawner::table(const std::vector<int>& t) const {
  return within(t, level_no) ? t[static_cast<size_t>(level_no)] : 0;
}

// Level 0 in GameManager is read as level 1, and the weapon trial then overrides either with index
// 0. With 2 helicopters, 3 humvees and 4 saved missiles the allowance ends as 2 + 3 + 4 = 9.
void enemy_spawner::awake() {
  level_no = GameManager::level_no == 0 ? 1 : GameManager::level_no;
  if (test_mode()) level_no = 0;

  if (within(number_of_helis, level_no) && within(number_of_humvees, level_no)) {
    max_rockets = table(number_of_helis) + table(number_of_humvees);
  } else {
    max_rockets = kFallbackRockets;
    eng::log::print("problem is with the level number and array in enemy_spawner");
  }
  eng::PrefsStore& p = eng::prefs();
  if (!p.has_key(keys::saved_missiles)) p.set_int(keys::saved_missiles, 0);
  if (eng::Object* hud = world().find_with_tag(tags::ingamegui)) gui_script = hud->get_component<InGameGUI>();
  // The HUD total is taken before the saved missiles are added, so in that example it receives 5
  // while max_rockets becomes 9.
  if (gui_script) gui_script->total_level_rockets = max_rockets;
  else eng::log::print("enemy spawner::: issue in finding ingamegui script");
  max_rockets += p.get_int(keys::saved_missiles);
}

// A missing tag or component leaves the list null with length 0, which release_vehicle() later
// reports and refuses. Passing null for first_index skips the random draw of a first entry.
void enemy_spawner::take_list(const char* tag, eng::Ref<class_of_trans>& list, int& length, int* first_index) {
  list.reset();
  if (eng::Object* o = world().find_with_tag(tag)) list = o->get_component<class_of_trans>();
  length = list ? list->count() : 0;
  if (first_index) *first_index = eng::Random::range(0, length);
}

void enemy_spawner::start() {
  can_gen_enemies = false;
  waves_completed = false;
  if (eng::Object* env = world().find_with_tag(tags::env))
    start_positions_script = env->get_component<array_start_pos>();
  max_start_pos = start_positions_script ? static_cast<int>(start_positions_script->array_enemy_pos.size()) : 0;
  // Without an entry this is 0, so the first update() already counts the waves as completed.
  max_waves = table(number_of_waves);
  if (!within(number_of_waves, level_no))
    eng::log::print("enemy spawner::: number of waves is not defined for level index " + std::to_string(level_no));
  current_wave = 0;
  take_list("humvee_spawn_pos", start_pos_script, max_humvee_start_pos, &humvee_rand_pos);
  take_list("tank_spawn_pos", start_pos_script_tank, max_tank_start_pos, &tank_rand_pos);
  take_list("heli_spawn_pos", heli_start_pos, max_heli_start_pos, &ran_heli_start_pos);
  int end_count = 0;
  take_list("tank_end_pos", tank_end_pos, end_count, nullptr);
  if (within(max_number_of_waves, level_no)) {
    max_of_wave = table(max_number_of_waves);
  } else {
    max_of_wave = eng::Random::range(10, 15);
    eng::log::print("maximum number of waves is not defined in aray");
  }
}

// Each call takes one step. A wave of 3 uses one frame to begin, three to release soldiers and a
// fifth to raise current_wave and send the heavy units, after which the wait for the field to
// clear resumes.
void enemy_spawner::update() {
  if (current_wave >= max_waves) {
    all_waves_released();
    return;
  }
  if (!can_gen_enemies) {
    // counter is not reset between waves, so the pause comes only before the first check: calls 1
    // to 4 return and the fifth counts enemies.
    if (++counter < kFramesBeforeFirstCheck) return;
    size_t left = world().find_all_with_tag(tags::enemy_soldier).size() + world().find_all_with_tag(tags::enemy).size();
    if (left > static_cast<size_t>(min_enemies)) return;
    begin_wave();
    return;
  }
  if (number_to_generate > 0) {
    release_soldier();
    return;
  }
  ++current_wave;
  can_gen_enemies = false;
  release_heavy_units();
  if (current_wave >= max_waves) GameManager::waves_completed = true;
}

// The member flag latches on the first call, so later frames do not force GameManager's flag back
// to true if it is cleared.
void enemy_spawner::all_waves_released() {
  if (!waves_completed) GameManager::waves_completed = true;
  waves_completed = true;
}

void enemy_spawner::begin_wave() {
  // range() excludes max_of_wave: a limit of 6 draws 1 to 5, and the clamp lifts a 1 to 2. Larger
  // limits are capped at 10 soldiers, while the trial uses its limit as it is.
  if (test_mode()) number_to_generate = max_of_wave;
  else number_to_generate = std::clamp(eng::Random::range(1, max_of_wave), kMinWave, kMaxWave);
  start_rand = 0;
  can_gen_enemies = true;
  world().send_to_tagged(tags::interactive_sound, cues::wave);
}

void enemy_spawner::release_soldier() {
  // Counted down before the template check, so a missing template still lets the wave run out
  // instead of holding update() in this step.
  --number_to_generate;
  const int spawn_id = start_rand;
  // Wraps round the layout's points: with 4 points, soldiers get 0, 1, 2, 3, 0. Without points the
  // index stays 0 and the spawner's own position is used.
  start_rand = max_start_pos > 0 ? (start_rand + 1) % max_start_pos : 0;
  if (!enemy_soldier_prefab) {
    eng::log::print("enemy spawner::: no soldier template");
    return;
  }
  eng::Vec3 at = object().position();
  if (eng::Object* p = max_start_pos > 0 ? start_positions_script->array_enemy_pos[static_cast<size_t>(spawn_id)].get() : nullptr)
    at = p->position();
  else
    eng::log::print("enemy spawner::: no enemy start point " + std::to_string(spawn_id) + ", placing at the spawner");
  eng::Object& soldier = world().instantiate(*enemy_soldier_prefab, at, eng::kIdentity);
  soldier.send_message("start_shooting", eng::MessageOptions::DontRequireReceiver);
  soldier.send_message("my_spawn_id", eng::arg(spawn_id));
}

void enemy_spawner::release_heavy_units() {
  // Outside the trial each wave adds at most one of each kind until the table's number is reached.
  // The count rises with the call, even when nothing could be placed.
  if (!test_mode()) {
    if (heli_generated < table(number_of_helis)) {
      make_heli();
      ++heli_generated;
    }
    if (humvee_generated < table(number_of_humvees)) {
      make_humvee();
      ++humvee_generated;
    }
    if (tank_generated < table(number_of_tank)) {
      make_tank();
      ++tank_generated;
    }
    return;
  }
  // The trial tries one kind per wave in turn: with number_of_heavy_objects at 3 the slots run
  // helicopter, humvee, heavy target, helicopter. A kind whose number is used up still takes its
  // turn, and slots above 2 release nothing.
  switch (counter_of_heavy_for_test_mode) {
    case 0:
      if (heli_generated < table(number_of_helis)) {
        make_heli();
        ++heli_generated;
      }
      break;
    case 1:
      if (humvee_generated < table(number_of_humvees)) {
        make_humvee();
        ++humvee_generated;
      }
      break;
    case 2:
      if (tank_generated < table(number_of_tank)) {
        make_tank();
        ++tank_generated;
      }
      break;
    default:
      break;
  }
  ++counter_of_heavy_for_test_mode;
  if (counter_of_heavy_for_test_mode >= number_of_heavy_objects) counter_of_heavy_for_test_mode = 0;
}

eng::Object* enemy_spawner::release_vehicle(const std::shared_ptr<const eng::Template>& prefab,
                                            const eng::Ref<class_of_trans>& list, int& index, const char* kind) {
  if (!prefab) return nullptr;
  if (!list || list->count() == 0) {
    eng::log::print(std::string("enemy spawner::: no ") + kind + " start positions");
    return nullptr;
  }
  if (!once) {
    if (gui_script) gui_script->tutorial_for_switch_weapon();
    once = true;
  }
  // The index is used as it stands once it is valid; a list that shrank starts over.
  if (index < 0 || index >= list->count()) index = 0;
  // A null entry puts the vehicle at the spawner. The index is not moved on here; the callers do
  // that after using it.
  eng::Object* start_at = list->at(index);
  eng::Object& v = world().instantiate(*prefab, start_at ? start_at->position() : object().position(), eng::kIdentity);
  return &v;
}

void enemy_spawner::make_heli() {
  eng::Object* heli = release_vehicle(heli_prefab, heli_start_pos, ran_heli_start_pos, "helicopter");
  if (!heli) return;
  // Sent before the index advances, so the helicopter learns the entry it was placed at. The
  // modulo cannot divide by zero, because release_vehicle() returns null for an empty list.
  heli->send_message("my_spawn_id", eng::arg(ran_heli_start_pos));
  ran_heli_start_pos = (ran_heli_start_pos + 1) % heli_start_pos->count();
}

void enemy_spawner::make_humvee() {
  eng::Object* humvee = release_vehicle(humvee_prefab, start_pos_script, humvee_rand_pos, "humvee");
  if (!humvee) return;
  humvee->send_message("set_spawn_id", eng::arg(humvee_rand_pos));
  humvee_rand_pos = (humvee_rand_pos + 1) % start_pos_script->count();
}

void enemy_spawner::make_tank() {
  const bool layout_says = start_positions_script && start_positions_script->heavy_target;
  eng::Object* tank = release_vehicle(layout_says ? start_positions_script->heavy_target : tank_prefab,
                                      start_pos_script_tank, tank_rand_pos, "heavy target");
  if (!tank) return;
  if (tank_end_pos && tank_end_pos->count() > 0)
    tank->send_message("SetDestination", eng::arg(tank_end_pos->at(eng::Random::range(0, tank_end_pos->count()))));
  else
    eng::log::print("enemy spawner::: no heavy target destinations");
  tank_rand_pos = (tank_rand_pos + 1) % start_pos_script_tank->count();
}

void enemy_spawner::invoke_humvees() {
  humvee_rand_pos = eng::Random::range(0, max_humvee_start_pos);
  const int n = table(number_of_humvees);
  // k starts at 1, so 3 humvees get delays of 10, 20 and 30. These calls bypass humvee_generated
  // and do not count against what the waves release.
  for (int k = 1; k <= n; ++k) invoke("make_humvee", kHumveeInterval * static_cast<float>(k));
}

void enemy_spawner::invoke_tanks() {
  tank_rand_pos = eng::Random::range(0, max_tank_start_pos);
  const int n = table(number_of_tank);
  for (int k = 1; k <= n; ++k) invoke("make_tank", kTankInterval * static_cast<float>(k));
}

// Unlike the other two, this keeps the current start index instead of drawing a new one.
void enemy_spawner::invoke_heli() {
  const int n = table(number_of_helis);
  for (int k = 1; k <= n; ++k) invoke("make_heli", kHeliInterval * static_cast<float>(k));
}

}  // namespace game
