// The level scene as it is set up for every level: the layout and terrain variant shown, the player
// at its start, the registries' lists covering every start point, the fixed enemies placed, the
// soldiers' spots on the ground within a sniper's range and in the player's sight. Fights on foot
// get every check; rides and navigating-soldier levels have their own in tests/e2e/rides.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/platform/prefs_store.h"
#include "game/enemies/array_start_pos.h"
#include "game/enemies/class_of_trans.h"
#include "game/enemies/dest_positions.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/position_distributor.h"
#include "game/enemies/soldier_dress.h"
#include "game/enemies/soldier_outfit.h"
#include "game/session/GameManager.h"
#include "game/session/first_run.h"
#include "game/session/game_starter.h"
#include "game/names.h"
#include "level_index.h"
#include "level_scene_test.h"

namespace {

constexpr int kLevels = level_index::kLastLevel + 1;  // the weapon trial and the mission's levels
constexpr uint32_t kWorldOnly = ~eng::layer_bit(8);  // the player's own rig is on layer 8

class LevelContent : public LevelSceneTest {
 protected:
  void SetUp() override {
    set_up_level(2);
    env = w.find_with_tag(game::tags::env);
    ASSERT_NE(env, nullptr) << "level " << level << " placed no layout";
    layout = env->get_component<game::array_start_pos>();
    ASSERT_NE(layout, nullptr);
  }
  eng::Vec3 player_position() const { return w.find_with_tag(game::tags::player)->position(); }

  // The first thing a ray from above meets at (x, z), if it is ground.
  std::optional<eng::RayHit> ground_under(const eng::Vec3& p) {
    auto hits = eng::PhysicsSystem::of(w).raycast_all(p + eng::Vec3(0, 40, 0), eng::Vec3(0, -1, 0), 120, kWorldOnly);
    for (auto& h : hits)
      if (h.collider_object->compare_tag(game::tags::sand) || h.collider_object->compare_tag("ground")) return h;
    return std::nullopt;
  }

  // Nothing solid between the player's eye and a soldier's head standing at `p`.
  bool in_sight(const eng::Vec3& p) {
    eng::Vec3 eye = player_position(), head = p + eng::Vec3(0, 1.6f, 0);
    eng::Vec3 d = head - eye;
    float len = glm::length(d);
    for (auto& h : eng::PhysicsSystem::of(w).raycast_all(eye, d / len, len - 0.5f, kWorldOnly)) {
      eng::Object& root = h.collider_object->root();
      if (!root.compare_tag(game::tags::enemy_soldier) && !root.compare_tag(game::tags::dead_soldier)) return false;
    }
    return true;
  }

  eng::Object* env = nullptr;
  game::array_start_pos* layout = nullptr;
};

TEST_P(LevelContent, ShowsItsTerrainVariantAndPutsThePlayerAtItsStart) {
  auto* starter = w.find_object_of_type<game::game_starter>();
  ASSERT_NE(starter, nullptr);
  ASSERT_GE(layout->env_no, 0);
  ASSERT_LT(layout->env_no, static_cast<int>(starter->envirnoments.size()));
  for (size_t i = 0; i < starter->envirnoments.size(); ++i)
    EXPECT_EQ(starter->envirnoments[i]->active_self(), static_cast<int>(i) == layout->env_no) << "variant " << i;
  ASSERT_TRUE(layout->player_start_pos);
  EXPECT_LT(glm::length(player_position() - layout->player_start_pos->position()), 1e-3f);
  EXPECT_EQ(starter->envirnoments[static_cast<size_t>(layout->env_no)]->name(), level_index::of(GetParam()).terrain)
      << "level " << GetParam() << " shows the wrong terrain kind";
  EXPECT_EQ(layout->is_static, !level_index::ride(GetParam()));
  // Its soldiers wear the dress the layout sets for its terrain kind.
  auto* dress = layout->object().get_component<game::soldier_dress>();
  ASSERT_NE(dress, nullptr) << "level " << GetParam() << " sets no soldier dress";
  for (auto* outfit : w.find_objects_of_type<game::soldier_outfit>())
    EXPECT_TRUE(outfit->uniform_color == dress->uniform) << outfit->object().path();
  if (level_index::ride(GetParam())) return;  // seated in the vehicle: tests/e2e/rides
  // The player stands on the ground, eyes at a person's height.
  auto ground = ground_under(player_position());
  ASSERT_TRUE(ground);
  EXPECT_NEAR(player_position().y - ground->point.y, 1.7f, 0.3f);
  // The start yaw lies within the look's limits.
  EXPECT_LE(layout->rot_x_limits.y, layout->rot_x_limits.z);
  EXPECT_GE(layout->rot_x_limits.x, layout->rot_x_limits.z);
}

TEST_P(LevelContent, EveryStartPointHasItsPatrolRouteAndAttackSpot) {
  if (!level_index::on_foot(GetParam())) GTEST_SKIP() << "not a fight on foot";
  size_t n = layout->array_enemy_pos.size();
  ASSERT_GE(n, 3u);
  auto* wander = w.find_with_tag(game::tags::dest_wand);
  auto* firing = w.find_with_tag(game::tags::dest_pos);
  auto* active = w.find_with_tag(game::tags::dest_pos_active);
  ASSERT_TRUE(wander && firing && active);
  auto* routes = wander->get_component<game::array_class_of_trans>();
  auto* spots = firing->get_component<game::dest_positions>();
  ASSERT_TRUE(routes && spots && wander->get_component<game::position_distributor>());
  ASSERT_EQ(routes->class_of_trans_array.size(), n);
  ASSERT_EQ(spots->array_class_of_trans.size(), n);
  ASSERT_EQ(active->get_component<game::dest_positions>()->array_class_of_trans.size(), n);
  for (size_t i = 0; i < n; ++i) {
    EXPECT_GE(routes->class_of_trans_array[i]->count(), 2) << "start point " << i;
    ASSERT_GE(spots->array_class_of_trans[i]->count(), 1) << "start point " << i;
  }
  // Every firing position says what kind of spot it is.
  for (auto& p : spots->dest_pos) EXPECT_NE(p->get_component<game::target_properties>(), nullptr) << p->path();
}

TEST_P(LevelContent, SoldiersSpotsAreOnTheGroundInRangeAndInSight) {
  if (!level_index::on_foot(GetParam())) GTEST_SKIP() << "not a fight on foot";
  auto* routes = w.find_with_tag(game::tags::dest_wand)->get_component<game::array_class_of_trans>();
  auto* spots = w.find_with_tag(game::tags::dest_pos)->get_component<game::dest_positions>();
  eng::Vec3 player = player_position();
  std::vector<eng::Object*> all;
  for (auto& p : layout->array_enemy_pos) all.push_back(p.get());
  for (auto& list : routes->class_of_trans_array)
    for (auto& p : list->trasn) all.push_back(p.get());
  for (auto& list : spots->array_class_of_trans)
    for (auto& p : list->trasn) all.push_back(p.get());
  for (eng::Object* o : all) {
    eng::Vec3 p = o->position();
    float flat = glm::length(eng::Vec2(p.x - player.x, p.z - player.z));
    EXPECT_GE(flat, 60.f) << o->path();
    EXPECT_LE(flat, 200.f) << o->path();
    auto ground = ground_under(p);
    ASSERT_TRUE(ground) << o->path() << " has no ground under it";
    EXPECT_NEAR(p.y, ground->point.y, 0.5f) << o->path() << " floats or is buried";
  }
  // Where the soldiers stop to shoot, the player can shoot back.
  for (auto& list : spots->array_class_of_trans)
    EXPECT_TRUE(in_sight(list->trasn[0]->position())) << list->trasn[0]->path() << " is out of sight";
}

TEST_P(LevelContent, PlacesItsFixedEnemiesAndHasSpawnerTablesForIt) {
  // A patrolling soldier or a watch tower's guard per fixed element; nothing else yet (the first
  // wave waits for an empty field, and only after four frames).
  if (!level_index::on_foot(GetParam())) GTEST_SKIP() << "not a fight on foot";
  size_t soldiers = w.find_all_with_tag(game::tags::enemy_soldier).size();
  EXPECT_EQ(soldiers, layout->level_elements.size());
  // A guard stands on its tower's platform, above the ground.
  for (eng::Object* s : w.find_all_with_tag(game::tags::enemy_soldier)) {
    auto ground = ground_under(s->position());
    ASSERT_TRUE(ground);
    if (s->find_component("enemy_movement_tower")) {
      EXPECT_GT(s->position().y - ground->point.y, 5.f) << s->path();
    }
  }
  auto* spawner = w.find_with_tag(game::tags::enemy_spawner)->get_component<game::enemy_spawner>();
  ASSERT_NE(spawner, nullptr);
  // One entry per layout the level scene can set up (the trial, these levels and any after them).
  auto* starter = w.find_object_of_type<game::game_starter>(true);
  ASSERT_NE(starter, nullptr);
  ASSERT_GE(starter->env_array.size(), static_cast<size_t>(kLevels));
  for (const auto* t : {&spawner->number_of_waves, &spawner->max_number_of_waves, &spawner->number_of_helis,
                        &spawner->number_of_humvees, &spawner->number_of_tank})
    EXPECT_EQ(t->size(), starter->env_array.size());
  EXPECT_GE(spawner->number_of_waves[static_cast<size_t>(GetParam())], 1);
}

TEST_P(LevelContent, HeavyTargetsDriveInOverLandOrSailOnWater) {
  if (!level_index::on_foot(GetParam())) GTEST_SKIP() << "not a fight on foot";
  auto* spawner = w.find_with_tag(game::tags::enemy_spawner)->get_component<game::enemy_spawner>();
  if (spawner->number_of_tank[static_cast<size_t>(GetParam())] == 0) GTEST_SKIP() << "no heavy targets";
  ASSERT_TRUE(layout->heavy_target);
  const bool water = level_index::of(GetParam()).terrain == "port";
  EXPECT_EQ(layout->heavy_target->id(), water ? "templates/attack_boat" : "templates/tank");
  auto list = [&](std::string_view tag) {
    eng::Object* o = w.find_with_tag(tag);
    return o ? o->get_component<game::class_of_trans>() : nullptr;
  };
  auto* starts = list(game::tags::tank_spawn_pos);
  auto* ends = list(game::tags::tank_end_pos);
  ASSERT_TRUE(starts && ends);
  ASSERT_GE(starts->count(), 1);
  ASSERT_GE(ends->count(), 1);
  if (water) return;
  // A tank rides on the ground where it starts and where it stops, and the player sees it stop.
  constexpr float kTankRide = 1.1f;
  for (auto* l : {starts, ends})
    for (auto& p : l->trasn) {
      auto ground = ground_under(p->position());
      ASSERT_TRUE(ground) << p->path() << " has no ground under it";
      EXPECT_NEAR(p->position().y - ground->point.y, kTankRide, 0.3f) << p->path();
    }
  for (auto& p : ends->trasn) {
    const eng::Vec3 at = p->position();
    EXPECT_TRUE(in_sight(at - eng::Vec3(0, kTankRide, 0))) << p->path() << " is out of sight";
    EXPECT_LE(glm::length(eng::Vec2(at.x, at.z) - eng::Vec2(player_position().x, player_position().z)), 200.f);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelContent, ::testing::Range(0, kLevels),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return i.param == 0 ? std::string("weapon_trial") : "level_" + std::to_string(i.param);
                         });

}  // namespace
