#include <gtest/gtest.h>

#include "anim_fixture.h"

namespace {

using anim_test::same_rotation;

// Samples `clip` at time t onto a one-bone rig and returns the bone's resolved pose.
eng::BonePose sample_bone(const eng::AnimationClip& clip, float t) {
  eng::World w(SNIPER_ASSET_DIR);
  anim_test::Rig rig = anim_test::make_rig(w);
  eng::BoneSet set;
  set.reset(rig.root);
  std::vector<int> bones = set.bind(clip);
  eng::PoseBlender blender;
  blender.begin(set.size());
  clip.sample(t, bones, 1, blender);
  std::vector<eng::BonePose> out;
  blender.resolve(set.rest(), out);
  return out.at(bones.at(0));
}

std::shared_ptr<const eng::AnimationClip> clip_from(const char* text, const std::string& id = "anim/test") {
  return eng::AnimationClip::from_json(eng::Json::parse(text), id, id + ".json");
}

TEST(AnimationClip, SamplesInterpolateBetweenKeysAndHoldBeyondThem) {
  auto clip = clip_from(R"({"length": 2, "tracks": [{"path": "bone",
      "position": [[0, 0, 0, 0], [1, 2, 0, 0], [2, 2, 4, 0]],
      "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]],
      "scale": [[0, 1, 1, 1], [2, 3, 3, 3]]}]})");
  struct Case {
    float t;
    eng::Vec3 position;
    float yaw;
    float scale;
  };
  const Case cases[] = {
      {-1, {0, 0, 0}, 0, 1}, {0, {0, 0, 0}, 0, 1},      {0.5f, {1, 0, 0}, 45, 1.5f},
      {1, {2, 0, 0}, 90, 2}, {1.5f, {2, 2, 0}, 90, 2.5f}, {3, {2, 4, 0}, 90, 3},
  };
  for (const auto& c : cases) {
    eng::BonePose p = sample_bone(*clip, c.t);
    EXPECT_NEAR(eng::distance(p.position, c.position), 0, 1e-5f) << "t=" << c.t;
    EXPECT_TRUE(same_rotation(p.rotation, eng::euler(0, c.yaw, 0), 0.01f)) << "t=" << c.t;
    EXPECT_NEAR(p.scale.x, c.scale, 1e-5f) << "t=" << c.t;
  }
}

TEST(AnimationClip, QuaternionKeysMatchEulerKeysAndSlerp) {
  auto by_euler = clip_from(R"({"length": 1, "tracks": [{"path": "bone", "rotation": [[0, 0, 0, 0], [1, 0, 120, 0]]}]})");
  // [t, x, y, z, w]: 120 degrees about +Y
  auto by_quat = clip_from(
      R"({"length": 1, "tracks": [{"path": "bone", "rotation": [[0, 0, 0, 0, 1], [1, 0, 0.8660254, 0, 0.5]]}]})");
  for (float t : {0.f, 0.25f, 0.5f, 1.f}) {
    eng::Quat a = sample_bone(*by_euler, t).rotation;
    eng::Quat b = sample_bone(*by_quat, t).rotation;
    EXPECT_TRUE(same_rotation(a, b, 0.01f)) << "t=" << t;
    // slerp keeps a constant angular speed: a quarter of the way is 30 degrees
    EXPECT_TRUE(same_rotation(a, eng::euler(0, 120 * t, 0), 0.01f)) << "t=" << t;
  }
}

TEST(AnimationClip, NameAndLengthDefaultToIdAndLastKey) {
  auto clip = clip_from(R"({"tracks": [{"path": "bone", "position": [[0, 0, 0, 0], [0.75, 1, 0, 0]]}]})",
                        "anim/soldier_wave");
  EXPECT_EQ(clip->name(), "soldier_wave");
  EXPECT_FLOAT_EQ(clip->length(), 0.75f);
  EXPECT_EQ(clip->wrap_mode(), eng::WrapMode::Once);
  auto named = clip_from(R"({"name": "Wave", "length": 2, "wrap": "ping_pong", "tracks": []})");
  EXPECT_EQ(named->name(), "Wave");
  EXPECT_FLOAT_EQ(named->length(), 2);
  EXPECT_EQ(named->wrap_mode(), eng::WrapMode::PingPong);
}

TEST(AnimationClip, WrapTimeMapsPlayTimeIntoTheClip) {
  struct Case {
    eng::WrapMode mode;
    float t;
    float expected;
  };
  const Case cases[] = {
      {eng::WrapMode::Loop, 0.25f, 0.25f},  {eng::WrapMode::Loop, 2.5f, 0.5f},
      {eng::WrapMode::Loop, -0.25f, 0.75f}, {eng::WrapMode::PingPong, 0.25f, 0.25f},
      {eng::WrapMode::PingPong, 1.25f, 0.75f}, {eng::WrapMode::PingPong, 2.5f, 0.5f},
      {eng::WrapMode::Clamp, 3, 1},         {eng::WrapMode::Clamp, -1, 0},
      {eng::WrapMode::Once, 1.5f, 1},       {eng::WrapMode::Once, 0.5f, 0.5f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(eng::wrap_time(c.t, 1, c.mode), c.expected, 1e-6f) << eng::wrap_mode_name(c.mode) << " t=" << c.t;
}

}  // namespace
