// The real soldier rig and controller: every name the game's soldier behaviours use exists, and
// the states they wait for are reached through the parameters they set and end by themselves.
#include <gtest/gtest.h>

#include <functional>

#include "anim_fixture.h"

namespace {

constexpr float kDt = 0.02f;

class SoldierRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Random::seed(1);
    world.set_fixed_frame_time(kDt);
    spawn();
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(anim->controller, nullptr);
  }

  // A fresh soldier in place of the last one.
  void spawn() {
    if (soldier) world.destroy_immediate(*soldier);
    auto t = world.assets().load<eng::Template>("templates/soldier_rig");
    soldier = &world.instantiate(*t);
    anim = eng::Animator::find_in(*soldier);
  }

  // Steps frames until `done` holds (true) or `seconds` have passed (false).
  bool run_until(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      world.step(kDt);
      if (done()) return true;
    }
    return false;
  }
  bool reach_state(const std::string& name, float seconds = 2) {
    return run_until([&] { return anim->state_info().is_name(name); }, seconds);
  }
  bool reach_tag(const std::string& tag, float seconds = 2) {
    return run_until([&] { return anim->state_info().is_tag(tag); }, seconds);
  }
  bool leave_state(const std::string& name, float seconds) {
    return run_until([&] { return !anim->state_info().is_name(name); }, seconds);
  }
  bool leave_tag(const std::string& tag, float seconds) {
    return run_until([&] { return !anim->state_info().is_tag(tag); }, seconds);
  }
  float hips_height() const { return soldier->find("hips")->position().y; }

  eng::World world{SNIPER_ASSET_DIR};
  eng::Object* soldier = nullptr;
  eng::Animator* anim = nullptr;
};

TEST_F(SoldierRigTest, EveryTrackFindsItsBone) {
  eng::log::Capture log;
  world.run_frames(2, kDt);
  EXPECT_FALSE(log.contains("no bone object")) << log.text();
  const eng::BoneSet& bones = anim->bones();
  EXPECT_GE(bones.size(), 13u);
  for (size_t i = 0; i < bones.size(); ++i) EXPECT_FALSE(bones.missing(static_cast<int>(i))) << bones.path(static_cast<int>(i));
  for (const char* part : {"hips/spine/chest/neck/head", "hips/upper_leg_r/lower_leg_r",
                           "hips/spine/chest/upper_arm_r/lower_arm_r/weapon/fire_pos"})
    EXPECT_NE(soldier->find(part), nullptr) << part;
}

TEST_F(SoldierRigTest, HasEveryParameterTheGameSets) {
  struct Param {
    const char* name;
    eng::ParamType type;
  };
  const Param params[] = {
      {"look_here_there", eng::ParamType::Bool}, {"idle_look", eng::ParamType::Bool},
      {"scared_run", eng::ParamType::Bool},      {"crouch", eng::ParamType::Bool},
      {"one_frame", eng::ParamType::Bool},       {"idle_pillar", eng::ParamType::Bool},
      {"after_pillar_run", eng::ParamType::Bool}, {"start_fire_for_pillar", eng::ParamType::Bool},
      {"after_fire_simple_run", eng::ParamType::Bool}, {"running", eng::ParamType::Bool},
      {"hide", eng::ParamType::Bool},            {"attack", eng::ParamType::Bool},
      {"shoot", eng::ParamType::Bool},           {"being_hit", eng::ParamType::Bool},
      {"being_react", eng::ParamType::Bool},     {"died", eng::ParamType::Bool},
      {"rand_running", eng::ParamType::Float},   {"mover_speed", eng::ParamType::Float},
      {"rand_idle", eng::ParamType::Float},      {"rand_reaction", eng::ParamType::Float},
  };
  const eng::AnimatorController& c = *anim->controller;
  for (const auto& p : params) {
    int i = c.find_parameter(p.name);
    ASSERT_GE(i, 0) << p.name;
    EXPECT_EQ(c.parameters()[i].type, p.type) << p.name;
  }
  const eng::AnimatorLayerDef& base = c.layers().at(0);
  for (const char* state : {"shooting_state", "crouch_state", "hit_state", "idle_state", "first_reaction_state", "hit_state_2"})
    EXPECT_GE(base.find_state(state), 0) << state;
  for (const char* tag : {"look_here_there_tag", "idle_look_tag", "firing_stand_tag", "idle_for_pillar", "hit_tag"}) {
    bool found = false;
    for (const auto& s : base.states) found = found || s.tag == tag;
    EXPECT_TRUE(found) << tag;
  }
}

TEST_F(SoldierRigTest, PatrolWalksIdlesAndWalksOn) {
  EXPECT_TRUE(anim->state_info().is_name("stand_state"));
  anim->set_float("mover_speed", 0.2f);
  ASSERT_TRUE(reach_state("walk_state"));
  for (float variant : {0.f, 1.f, 2.f}) {
    SCOPED_TRACE(variant);
    anim->set_float("rand_idle", variant);
    anim->set_float("mover_speed", 0.1f);
    ASSERT_TRUE(reach_state("idle_state"));
    EXPECT_TRUE(anim->state_info().is_tag("idle_tag"));
    ASSERT_TRUE(leave_state("idle_state", 4)) << "an idle ends by itself";
    anim->set_float("mover_speed", 0.2f);
    ASSERT_TRUE(reach_state("walk_state"));
  }
}

TEST_F(SoldierRigTest, AttackLoopRunsShootsBurstsAndCrouches) {
  // Mirrors the attack behaviour: run, then m + 1 shooting animations, a crouch, and again.
  anim->set_bool("running", true);
  anim->set_float("rand_running", 0);
  ASSERT_TRUE(reach_state("run_state"));
  const int m = 5;
  for (int cycle = 0; cycle < 2; ++cycle) {
    SCOPED_TRACE(cycle);
    anim->set_bool("hide", true);
    anim->set_bool("attack", true);
    anim->set_bool("shoot", true);
    for (int shot = 0; shot <= m; ++shot) {
      ASSERT_TRUE(reach_state("shooting_state")) << "shot " << shot;
      ASSERT_TRUE(leave_state("shooting_state", 2)) << "shot " << shot;
    }
    anim->set_bool("shoot", false);
    anim->set_bool("attack", false);
    ASSERT_TRUE(reach_state("crouch_state"));
    ASSERT_TRUE(leave_state("crouch_state", 3)) << "the crouch ends by itself";
    EXPECT_FALSE(anim->state_info().is_name("crouch_state"));
  }
}

TEST_F(SoldierRigTest, HitWhileRunningPlaysHitStateAndRunsOn) {
  anim->set_bool("running", true);
  ASSERT_TRUE(reach_state("run_state"));
  anim->set_bool("being_hit", true);
  ASSERT_TRUE(reach_state("hit_state"));
  EXPECT_TRUE(anim->state_info().is_tag("hit_tag"));
  ASSERT_TRUE(leave_state("hit_state", 2));
  anim->set_bool("being_hit", false);
  EXPECT_TRUE(reach_state("run_state"));
}

TEST_F(SoldierRigTest, PatrolReactionsEndInTheHandOverRun) {
  // Walking and hit: hit_state, then the first reaction, then the hand-over. Standing idle and
  // hit: hit_state_2, then the hand-over at once.
  struct Case {
    const char* what;
    float mover_speed;
    const char* hit_state;
    bool reacts;
  };
  const Case cases[] = {
      {"hit while walking", 0.2f, "hit_state", true},
      {"hit while idle", 0.1f, "hit_state_2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    spawn();
    anim->set_float("mover_speed", c.mover_speed);
    world.run_frames(30, kDt);
    anim->set_bool("being_hit", true);
    ASSERT_TRUE(reach_state(c.hit_state));
    ASSERT_TRUE(leave_state(c.hit_state, 2));
    anim->set_bool("being_hit", false);
    if (c.reacts) {
      anim->set_bool("being_react", true);
      anim->set_float("rand_reaction", 1);
      ASSERT_TRUE(reach_state("first_reaction_state"));
      ASSERT_TRUE(leave_state("first_reaction_state", 3));
      anim->set_bool("being_react", false);
    }
    anim->set_float("mover_speed", 0.2f);
    anim->set_bool("running", true);  // handed over to the attack behaviour
    EXPECT_TRUE(reach_state("run_state"));
  }
}

TEST_F(SoldierRigTest, LookAroundsPlayOnceAndEndByThemselves) {
  for (const char* look : {"look_here_there", "idle_look"}) {
    SCOPED_TRACE(look);
    anim->set_float("mover_speed", 0.2f);
    ASSERT_TRUE(reach_state("walk_state"));
    anim->set_bool(look, true);
    std::string tag = std::string(look) + "_tag";
    ASSERT_TRUE(reach_tag(tag));
    ASSERT_TRUE(leave_tag(tag, 6));
    anim->set_bool(look, false);
    world.run_frames(30, kDt);
    EXPECT_FALSE(anim->state_info().is_tag(tag)) << "the look-around must not start again";
  }
}

TEST_F(SoldierRigTest, NavigatingSoldierCyclesThroughItsFiringStand) {
  anim->set_bool("scared_run", true);
  ASSERT_TRUE(reach_state("scared_run_state"));
  // At a blocker: every pass through the stand counts once; the game clears "crouch" after each.
  anim->set_bool("scared_run", false);
  anim->set_bool("after_fire_simple_run", false);
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    anim->set_bool("crouch", true);
    anim->set_bool("one_frame", true);
    ASSERT_TRUE(reach_tag("firing_stand_tag"));
    EXPECT_LT(hips_height(), 0.75f) << "crouched behind the blocker";
    ASSERT_TRUE(leave_tag("firing_stand_tag", 3));
    anim->set_bool("crouch", false);
    world.run_frames(10, kDt);
    EXPECT_FALSE(anim->state_info().is_tag("firing_stand_tag"));
  }
  // Position done: run to the next one, which is an open spot.
  anim->set_bool("one_frame", false);
  anim->set_bool("after_fire_simple_run", true);
  ASSERT_TRUE(reach_state("scared_run_state"));
  anim->set_bool("scared_run", true);
  world.run_frames(20, kDt);
  anim->set_bool("scared_run", false);
  anim->set_bool("after_fire_simple_run", false);
  ASSERT_TRUE(reach_tag("firing_stand_tag"));
  EXPECT_GT(hips_height(), 0.85f) << "standing at an open spot";
}

TEST_F(SoldierRigTest, PillarStepOutAndFire) {
  anim->set_bool("scared_run", true);
  ASSERT_TRUE(reach_state("scared_run_state"));
  anim->set_bool("scared_run", false);
  anim->set_bool("idle_pillar", true);
  ASSERT_TRUE(reach_tag("idle_for_pillar"));
  anim->set_bool("idle_pillar", false);
  anim->set_bool("after_pillar_run", true);
  ASSERT_TRUE(reach_tag("run_tag"));
  anim->set_bool("after_pillar_run", false);
  anim->set_bool("start_fire_for_pillar", true);
  anim->set_bool("one_frame", true);
  EXPECT_TRUE(reach_tag("firing_stand_tag"));
}

TEST_F(SoldierRigTest, DiedLeadsToTheDeathFallFromAnyState) {
  struct Case {
    const char* what;
    std::function<void(eng::Animator&)> setup;
  };
  const Case cases[] = {
      {"walking", [](eng::Animator& a) { a.set_float("mover_speed", 0.2f); }},
      {"shooting", [](eng::Animator& a) { a.set_bool("shoot", true); }},
      {"in a firing stand",
       [](eng::Animator& a) {
         a.set_bool("scared_run", false);
         a.play("crouch_fire_state");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    spawn();
    c.setup(*anim);
    world.run_frames(15, kDt);
    EXPECT_GT(hips_height(), 0.45f);
    anim->set_bool("died", true);
    ASSERT_TRUE(reach_state("death_state", 0.5f));
    world.run_frames(100, kDt);
    EXPECT_TRUE(anim->state_info().is_name("death_state"));
    EXPECT_LT(hips_height(), 0.3f) << "lying on the ground";
  }
}

TEST_F(SoldierRigTest, LoopingClipsAreSeamless) {
  for (const auto& clip : anim->controller->clips()) {
    if (clip->wrap_mode() != eng::WrapMode::Loop) continue;
    SCOPED_TRACE(clip->id());
    for (const eng::BoneTrack& t : clip->tracks()) {
      if (!t.rotation.empty()) {
        EXPECT_TRUE(anim_test::same_rotation(t.rotation.sample(0), t.rotation.sample(clip->length()), 0.01f)) << t.path;
      }
      if (!t.position.empty()) {
        EXPECT_LT(eng::distance(t.position.sample(0), t.position.sample(clip->length())), 1e-4f) << t.path;
      }
    }
  }
}

TEST_F(SoldierRigTest, WalkCycleSwingsTheLegsInOpposition) {
  anim->set_float("mover_speed", 0.2f);
  ASSERT_TRUE(reach_state("walk_state"));
  world.run_frames(30, kDt);  // fade over
  eng::Object* foot_l = soldier->find("hips/upper_leg_l/lower_leg_l");
  eng::Object* foot_r = soldier->find("hips/upper_leg_r/lower_leg_r");
  float most_apart = 0;
  float sign_changes = 0;
  float prev = 0;
  for (int i = 0; i < 50; ++i) {  // one second, one full cycle
    world.step(kDt);
    float dz = foot_l->position().z - foot_r->position().z;  // knees: forward is +Z
    most_apart = std::max(most_apart, std::abs(dz));
    if (prev != 0 && (dz > 0) != (prev > 0)) ++sign_changes;
    prev = dz;
  }
  EXPECT_GT(most_apart, 0.2f);
  EXPECT_GE(sign_changes, 2) << "left and right lead in turn";
}

}  // namespace
