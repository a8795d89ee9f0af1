// The rifle's clips and scope animator on a small rig, driven the way the gun drives them.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "anim_fixture.h"

namespace {

constexpr float kDt = 0.02f;

class RifleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.set_fixed_frame_time(kDt);
    rifle = &world.create("rifle");
    body = &world.create("body", rifle);
    bolt = &world.create("bolt", rifle);
    bolt->set_local_position({0.03f, 0.05f, 0.05f});
    magazine = &world.create("magazine", rifle);
    magazine->set_local_position({0, -0.06f, 0.1f});
    clips = rifle->add_component<eng::ClipAnimation>();
    for (const char* id : {"anim/rifle_idle", "anim/rifle_fire", "anim/rifle_bolt", "anim/rifle_reload"})
      clips->clips.push_back(world.assets().load<eng::AnimationClip>(id));
    clips->set_default_clip("Idle");
    scope = rifle->add_component<eng::Animator>();
    scope->controller = world.assets().load<eng::AnimatorController>("anim/rifle.controller");
  }
  bool run_until(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      world.step(kDt);
      if (done()) return true;
    }
    return false;
  }

  eng::World world{SNIPER_ASSET_DIR};
  eng::Object *rifle = nullptr, *body = nullptr, *bolt = nullptr, *magazine = nullptr;
  eng::ClipAnimation* clips = nullptr;
  eng::Animator* scope = nullptr;
};

TEST_F(RifleTest, HasTheGunsPosesWithTheirWrapModes) {
  struct Pose {
    const char* name;
    eng::WrapMode wrap;
  };
  for (const Pose& p : {Pose{"Idle", eng::WrapMode::Loop}, Pose{"Shoot", eng::WrapMode::Once},
                        Pose{"Bolt", eng::WrapMode::Once}, Pose{"Reload", eng::WrapMode::Once}}) {
    EXPECT_TRUE(clips->has_clip(p.name)) << p.name;
    EXPECT_EQ(clips->wrap_mode(p.name), p.wrap) << p.name;
  }
  EXPECT_LT(clips->clip_length("Shoot"), 0.5f) << "a shot must not hold up the next one";
}

TEST_F(RifleTest, ShotThenBoltCycleMovesTheBoltAndReturnsIt) {
  const eng::Vec3 rest = bolt->local_position();
  clips->stop();
  clips->play("Shoot");
  world.step(kDt);
  EXPECT_TRUE(clips->is_playing("Shoot"));
  ASSERT_TRUE(run_until([&] { return !clips->is_playing("Shoot"); }, 1));
  clips->cross_fade("Bolt", 0.5f);
  float furthest_back = 0;
  bool passed_90 = false;
  ASSERT_TRUE(run_until(
      [&] {
        furthest_back = std::max(furthest_back, rest.z - bolt->local_position().z);
        passed_90 = passed_90 || clips->normalized_time("Bolt") > 0.9f;
        return !clips->is_playing("Bolt");
      },
      2));
  EXPECT_GT(furthest_back, 0.05f) << "the bolt is drawn back";
  EXPECT_TRUE(passed_90) << "the gun waits for 90 % of the bolt clip";
  EXPECT_LT(eng::distance(bolt->local_position(), rest), 1e-3f) << "and pushed home again";
}

TEST_F(RifleTest, ReloadDropsTheMagazine) {
  const float rest_y = magazine->local_position().y;
  clips->cross_fade("Reload", 0.2f);
  float lowest = rest_y;
  ASSERT_TRUE(run_until(
      [&] {
        lowest = std::min(lowest, magazine->local_position().y);
        return !clips->is_playing("Reload");
      },
      3));
  EXPECT_LT(lowest, rest_y - 0.15f);
  EXPECT_NEAR(magazine->local_position().y, rest_y, 1e-3f);
}

TEST_F(RifleTest, ZoomingRaisesTheScopeAndHoldsState1) {
  scope->set_bool("zooming", true);
  ASSERT_TRUE(run_until([&] { return scope->state_info().is_name("state1"); }, 0.5f));
  ASSERT_TRUE(run_until([&] { return scope->state_info().normalized_time >= 1; }, 1));
  world.run_frames(20, kDt);
  EXPECT_TRUE(scope->state_info().is_name("state1")) << "the raised scope is held";
  EXPECT_GT(eng::length(body->local_position()), 0.1f);
  scope->set_bool("zooming", false);
  ASSERT_TRUE(run_until([&] { return scope->state_info().is_name("idle"); }, 1));
  world.step(kDt);
  EXPECT_LT(eng::length(body->local_position()), 1e-4f);
}

TEST_F(RifleTest, ScopeAndClipsNeverAnimateTheSameChannel) {
  // Both players write every frame; sharing a channel would make them fight over it.
  auto mask = [](const std::vector<std::shared_ptr<const eng::AnimationClip>>& list) {
    std::map<std::string, uint8_t> m;
    for (const auto& c : list)
      for (const auto& t : c->tracks()) m[t.path] |= t.channels();
    return m;
  };
  auto from_clips = mask(clips->clips);
  auto from_scope = mask(scope->controller->clips());
  ASSERT_FALSE(from_scope.empty());
  for (const auto& [path, channels] : from_scope) {
    if (from_clips.count(path)) {
      EXPECT_EQ(channels & from_clips[path], 0) << path;
    }
  }
}

TEST_F(RifleTest, ZoomWhileFiringMovesBodyByBothPlayers) {
  scope->set_bool("zooming", true);
  clips->play("Shoot");
  world.run_frames(3, kDt);
  eng::Vec3 kick = eng::euler_angles(body->local_rotation());
  EXPECT_GT(eng::length(body->local_position()), 0.001f) << "the scope animator moves the body";
  EXPECT_GT(std::min(kick.x, 360 - kick.x), 1.f) << "while the shot clip tilts it";
}

}  // namespace
