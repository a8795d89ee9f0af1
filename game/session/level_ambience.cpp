/*
 * Four independent components that set a level's look and rendering load. env_start_meta picks one
 * index and uses it for sky, ambient colour and fog colour alike; env_component_toner and
 * level_optimizer make a single pass at start to lighten the scene; sky_box_rotation works on each
 * frame. env_start_meta and sky_box_rotation both write to the world's shared RenderSettings,
 * though to different fields.
 */
#include "game/session/level_ambience.h"

#include "engine/physics/physics.h"
#include "game/names.h"
#include "game/session/GameManager.h"

namespace game {

ENGINE_REGISTER(env_start_meta)
ENGINE_REGISTER(env_component_toner)
ENGINE_REGISTER(level_optimizer)
ENGINE_REGISTER(sky_box_rotation)

// ---- sky, ambient light and fog ----

void env_start_meta::describe(eng::TypeBuilder<env_start_meta>& t) {
  t.field("skyboxes", &env_start_meta::skyboxes);
  t.field("ambient_color", &env_start_meta::ambient_color);
  t.field("public_seq_array", &env_start_meta::public_seq_array);
  t.field("random_after_no", &env_start_meta::random_after_no);
  t.field("start_effects_type", &env_start_meta::start_effects_type);
  t.field("fog_value", &env_start_meta::fog_value);
  t.field("dir_light", &env_start_meta::dir_light);
  t.op("fog_settings", &env_start_meta::fog_settings);
}

// With seq {2, -1, 0}, level 0 gets sky 2, level 1 has -1 and takes random_pick, and level 3 lies
// past the end and takes it too.
int env_start_meta::public_sky(const std::vector<int>& seq, int level, int random_pick) {
  if (level >= 0 && static_cast<size_t>(level) < seq.size() && seq[level] != -1) return seq[level];
  return random_pick;
}

void env_start_meta::fog_settings() {
  if (fog_value == fog_checker::use_fog) eng::render::RenderSettings::of(world()).fog_density = eng::Random::range(kFogMin, kFogMax);
}

// Sky and ambient colour are checked separately: if index 4 has a skybox but no colour, the sky
// changes while ambient light and fog stay as they were.
void env_start_meta::apply(int i) {
  auto& rs = eng::render::RenderSettings::of(world());
  if (i >= 0 && static_cast<size_t>(i) < skyboxes.size() && skyboxes[i]) rs.sky = skyboxes[i];
  if (i < 0 || static_cast<size_t>(i) >= ambient_color.size()) return;
  rs.ambient_color = ambient_color[i];
  if (fog_value == fog_checker::use_fog) {
    rs.fog = true;
    rs.fog_color = ambient_color[i];
    rs.fog_density = eng::Random::range(kFogMin, kFogMax);
  }
}

// Looks up should_not_fog by name among the layout's registered fields, so renaming that field or
// no longer registering it would silently turn the exception off. Has to follow apply, which would
// otherwise overwrite the density.
void env_start_meta::fog_exception() {
  if (fog_value != fog_checker::use_fog) return;
  eng::Object* env = world().find_with_tag(tags::env);
  eng::Component* layout = env ? env->find_component(types::array_start_pos) : nullptr;
  if (!layout) return;
  for (const auto& f : layout->type().fields)
    if (f.name == "should_not_fog" && f.text(*layout) == "true") eng::render::RenderSettings::of(world()).fog_density = kFogMin;
}

void env_start_meta::start() {
  int count = static_cast<int>(skyboxes.size());
  int i = count > 0 ? eng::Random::range(0, count) : 0;
  int level = GameManager::level_no;
  switch (start_effects_type) {
    case start_effects::public_seq:
      apply(public_sky(public_seq_array, level, i));
      return;
    case start_effects::random_after:
      // With random_after_no at 5, level 3 uses table entry 3, while level 6 keeps the random pick
      // already in i.
      if (level <= random_after_no && level >= 0 && static_cast<size_t>(level) < public_seq_array.size())
        i = public_seq_array[level];
      apply(i);
      if (dir_light && i >= 0 && static_cast<size_t>(i) < ambient_color.size()) dir_light->color = ambient_color[i];
      fog_exception();
      return;
    case start_effects::random:
      apply(i);
      fog_exception();
      return;
    case start_effects::seq:
      return;
  }
}

// ---- shadows and colliders ----

void env_component_toner::start() {
  for (auto* r : world().find_objects_of_type<eng::render::MeshRenderer>(true)) {
    r->cast_shadows = false;
    r->receive_shadows = false;
  }
  for (auto* c : world().find_objects_of_type<eng::MeshCollider>(true)) world().destroy(*c);
}

// ---- scenery by frame rate ----

void level_optimizer::describe(eng::TypeBuilder<level_optimizer>& t) {
  t.field("list1", &level_optimizer::list1);
  t.field("list2", &level_optimizer::list2);
  t.field("list3", &level_optimizer::list3);
  t.field("list4", &level_optimizer::list4);
}

int level_optimizer::lists_switched_off(float f) {
  if (f > 55 && f < 57) return 1;
  if (f > 50 && f < 55) return 2;
  if (f < 45) return 4;
  return 0;
}

// Works from the average stored when an earlier level ended, not from the current frame rate. A
// stored 52 gives 2 and hides list1 and list2; the first-run value of 60 hides nothing.
void level_optimizer::start() {
  int off = lists_switched_off(eng::prefs().get_float(keys::level_end_total_fps));
  std::vector<eng::Ref<eng::Object>>* lists[] = {&list1, &list2, &list3, &list4};
  for (int i = 0; i < off; ++i)
    for (auto& o : *lists[i])
      if (o) o->set_active(false);
}

// ---- the turning sky ----

void sky_box_rotation::describe(eng::TypeBuilder<sky_box_rotation>& t) { t.field("speed", &sky_box_rotation::speed); }

void sky_box_rotation::update() {
  // The angle is computed from total time rather than added up per frame, so changing speed from 1
  // to 2 at time 10 makes it jump from 10 to 20.
  eng::render::RenderSettings::of(world()).sky_rotation = world().time().time * speed;
}

}  // namespace game
