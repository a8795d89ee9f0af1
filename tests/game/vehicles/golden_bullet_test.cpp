// The golden bullet kill camera: the slow-down, the lethal arrival, the return to the player, a
// target gone before arrival, a pause during the flight, and which shot is golden.
#include "vehicles_fixture.h"

#include "game/player/bullet_manager.h"
#include "game/player/golden_bullet_parts.h"
#include "game/player/golden_effect_controller.h"
#include "game/ui/InGameGUI.h"

namespace vehicles_test {
namespace {

// Fires golden bullets built from the template at recorded targets and follows each shot through
// the global time scale, the static is_golden_bullet flag and the messages the target received.
// SetUp has to place the player before any shot, fire_at starts the flight, and kill_cam looks up
// the camera that flies back afterwards. Since flag and scale are global, the tests judge the end
// of a shot by both returning to their resting values.
class GoldenBulletTest : public VehiclesFixture {
 protected:
  eng::Object* player = nullptr;
  void SetUp() override {
    VehiclesFixture::SetUp();
    player = &make_player({0, 2, 0});
  }
  // The bullet starts half a unit in front of the player. It gets the destination first, as a
  // position, and then the target object itself. Slow motion is already on when this returns: the
  // first test reads a scale of 0.5 without running a frame.
  eng::Object& fire_at(eng::Object& target) {
    eng::Object& g = w.instantiate(*tmpl("templates/golden_bullet"), eng::Vec3(0, 2, 0.5f), eng::kIdentity);
    g.send_message("set_final_target", eng::arg(target.position()));
    g.send_message("set_final_gb", eng::arg(&target));
    return g;
  }
  // Null means that no return camera exists, which is the expected state after the camera is back
  // and after a shot whose target vanished.
  eng::Object* kill_cam() const {
    auto all = w.find_objects_of_type<game::goBack_to_player>();
    return all.empty() ? nullptr : &all.front()->object();
  }
};

TEST_F(GoldenBulletTest, SlowsTheWorldKillsOnArrivalAndFliesTheCameraBack) {
  recorder& soldier = make_target("soldier", "enemy_soldier", {0, 2, 60});
  // The handle turns empty once the bullet is destroyed, which is how the loop below notices the
  // arrival.
  eng::Ref<eng::Object> bullet = &fire_at(soldier.object());
  EXPECT_TRUE(game::golden_effect_controller::is_golden_bullet);
  EXPECT_FLOAT_EQ(eng::Time::time_scale(), 0.5f);
  EXPECT_EQ(soldier.count("golden_shot_stop_navmesh_agent"), 1);
  float lowest = 1;
  ASSERT_TRUE(run_until([&] {
    if (bullet) lowest = std::min(lowest, eng::Time::time_scale());
    return !bullet;
  }, 2000));
  EXPECT_LT(lowest, 0.5f);      // sinking towards a tenth during the flight
  EXPECT_GE(lowest, 0.1f);
  EXPECT_EQ(soldier.names().back(), "damage_is 10000");
  EXPECT_EQ(eng::Time::time_scale(), 1.f);
  EXPECT_EQ(cues->count("play_golden_shot"), 1);
  ASSERT_TRUE(kill_cam());
  EXPECT_TRUE(game::golden_effect_controller::is_golden_bullet);  // until the camera is back
  ASSERT_TRUE(run_until([&] { return !game::golden_effect_controller::is_golden_bullet; }, 500));
  EXPECT_FALSE(kill_cam());
}

TEST_F(GoldenBulletTest, FliesForTheClipLengthOverFourteenAndAHalf) {
  recorder& soldier = make_target("soldier", "enemy_soldier", {0, 2, 60});
  eng::Object& g = fire_at(soldier.object());
  auto* c = g.get_component<game::golden_effect_controller>();
  frames(1);
  // 2.9 / 14.5 gives 0.2. The value is read after one frame, once the controller has had its first
  // update.
  EXPECT_NEAR(c->time_of_lerper, 2.9f / 14.5f, 1e-4f);
}

TEST_F(GoldenBulletTest, ATargetGoneBeforeArrivalStillEndsTheShot) {
  recorder& soldier = make_target("soldier", "enemy_soldier", {0, 2, 60});
  eng::Ref<eng::Object> bullet = &fire_at(soldier.object());
  // Two frames put the bullet under way, so the target disappears in the middle of the flight and
  // not before it.
  frames(2);
  w.destroy(soldier.object());
  ASSERT_TRUE(run_until([&] { return !game::golden_effect_controller::is_golden_bullet; }, 2000));
  EXPECT_FALSE(bullet);
  EXPECT_EQ(eng::Time::time_scale(), 1.f);
  EXPECT_FALSE(kill_cam());
}

TEST_F(GoldenBulletTest, APauseDuringTheFlightResumesInSlowMotion) {
  recorder& soldier = make_target("soldier", "enemy_soldier", {0, 2, 60});
  fire_at(soldier.object());
  frames(3);
  // The scale sinks during the flight, so the value reached after three frames is kept and
  // compared on resuming, not a fixed number.
  const float flying = eng::Time::time_scale();
  ASSERT_LT(flying, 1.f);
  auto* hud = w.instantiate(*tmpl("templates/ingame_hud")).get_component<game::InGameGUI>();
  ASSERT_TRUE(hud);
  hud->paused_btn_pressed();
  EXPECT_EQ(eng::Time::time_scale(), 0.f);
  frames(20);
  EXPECT_TRUE(soldier.names().back() != "damage_is 10000");  // nothing moves while paused
  hud->resume_pressed();
  EXPECT_FLOAT_EQ(eng::Time::time_scale(), flying);  // back to the flight's slow motion, not 1
  EXPECT_FLOAT_EQ(game::golden_effect_controller::resume_time_scale(), flying);
  game::golden_effect_controller::clear();
  EXPECT_FLOAT_EQ(game::golden_effect_controller::resume_time_scale(), 1.f);
}

TEST_F(GoldenBulletTest, OnlyTheLastSoldierOnTheFieldGetsTheGoldenShot) {
  auto* manager = eng::Instance<game::bullet_manager>();
  struct Case {
    int soldiers;
    bool golden;
  };
  std::vector<eng::Object*> made;
  // Soldiers are only ever added, so the cases must stay in ascending order: the loop adds none,
  // then one, then one more.
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
    while (static_cast<int>(made.size()) < c.soldiers)
      made.push_back(&make_target("s" + std::to_string(made.size()), "enemy_soldier", {0, 0, 0}).object());
    EXPECT_EQ(manager->should_golden_bullet(), c.golden) << c.soldiers;
  }
  manager->set_enemy_tag("");
  EXPECT_EQ(manager->enemy_tag, "enemy_soldier");
}

}  // namespace
}  // namespace vehicles_test
