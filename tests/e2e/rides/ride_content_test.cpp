// The content of the ride levels and of the navigating-soldier levels as the level scene sets them
// up: the player seated in the vehicle on a route it can ride, hidden wave groups, a walkable
// surface only where a navigation agent walks, and baked surface files that match the content.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/platform/prefs_store.h"
#include "game/enemies/Wave_manager.h"
#include "game/enemies/dest_positions.h"
#include "game/enemies/enemy_movement1.h"
#include "game/session/GameManager.h"
#include "game/session/first_run.h"
#include "game/vehicles/ride_follower.h"
#include "game/vehicles/route_container.h"
#include "game/vehicles/speed_giver.h"
#include "../levels/level_index.h"
#include "../levels/level_scene_test.h"

namespace {

constexpr int kLastLevel = level_index::kLastLevel;
bool heli_ride(int level) { return level_index::of(level).kind == "heli"; }
bool boat_ride(int level) { return level_index::of(level).kind == "boat"; }

class LevelScene : public LevelSceneTest {
 protected:
  void SetUp() override { set_up_level(2); }
};

TEST_P(LevelScene, HasAWalkableSurfaceOnlyWhereANavigationAgentWalks) {
  bool agents = !w.find_objects_of_type<eng::NavMeshAgent>().empty();
  eng::NavSystem& nav = eng::NavSystem::of(w);
  EXPECT_EQ(nav.mesh() != nullptr, agents) << "level " << level;
  if (!agents) return;
  // The baked file is the content as it stands: baking the level's markers now gives the same input.
  EXPECT_TRUE(nav.bake_now());
  EXPECT_TRUE(nav.last_bake_reused()) << "levels/level_" << level << ".nav is stale: run the nav_bake tool";
  // Every soldier can find a firing position and move on: there are more spots than soldiers.
  auto* firing = w.find_with_tag("dest_pos")->get_component<game::dest_positions>();
  size_t soldiers = w.find_objects_of_type<game::enemy_movement1>().size();
  EXPECT_GT(firing->dest_pos.size(), soldiers);
  for (const auto& spot : firing->dest_pos) {
    ASSERT_TRUE(spot);
    auto* kind = spot->get_component<game::target_properties>();
    ASSERT_NE(kind, nullptr) << spot->path();
    EXPECT_TRUE(nav.mesh()->nearest(spot->position(), {1.f, 2.f, 1.f}).has_value()) << spot->path();
    if (kind->is_pillar) {
      EXPECT_TRUE(kind->pillar_new_destination) << spot->path();
    }
  }
}

TEST_P(LevelScene, RidesSeatThePlayerInTheVehicleOnARouteWithHiddenWaveGroups) {
  eng::Object* player = w.find_with_tag("Player");
  ASSERT_NE(player, nullptr);
  auto* heli = player->get_component<game::bird_movement_1>();
  auto* boat = player->get_component<game::bird_movement_Boat>();
  const bool ride = heli_ride(level) || boat_ride(level);
  EXPECT_EQ(heli->enabled(), heli_ride(level)) << "level " << level;
  EXPECT_EQ(boat->enabled(), boat_ride(level)) << "level " << level;
  if (!ride) {
    EXPECT_EQ(player->parent(), nullptr) << "on foot the player stands on its own";
    return;
  }
  game::ride_follower* r = heli_ride(level) ? static_cast<game::ride_follower*>(heli) : boat;
  ASSERT_NE(player->parent(), nullptr);
  EXPECT_TRUE(player->parent()->compare_tag("player_heli"));
  EXPECT_GE(game::route::waypoint_count(r->way_points), 2);
  EXPECT_FALSE(r->holding());
  bool fail_point = false;
  for (size_t i = 1; i < r->way_points.size(); ++i)
    if (auto* sg = r->way_points[i]->get_component<game::speed_giver>()) fail_point |= sg->can_fail_level;
  EXPECT_TRUE(fail_point) << "a ride ends at a point that loses the level";
  auto* waves = w.find_with_tag("env")->get_component<game::Wave_manager>();
  ASSERT_NE(waves, nullptr);
  ASSERT_FALSE(waves->wave.empty());
  for (size_t i = static_cast<size_t>(waves->wave_count); i < waves->wave.size(); ++i) {
    ASSERT_TRUE(waves->wave[i]);
    EXPECT_FALSE(waves->wave[i]->active_self()) << "group " << i << " waits hidden";
  }
  EXPECT_EQ(waves->placed_towers().size(), 1u);
  EXPECT_FALSE(game::GameManager::waves_completed) << "not every wave is out yet";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelScene, ::testing::Range(0, kLastLevel + 1),
                         [](const ::testing::TestParamInfo<int>& i) { return "level_" + std::to_string(i.param); });

}  // namespace
