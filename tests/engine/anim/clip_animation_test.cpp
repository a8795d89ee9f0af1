/*
 * Exercises ClipAnimation, which plays clips by name without a controller, by stepping a small
 * world and reading back each clip's time, weight and playing flag together with the bone's pose.
 * SetUp() gives one player six clips: four ramps that differ in wrap mode, for checking time, and
 * two fixed rotations, for checking blends. Most tests start clips and call frames(), eight of
 * which make a second; the last one builds its player from a template instead.
 */
#include <gtest/gtest.h>

#include "anim_fixture.h"

namespace {

using anim_test::yaw_of;

constexpr float kDt = 0.125f;

class ClipAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With this track the bone's x equals the position within the clip, so the wrap modes can be
    // told apart by x alone.
    const char* ramp = R"("tracks": [{"path": "bone", "position": [[0, 0, 0, 0], [1, 1, 0, 0]]}])";
    // The std::string around the first piece is needed: two plain literals or char pointers cannot
    // be joined with +.
    assets.write("anim/ramp_once", std::string(R"({"name": "RampOnce", "length": 1, "wrap": "once", )") + ramp + "}");
    assets.write("anim/ramp_loop", std::string(R"({"name": "RampLoop", "length": 1, "wrap": "loop", )") + ramp + "}");
    assets.write("anim/ramp_clamp", std::string(R"({"name": "RampClamp", "length": 1, "wrap": "clamp", )") + ramp + "}");
    assets.write("anim/ramp_pp", std::string(R"({"name": "RampPingPong", "length": 1, "wrap": "ping_pong", )") + ramp + "}");
    assets.write("anim/ahead", R"({"name": "Ahead", "length": 1, "wrap": "loop", "tracks": [{"path": "bone", "rotation": [[0, 0, 0, 0]]}]})");
    assets.write("anim/turned", R"({"name": "Turned", "length": 1, "wrap": "loop", "tracks": [{"path": "bone", "rotation": [[0, 0, 90, 0]]}]})");
    world = std::make_unique<eng::World>(assets.dir());
    world->set_fixed_frame_time(kDt);
    rig = anim_test::make_rig(*world);
    // Added while its clip list is still empty, so nothing starts by itself and the tests begin
    // with a silent player.
    player = rig.root->add_component<eng::ClipAnimation>();
    // The order matters: with no default clip set, the first entry, RampOnce, serves as the
    // default.
    for (const char* id : {"anim/ramp_once", "anim/ramp_loop", "anim/ramp_clamp", "anim/ramp_pp", "anim/ahead", "anim/turned"})
      player->clips.push_back(world->assets().load<eng::AnimationClip>(id));
  }
  void frames(int n) { world->run_frames(n, kDt); }
  float bone_x() const { return rig.bone->local_position().x; }

  // Must stay above `world`, so that the folder is removed after the world is gone.
  anim_test::TempAssets assets;
  std::unique_ptr<eng::World> world;
  anim_test::Rig rig;
  eng::ClipAnimation* player = nullptr;
};

TEST_F(ClipAnimationTest, KnowsItsClipsByName) {
  EXPECT_TRUE(player->has_clip("RampOnce"));
  EXPECT_FALSE(player->has_clip("ramp_once")) << "clips are known by their name, not their id";
  EXPECT_FLOAT_EQ(player->clip_length("RampLoop"), 1);
  // An unknown name gives length 0, not an error.
  EXPECT_FLOAT_EQ(player->clip_length("nope"), 0);
  EXPECT_EQ(player->default_clip_name(), "RampOnce") << "without a default clip the first one is the default";
  EXPECT_EQ(player->wrap_mode("RampPingPong"), eng::WrapMode::PingPong);
  EXPECT_FALSE(player->is_playing());
  EXPECT_TRUE(player->play("RampLoop"));
  EXPECT_TRUE(player->is_playing());
  EXPECT_TRUE(player->is_playing("RampLoop"));
  EXPECT_FALSE(player->is_playing("RampOnce"));
}

TEST_F(ClipAnimationTest, WrapModesAtTheEnd) {
  struct Case {
    const char* clip;
    int frames;
    bool playing;
    float bone_x;
    float normalized;
  };
  // Ten frames are 1.25 s of a one-second clip. Loop wraps that to x 0.25, ping-pong comes back
  // from the end to 0.75, and both still report 1.25. Clamp holds x 1 while its time runs on to
  // 1.5.
  const Case cases[] = {
      // once: the last frame stays on the bone, the clip stops and rewinds
      {"RampOnce", 10, false, 1, 0},
      {"RampLoop", 10, true, 0.25f, 1.25f},
      {"RampClamp", 12, true, 1, 1.5f},
      {"RampPingPong", 10, true, 0.75f, 1.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    player->stop();
    // stop() leaves the pose on the bone, so without this a case could pass on the x left by the
    // one before.
    rig.bone->set_local_position({0, 0, 0});
    player->play(c.clip);
    frames(c.frames);
    EXPECT_EQ(player->is_playing(c.clip), c.playing);
    EXPECT_NEAR(bone_x(), c.bone_x, 1e-5f);
    EXPECT_NEAR(player->normalized_time(c.clip), c.normalized, 1e-5f);
  }
}

TEST_F(ClipAnimationTest, AOnceClipIsPlayingUntilItsLastFrame) {
  player->play("RampOnce");
  frames(7);
  EXPECT_TRUE(player->is_playing("RampOnce"));
  EXPECT_FLOAT_EQ(player->normalized_time("RampOnce"), 0.875f);
  // The eighth frame reaches 1.0 exactly: it both shows the last pose and ends the clip.
  frames(1);
  EXPECT_FALSE(player->is_playing("RampOnce"));
  EXPECT_FLOAT_EQ(bone_x(), 1);
  player->play("RampOnce");  // starts again from the beginning
  frames(1);
  EXPECT_FLOAT_EQ(bone_x(), 0.125f);
}

TEST_F(ClipAnimationTest, PlayStopsTheOthersAndDoesNotRewindAPlayingClip) {
  player->play("Ahead");
  player->play("RampLoop");
  EXPECT_FALSE(player->is_playing("Ahead"));
  frames(4);
  // Playing a clip that is already running changes nothing, so its time stays at 0.5. After stop()
  // the same call starts from 0.
  player->play("RampLoop");
  EXPECT_FLOAT_EQ(player->time("RampLoop"), 0.5f);
  player->stop("RampLoop");
  EXPECT_FALSE(player->is_playing());
  EXPECT_FLOAT_EQ(bone_x(), 0.5f) << "stopping keeps the pose";
  player->play("RampLoop");
  EXPECT_FLOAT_EQ(player->time("RampLoop"), 0);
}

TEST_F(ClipAnimationTest, CrossFadeBlendsThenStopsTheOthers) {
  player->play("Ahead");
  frames(1);
  player->cross_fade("Turned", 1);
  // Half of the one-second fade. The first frame after cross_fade() counts, so four frames are
  // enough for weights of 0.5 each.
  frames(4);
  EXPECT_NEAR(player->weight("Ahead"), 0.5f, 1e-5f);
  EXPECT_NEAR(player->weight("Turned"), 0.5f, 1e-5f);
  EXPECT_NEAR(yaw_of(rig.bone->local_rotation()), 45, 0.01f);
  EXPECT_TRUE(player->is_playing("Ahead"));
  frames(4);
  EXPECT_FALSE(player->is_playing("Ahead"));
  EXPECT_FLOAT_EQ(player->weight("Turned"), 1);
  EXPECT_NEAR(yaw_of(rig.bone->local_rotation()), 90, 0.01f);
}

TEST_F(ClipAnimationTest, BlendLayersWeightsWithoutStoppingOthers) {
  player->play("Ahead");
  // The arguments are a target weight and a fade time; 0 applies the weight at once. Two clips at
  // weight 1 are scaled to a half each, giving yaw 45.
  player->blend("Turned", 1, 0);
  frames(1);
  EXPECT_TRUE(player->is_playing("Ahead"));
  EXPECT_TRUE(player->is_playing("Turned"));
  EXPECT_NEAR(yaw_of(rig.bone->local_rotation()), 45, 0.01f) << "weights above 1 in sum are normalised";
  player->stop();
  // The bone still stands at yaw 45 from before. Mixing with that pose would give 67.5; the
  // expected 45 shows that the missing half comes from the rest pose at yaw 0.
  player->blend("Turned", 0.5f, 0);
  frames(1);
  EXPECT_NEAR(yaw_of(rig.bone->local_rotation()), 45, 0.01f) << "the rest pose fills a weight below 1";
  player->blend("Turned", 0, 0.5f);
  frames(4);
  EXPECT_FALSE(player->is_playing("Turned")) << "blending to weight 0 stops the clip once faded";
}

TEST_F(ClipAnimationTest, PerClipSpeedAndTime) {
  player->play("RampLoop");
  player->set_speed("RampLoop", 2);
  frames(2);
  EXPECT_FLOAT_EQ(player->normalized_time("RampLoop"), 0.5f);
  EXPECT_FLOAT_EQ(player->speed("RampLoop"), 2);
  player->set_normalized_time("RampLoop", 0.25f);
  EXPECT_FLOAT_EQ(player->time("RampLoop"), 0.25f);
  player->set_wrap_mode("RampLoop", eng::WrapMode::Clamp);
  // At speed 2 these frames add 2 s to 0.25, well past the end, so the new clamp mode holds x 1;
  // looping would have shown 0.25 again.
  frames(8);
  EXPECT_FLOAT_EQ(bone_x(), 1);
}

TEST_F(ClipAnimationTest, DisabledFreezesAndKeepsThePose) {
  player->play_automatically = false;  // else enabling it again would start the default clip
  player->play("RampLoop");
  frames(2);
  player->set_enabled(false);
  // Time spent disabled is not caught up later: the clip goes on from 0.25 and reaches 0.375 one
  // frame after enabling.
  frames(3);
  EXPECT_FLOAT_EQ(player->normalized_time("RampLoop"), 0.25f);
  EXPECT_FLOAT_EQ(bone_x(), 0.25f);
  player->set_enabled(true);
  frames(1);
  EXPECT_FLOAT_EQ(bone_x(), 0.375f);
}

TEST_F(ClipAnimationTest, OffScreenAdvancesWithoutPosingUnlessAskedTo) {
  player->play("RampLoop");
  frames(1);
  player->set_visible(false);
  // Hidden, the clip's time still moves from 0.125 to 0.375 while the bone stays put. Once posing
  // off screen is allowed, the bone jumps straight to the current time.
  frames(2);
  EXPECT_FLOAT_EQ(player->normalized_time("RampLoop"), 0.375f);
  EXPECT_FLOAT_EQ(bone_x(), 0.125f);
  player->animate_off_screen = true;
  frames(1);
  EXPECT_FLOAT_EQ(bone_x(), 0.5f);
}

// play() and cross_fade() share one report per unknown name, and both return false.
TEST_F(ClipAnimationTest, UnknownClipsAreReportedOnce) {
  eng::log::Capture log;
  EXPECT_FALSE(player->play("Nope"));
  EXPECT_FALSE(player->cross_fade("Nope", 0.2f));
  EXPECT_EQ(log.count("no clip named 'Nope'"), 1) << log.text();
}

TEST_F(ClipAnimationTest, EnablingPlaysTheDefaultClipWhenAutomatic) {
  // The default comes from "clip", which is not among "clips", and it must win over the first
  // entry of that list.
  auto t = eng::Template::from_json("templates/crosshair", eng::Json::parse(R"({"name": "rig",
      "components": [{"type": "ClipAnimation", "clips": ["anim/ramp_once"], "clip": "anim/ramp_loop",
                      "animate_off_screen": true}],
      "children": [{"name": "bone"}]})"));
  eng::Object& o = world->instantiate(*t);
  auto* c = o.get_component<eng::ClipAnimation>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->animate_off_screen);
  EXPECT_EQ(c->default_clip_name(), "RampLoop");
  EXPECT_TRUE(c->is_playing("RampLoop"));
  c->set_enabled(false);
  // Stopped while disabled, so a clip found playing afterwards can have been started by nothing
  // but the enabling.
  c->stop();
  c->set_enabled(true);
  EXPECT_TRUE(c->is_playing("RampLoop")) << "each enable plays the default clip again";
  c->play_automatically = false;
  c->set_enabled(false);
  c->stop();
  c->set_enabled(true);
  EXPECT_FALSE(c->is_playing());
  EXPECT_TRUE(c->set_default_clip("RampOnce"));
  o.send_message("stop");
  o.send_message("play", eng::arg("RampOnce"));
  EXPECT_TRUE(c->is_playing("RampOnce"));
}

}  // namespace
