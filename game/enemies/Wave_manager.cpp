/*
 * Releases a level's enemies group by group and places its towers. show_wave_group switches a
 * group on, detaches its children and hands them to the group's wave_group_cleared, which looks
 * through them at intervals. Once no enemy is left, it calls enable_next_wave on the env object's
 * Wave_manager, which shows the next group or sets GameManager::waves_completed. wave_count is the
 * index of the next group to show. Spawner works apart from this, adding enemies by time and
 * count.
 */
#include "game/enemies/Wave_manager.h"

#include "engine/render/render.h"
#include "game/names.h"
#include "game/session/GameManager.h"

namespace game {

ENGINE_REGISTER(Wave_manager)
ENGINE_REGISTER(Spawner)
ENGINE_REGISTER(wave_group_cleared)

void Wave_manager::describe(eng::TypeBuilder<Wave_manager>& t) {
  t.field("wave", &Wave_manager::wave);
  t.field("tower", &Wave_manager::tower);
  t.field("tower_pos", &Wave_manager::tower_pos);
  t.field("wave_count", &Wave_manager::wave_count);
  t.field("have_wave", &Wave_manager::have_wave);
  t.op("show_enemy", &Wave_manager::show_enemy);
  t.op("enable_next_wave", &Wave_manager::enable_next_wave);
}

void Wave_manager::start() { place_towers(); }

// Once wave_count reaches wave.size() the flag is left alone, so the true set by enable_next_wave
// can stay.
void Wave_manager::update() {
  if (wave_count < static_cast<int>(wave.size())) GameManager::waves_completed = false;
}

void Wave_manager::place_towers() {
  const int places = static_cast<int>(tower_pos.size());
  if (places == 0) return;
  int i = eng::Random::range(0, places);
  // With 3 places and i starting at 2, three towers go to places 2, 0 and 1. An unset template
  // uses up no place; an unset place is passed over together with its tower.
  for (const auto& t : tower) {
    if (t && i >= 0 && i < places) {
      if (eng::Object* at = tower_pos[static_cast<size_t>(i)].get()) {
        placed_.emplace_back(&world().instantiate(*t, at->position(), at->rotation()));
      } else {
        eng::log::print("Wave_manager on '" + object().path() + "': tower place " + std::to_string(i) + " is not set");
      }
      i += 1;
    }
    if (i >= places) i = 0;
  }
}

bool Wave_manager::show_group(size_t index) {
  eng::Object* group = wave[index].get();
  if (!group) {
    eng::log::print("Wave_manager on '" + object().path() + "': wave group " + std::to_string(index) +
                    " is missing from the layout");
    return false;
  }
  show_wave_group(*group);
  return true;
}

void Wave_manager::show_enemy() {
  if (wave_count >= static_cast<int>(wave.size())) return;
  // A missing group is logged and passed over, so later groups still come.
  show_group(static_cast<size_t>(wave_count));
  have_wave = true;
  wave_count += 1;
}

void Wave_manager::enable_next_wave() {
  // With 3 groups and group 0 already out, two calls show groups 1 and 2 and the third marks the
  // waves completed. An empty wave list is completed on the first call.
  if (!wave.empty() && wave_count < static_cast<int>(wave.size())) {
    if (!have_wave) return;
    if (!show_group(static_cast<size_t>(wave_count))) return;
    wave_count += 1;
    if (eng::Object* cues = world().find_with_tag(tags::interactive_sound)) cues->send_message(cues::wave);
    if (eng::Object* player = world().find_with_tag(tags::player)) player->send_message("increase_speed");
    else eng::log::error("Wave_manager: no object tagged Player to speed up");
    return;
  }
  GameManager::waves_completed = true;
}

namespace {
std::vector<eng::Ref<eng::Object>> release_members(eng::Object& group) {
  // The children are copied first because set_parent(nullptr) changes the group's own list during
  // the loop.
  std::vector<eng::Object*> kids(group.children().begin(), group.children().end());
  std::vector<eng::Ref<eng::Object>> out;
  for (eng::Object* k : kids) {
    k->set_parent(nullptr);
    out.emplace_back(k);
  }
  return out;
}
}  // namespace

void show_wave_group(eng::Object& group) {
  group.set_active(true);
  auto members = release_members(group);
  if (auto* cleared = group.get_component<wave_group_cleared>()) cleared->take_members(std::move(members));
}

void wave_group_cleared::take_members(std::vector<eng::Ref<eng::Object>> members) {
  members_ = std::move(members);
  have_members_ = true;
}

void wave_group_cleared::start() {
  // A group out from the level's start was never shown: release its members now.
  if (!have_members_) take_members(release_members(object()));
}

void wave_group_cleared::update() {
  if (fired_ || ++counter_ < kCheckInterval) return;
  counter_ = 0;
  bool left = false;
  for (const auto& m : members_)
    if (m && !m->destroying() && (m->compare_tag(tags::enemy_soldier) || m->compare_tag(tags::enemy))) left = true;
  if (left) return;
  // Set before the lookup, so a group reports at most once, whether or not a Wave_manager is
  // found.
  fired_ = true;
  eng::Object* env = world().find_with_tag(tags::env);
  Wave_manager* waves = env ? env->get_component<Wave_manager>() : nullptr;
  if (!waves) {
    eng::log::print("wave_group_cleared on '" + object().path() + "': no wave release on the layout");
    return;
  }
  waves->enable_next_wave();
}

// ---- Spawner ----

void Spawner::describe(eng::TypeBuilder<Spawner>& t) {
  t.field("ObjectSpawn", &Spawner::ObjectSpawn);
  t.field("parent", &Spawner::parent);
  t.field("TimeSpawn", &Spawner::TimeSpawn);
  t.field("ObjectCount", &Spawner::ObjectCount);
  t.field("Radiun", &Spawner::Radiun);
}

void Spawner::start() {
  if (auto* marker = object().get_component<eng::render::MeshRenderer>()) marker->set_enabled(false);
}

void Spawner::update() {
  if (!ObjectSpawn) return;
  // The cap counts all objects tagged enemy in the world, not just this spawner's own. With the
  // default ObjectCount of 0 nothing is spawned, since 0 >= 0 already holds.
  if (static_cast<float>(world().find_all_with_tag(tags::enemy).size()) >= ObjectCount) return;
  float now = eng::Time::time();
  // After a spawn at 30 s with TimeSpawn 20, the next can come from 50 s on. The time does not
  // move while the cap holds, so a place freed at 70 s is filled at once.
  if (now - timeSpawnTemp < TimeSpawn) return;
  eng::Vec3 at = object().position() + eng::Vec3(static_cast<float>(eng::Random::range(-Radiun, Radiun)), 20.f,
                                                 static_cast<float>(eng::Random::range(-Radiun, Radiun)));
  eng::Object& o = world().instantiate(*ObjectSpawn, at, eng::kIdentity, parent.get());
  float s = static_cast<float>(eng::Random::range(5, 20));
  o.set_local_scale(eng::Vec3(s));
  timeSpawnTemp = now;
}

}  // namespace game
