// Health, hits, death and the level-wide messages routed by enemy_damage.
#include "enemies_fixture.h"

#include "engine/physics/ragdoll.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/text.h"
#include "game/enemies/enemy_attacking.h"
#include "game/enemies/enemy_damage.h"
#include "game/enemies/enemy_effect_controller.h"
#include "game/enemies/enemy_properties.h"
#include "game/enemies/enemy_movement2.h"
#include "game/session/GameManager.h"
#include "game/session/golden_effect_controller.h"
#include "game/names.h"

namespace enemies_test {
namespace {

// Soldiers here are not alarmed, so they start out walking the two-point "dest_wand" route, and
// the cue log shows which sounds each hit asked for.
class DamageTest : public EnemiesFixture {
 protected:
  message_log* cues = nullptr;
  void SetUp() override {
    EnemiesFixture::SetUp();
    make_player({0, 1.7f, 40});
    make_camera({0, 1.7f, 40});
    make_route_registry("dest_wand", {{{0, 0, 3}, {3, 0, 3}}});
    make_route_registry("dest_pos", {{{0, 0, -3}}});
    cues = &make_cue_player();
  }
  // Set level_no and game_mode before calling this, because the soldier's health is taken from
  // them.
  eng::Object& soldier(const eng::Vec3& at = eng::Vec3(0.f)) {
    eng::Object& s = spawn("templates/soldier", at);
    s.send_message("my_spawn_id", eng::arg(0));
    return s;
  }
  static game::enemy_damage& damage(eng::Object& s) { return *s.get_component<game::enemy_damage>(); }
  int roots_named(const std::string& name) const {
    int n = 0;
    // An object already marked for removal stays among the roots for a while, so it is left out of
    // the count.
    for (eng::Object* r : w.roots())
      if (r->name() == name && !r->destroying()) ++n;
    return n;
  }
};

struct HealthCase {
  int level;
  int mode;
  std::vector<float> hits;
  int health_after;
  bool dead;
  int landed;  // hits that met a live soldier
};

TEST_F(DamageTest, HealthComesFromTheLevelAndHitsAreTruncatedTowardZero) {
  // In mode 1 health is 20 per level: level 3 gives 60, and a hit of 59.9 takes 59 and leaves 1.
  // Two hits of 0.9 take nothing from 20. In mode 0 even 0.2 kills. Health may end below zero (40
  // - 140 = -100), and a hit on a dead soldier takes nothing.
  const HealthCase cases[] = {
      {3, 1, {}, 60, false, 0},           {5, 1, {}, 100, false, 0},        {12, 1, {}, 240, false, 0},
      {3, 1, {59.9f}, 1, false, 1},       {3, 1, {59.9f, 1.f}, 0, true, 2}, {1, 1, {0.9f, 0.9f}, 20, false, 2},
      {4, 0, {0.2f}, 0, true, 1},         {2, 1, {140.f}, -100, true, 1},   {1, 1, {20.f, 5.f}, 0, true, 1}};
  for (const HealthCase& c : cases) {
    game::GameManager::level_no = c.level;
    game::GameManager::game_mode = c.mode;
    game::GameManager::soldier_killed = 0;
    cues->got.clear();
    eng::Object& s = soldier();
    frames(1);
    for (float h : c.hits) s.send_message("damage_is", eng::arg(h));
    const std::string what = "level " + std::to_string(c.level) + " mode " + std::to_string(c.mode);
    const int landed = c.landed;
    EXPECT_EQ(damage(s).health_value, c.health_after) << what;
    EXPECT_EQ(damage(s).is_dead, c.dead) << what;
    EXPECT_EQ(s.tag(), c.dead ? "dead_soldier" : "enemy_soldier") << what;
    // Every hit on a live soldier bleeds and sounds, even one too small to subtract anything.
    EXPECT_EQ(cues->count("play_enemy_hit_sound"), landed) << what;
    EXPECT_EQ(roots_named("enemy_blood_hit"), landed) << what;
    EXPECT_EQ(game::GameManager::soldier_killed, c.dead ? 1 : 0) << what;
    // Walks a copy of the root list, since objects are destroyed on the way. Blood left behind
    // would be counted in the next case.
    for (eng::Object* r : std::vector<eng::Object*>(w.roots()))
      if (r->name() == "enemy_blood_hit" || r == &s) w.destroy(*r);
    frames(1);
  }
}

TEST_F(DamageTest, AKillingHitRagdollsRetagsCountsOnceAndRemovesTheBodyLater) {
  game::InGameGUI& gui = make_hud();
  game::GameManager::level_no = 1;
  eng::Object& s = soldier();
  eng::Ref<eng::Object> body(&s);
  frames(2);
  auto* label = gui.enemies_killed_count.get();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "0");
  auto* ragdoll = s.get_component<eng::Ragdoll>();
  ASSERT_NE(ragdoll, nullptr);
  // While the soldier lives its bones are kinematic, which means the animation and not gravity
  // moves them.
  for (eng::RigidBody* b : s.get_components_in_children<eng::RigidBody>(true)) ASSERT_TRUE(b->is_kinematic);

  s.send_message("damage_is", eng::arg(100.f));
  s.send_message("damage_is", eng::arg(100.f));  // a second bullet already on its way
  EXPECT_EQ(s.tag(), "dead_soldier");
  EXPECT_TRUE(w.find_all_with_tag(game::tags::enemy_soldier).empty());
  EXPECT_EQ(game::GameManager::soldier_killed, 1);
  EXPECT_EQ(label->text, "1");
  // The exact list, so both the order of the cues and their number matter: the second bullet adds
  // no sound.
  EXPECT_EQ(cues->got, (std::vector<std::string>{"play_enemy_hit_sound", "enemy_die_play", "play_you_spotted"}));
  EXPECT_EQ(roots_named("enemy_blood_hit"), 1);
  EXPECT_TRUE(ragdoll->limp());
  for (eng::RigidBody* b : s.get_components_in_children<eng::RigidBody>(true)) EXPECT_FALSE(b->is_kinematic);
  auto* anim = eng::Animator::find_in(s);
  // The animator has to be off, or it would go on posing the bones that the ragdoll now moves.
  EXPECT_FALSE(anim->enabled());
  EXPECT_TRUE(anim->get_bool("died"));
  EXPECT_FALSE(s.get_component<game::enemy_movement2>()->enabled());

  // The body falls: gravity moves the hips once the bones are loose.
  const float hips_before = s.find("hips")->position().y;
  frames(30);
  EXPECT_LT(s.find("hips")->position().y, hips_before - 0.1f);

  // An air strike on the body still blows up but counts nothing.
  s.send_message("die_with_air_strike");
  EXPECT_EQ(roots_named("enemy_explosion"), 1);
  EXPECT_EQ(game::GameManager::soldier_killed, 1);

  // Removed 5 s (250 frames) after the death; 30 have gone by.
  frames(215);
  EXPECT_TRUE(body);
  frames(10);
  EXPECT_FALSE(body);
}

TEST_F(DamageTest, HitsReachTheRunningBehaviourButAKillingHitReachesNone) {
  eng::Object& walking = soldier();
  auto* walk = walking.get_component<game::enemy_movement2>();
  ASSERT_TRUE(run_until([&] { return walk->is_normal_moving; }, 50));

  // A hit that does not kill makes the walker stumble.
  walking.send_message("damage_is", eng::arg(10.f));
  EXPECT_TRUE(walk->is_hitted);
  EXPECT_TRUE(eng::Animator::find_in(walking)->get_bool("being_hit"));

  // A killing hit on a walker goes straight to death: no reaction, no hand-over.
  eng::Object& walker2 = soldier({-5, 0, 0});
  auto* walk2 = walker2.get_component<game::enemy_movement2>();
  ASSERT_TRUE(run_until([&] { return walk2->is_normal_moving; }, 50));
  walker2.send_message("damage_is", eng::arg(1000.f));
  EXPECT_FALSE(walk2->is_hitted);
  EXPECT_FALSE(eng::Animator::find_in(walker2)->get_bool("being_hit"));
  EXPECT_FALSE(walk2->enabled());
  // The attack was never switched on, so death did not pass through the change from walking to
  // shooting.
  EXPECT_FALSE(walker2.get_component<game::enemy_attacking_1>()->enabled());
}

TEST_F(DamageTest, TheGoldenFreezeStopsTheWalkUntilTheSlowMotionEnds) {
  eng::Object& s = soldier();
  auto* walk = s.get_component<game::enemy_movement2>();
  ASSERT_TRUE(run_until([&] { return walk->is_normal_moving; }, 50));
  frames(3);
  // The flag and the message come together, as in the attack test, and the walker must then hold
  // its exact position for 40 frames.
  game::golden_effect_controller::is_golden_bullet = true;
  w.find_all_with_tag(game::tags::enemy_soldier).front()->send_message("golden_shot_stop_navmesh_agent");
  const eng::Vec3 frozen_at = s.position();
  frames(40);
  EXPECT_EQ(s.position(), frozen_at);
  game::golden_effect_controller::is_golden_bullet = false;
  frames(10);
  // A walker moves on by itself once the flag is cleared, unlike an alarmed runner, which stays
  // where it was stopped.
  EXPECT_GT(eng::distance(s.position(), frozen_at), 0.1f);
}

TEST_F(DamageTest, AHealthPoolIsRemovedByTheHitThatUsesItUp) {
  auto& prop = w.create("crate");
  auto* pool = prop.add_component<game::enemy_damage_manager>();
  eng::Ref<eng::Object> alive(&prop);
  prop.send_message("damage_is", eng::arg(60.f));
  frames(1);
  EXPECT_TRUE(alive);
  // 40 left after a hit of 60 shows that the pool starts at 100. The next hit brings it to exactly
  // 0, which is enough to remove the object.
  EXPECT_FLOAT_EQ(pool->total_health, 40.f);
  prop.send_message("damage_is", eng::arg(40.f));
  frames(1);
  EXPECT_FALSE(alive);
}

TEST_F(DamageTest, TheCloseUpSlowsTimeTurnsToTheEnemyAndHandsOverAfterTheFade) {
  auto& fx = w.create("close_up");
  auto* effect = fx.add_component<game::enemy_effect_controller>();
  auto& fade = w.create("fade");
  fade.set_active(false);
  effect->fade_in_object = &fade;
  auto& enemy = w.create("enemy");
  enemy.set_position({10, 0, 40});
  auto& enemy_body = w.create("body", &enemy);
  enemy_body.add_component<eng::ClipAnimation>();
  // The log sits on the parent while the effect is given the child body, so the hand-over message
  // has to reach the body's parent.
  auto* enemy_log = enemy.add_component<message_log>();
  frames(1);
  effect->start_the_effect(&enemy_body);
  EXPECT_TRUE(fade.active_self());
  // Time runs at a fifth of its speed from here on; the fixture's TearDown puts it back to 1.
  EXPECT_FLOAT_EQ(eng::Time::time_scale(), 0.2f);
  eng::Object* player = w.find_with_tag(game::tags::player);
  EXPECT_GT(eng::dot(player->forward(), eng::normalized(enemy_body.position() - player->position())), 0.99f);
  frames(1);
  // One frame is enough for the hand-over: the enemy is told to start and the player's gun is
  // hidden, once each.
  EXPECT_EQ(enemy_log->count("start_killing_player"), 1);
  EXPECT_EQ(player->get_component<message_log>()->count("hide_gun"), 1);
}

}  // namespace
}  // namespace enemies_test
