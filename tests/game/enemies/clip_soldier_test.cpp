// The clip-animated soldier: its bullets' aim, paratroopers' landing, the blast of heavy
// projectiles, death by each kind of hit (counted once) and its floating health bar.
#include "enemies_fixture.h"

#include "engine/anim/clip_animation.h"
#include "engine/physics/physics.h"
#include "game/enemies/enemy_bullet_mover.h"
#include "game/enemies/enemy_controller.h"
#include "game/session/GameManager.h"

namespace enemies_test {
namespace {

// Builds its soldiers by hand instead of from a packaged template, so each test can reach the
// component's fields and call its methods directly.
class ClipSoldierTest : public EnemiesFixture {
 protected:
  eng::Object* cam = nullptr;
  void SetUp() override {
    EnemiesFixture::SetUp();
    make_player({0, 2, 0});
    cam = &make_camera({0, 3.7f, 0});
  }
  game::enemy_controller& soldier(const eng::Vec3& at, bool paratrooper = false) {
    auto& o = w.create("clip_soldier");
    // The object stays inactive until its clips, fields and children are in place. The paratrooper
    // flag in particular must be set before activation, since the drop height is expected as soon
    // as this function returns.
    o.set_active(false);
    o.set_tag("enemy_soldier");
    o.set_position(at);
    auto* anim = o.add_component<eng::ClipAnimation>();
    for (const char* c : {"anim/soldier_shoot", "anim/soldier_death", "anim/soldier_hit_2", "anim/soldier_run_a"})
      anim->add_clip(w.assets().load<eng::AnimationClip>(c));
    auto* s = o.add_component<game::enemy_controller>();
    s->animations = {"", "", "", "", "death", "shoot", "hit_2", "run_a"};
    s->anim = anim;
    s->is_paratrooper = paratrooper;
    // A bullet with nothing but its mover is enough here, as the tests read just its target.
    s->bullet_prefab = eng::Template::from_json(
        "test/soldier_bullet", {{"name", "soldier_bullet"}, {"components", {{{"type", "enemy_bullet_mover"}}}}});
    auto& chute = w.create("parachute", &o);
    s->parachute_obj = &chute;
    auto& bar = w.create("health_bar", &o);
    auto& fg = w.create("fg", &bar);
    bar.add_component<game::health_bar_controller>()->fg_object = &fg;
    s->health_dis_contrl = &bar;
    o.set_active(true);
    return *s;
  }
  // Has no position or collider: the tests hand it straight to on_trigger_enter, so no physics
  // contact is needed.
  eng::Object& projectile(int damage) {
    auto& p = w.create("bullet");
    p.set_tag("Bullet");
    p.add_component<game::projectile_damage>()->damage = damage;
    return p;
  }
};

TEST_F(ClipSoldierTest, EveryFifthBulletAimsAtWhereThePlayerStoodTheOthersAroundTheCamera) {
  auto& s = soldier({0, 0, 60});
  // The first frame is what records the player's place in player_pos, so it has to run before that
  // value is read.
  frames(1);
  eng::Vec3 stood = s.player_pos;
  w.find_with_tag("Player")->set_position({30, 2, 0});  // the aim keeps the first frame's place
  for (int shot = 1; shot <= 15; ++shot) {
    SCOPED_TRACE(shot);
    eng::Object* b = s.fire_one_bullet();
    ASSERT_NE(b, nullptr);
    eng::Vec3 aim = b->get_component<game::enemy_bullet_mover>()->target;
    // Shots 5, 10 and 15 go to the recorded place; the other twelve are measured from the camera.
    if (shot % 5 == 0) {
      EXPECT_EQ(aim, stood);
    } else {
      eng::Vec3 off = aim - cam->position();
      EXPECT_TRUE(off.x == -2 || off.x == -1 || off.x == 0 || off.x == 1) << off.x;
      // The height spread is centred half a unit below the camera, from 1.5 below to 0.5 above.
      EXPECT_GE(off.y, -1.5f);
      EXPECT_LE(off.y, 0.5f);
      EXPECT_FLOAT_EQ(off.z, 0);
    }
    w.destroy_immediate(*b);
  }
}

TEST_F(ClipSoldierTest, AlarmedSoldierFiresOncePerPlayThroughOfItsShootingClip) {
  auto& s = soldier({0, 0, 60});
  frames(5);
  EXPECT_EQ(s.bullet_count, 0);  // standing: no shots
  s.object().send_message("start_shooting");
  frames(100);  // two seconds, a 0.5 s clip
  // Two seconds hold four plays of a 0.5 s clip; one more or less is allowed for where the first
  // play starts.
  EXPECT_GE(s.bullet_count, 3);
  EXPECT_LE(s.bullet_count, 5);
}

TEST_F(ClipSoldierTest, ParatrooperDropsFromFiftyUpIgnoresTheAlarmAndShootsHalfASecondAfterLanding) {
  auto& s = soldier({10, 0, 60}, true);
  // Checked before any frame has run: the soldier was placed at height 0 and activation alone
  // lifted it to 50.
  EXPECT_FLOAT_EQ(s.object().position().y, 50);
  EXPECT_FLOAT_EQ(s.target_point.y, -0.3f);
  s.object().send_message("start_shooting");
  frames(1);
  // The alarm sent in mid-air has not ended the descent.
  EXPECT_TRUE(s.is_running);
  double landed_at = -1;
  ASSERT_TRUE(run_until([&] {
    // Written once, on the first frame within 0.2 of the target; -1 means not landed yet. It comes
    // before the return so that the landing is noted while the run flag is still set.
    if (landed_at < 0 && eng::distance(s.object().position(), s.target_point) <= 0.2f) landed_at = eng::Time::time();
    return !s.is_running;
  }, 5000));
  ASSERT_GE(landed_at, 0);
  EXPECT_NEAR(eng::Time::time() - landed_at, 0.5, 0.11);
  EXPECT_FALSE(s.parachute_obj->active_self());
  EXPECT_EQ(s.current_animation, "shoot");
}

TEST_F(ClipSoldierTest, HeavyProjectilesBlastSoldiersWithinFifteenUnits) {
  struct Case {
    int damage;
    float neighbour_distance;
    int neighbour_health;
  };
  // The cases sit on both sides of each limit: damage 81 blasts and 80 does not, distance 15 is
  // reached and 15.5 is not.
  for (Case c : {Case{81, 10, 0}, Case{80, 10, 100}, Case{81, 15, 0}, Case{81, 15.5f, 100}}) {
    SCOPED_TRACE(testing::Message() << c.damage << " at " << c.neighbour_distance);
    auto& hit = soldier({0, 0, 60});
    auto& near = soldier({c.neighbour_distance, 0, 60});
    frames(1);
    auto& p = projectile(c.damage);
    hit.on_trigger_enter(p);
    // The soldier struck loses just the projectile's damage, 100 - 81 = 19, while a neighbour in
    // reach drops to 0.
    EXPECT_EQ(hit.health_value, 100 - c.damage);
    EXPECT_EQ(near.health_value, c.neighbour_health);
    // Removed at once, so that no soldier of this case stands within reach of the next blast.
    w.destroy_immediate(hit.object());
    w.destroy_immediate(near.object());
    w.destroy_immediate(p);
  }
}

TEST_F(ClipSoldierTest, EachKindOfKillingHitKillsOnceAndCountsOnce) {
  struct Case {
    const char* how;
    std::string clip;
  };
  for (Case c : {Case{"damage_is", "death"}, Case{"die_with_air_strike", "death"}, Case{"explode", "hit_2"},
                 Case{"projectile", "death"}}) {
    SCOPED_TRACE(c.how);
    game::GameManager::soldier_killed = 0;
    auto& s = soldier({0, 0, 60});
    frames(1);
    std::string how = c.how;
    // The second hit must change nothing. For "explode" the health is put back to 60 before each
    // one, so a dead soldier with health left still may not be counted again.
    for (int twice = 0; twice < 2; ++twice) {
      if (how == "damage_is") s.object().send_message("damage_is", eng::arg(150));
      else if (how == "die_with_air_strike") s.object().send_message("die_with_air_strike");
      else if (how == "explode") { s.health_value = 60; s.object().send_message("explode", eng::arg(eng::Vec3(3, 0, 60))); }
      else s.on_trigger_enter(projectile(120));
    }
    EXPECT_TRUE(s.is_dead);
    EXPECT_TRUE(s.is_soldier_dead);
    EXPECT_EQ(s.object().tag(), "dead_soldier");
    EXPECT_EQ(s.current_animation, c.clip);
    EXPECT_EQ(game::GameManager::soldier_killed, 1);
    frames(1);
    EXPECT_FALSE(s.object().destroying());
    w.destroy_immediate(s.object());
  }
}

TEST_F(ClipSoldierTest, DeadSoldierIsRemovedFourSecondsLater) {
  auto& s = soldier({0, 0, 60});
  frames(1);
  // The reference turns false once the object is gone, so it can be tested after the removal.
  eng::Ref<eng::Object> life(&s.object());
  s.object().send_message("damage_is", eng::arg(500));
  // 195 frames are 3.9 s, just short of the removal; ten more make 4.1 s, just past it.
  frames(195);
  EXPECT_TRUE(life);
  frames(10);
  EXPECT_FALSE(life);
}

TEST_F(ClipSoldierTest, HealthBarShrinksTowardItsLeftEnd) {
  struct Case {
    int health;
    float scale, offset;
  };
  auto& bar = w.create("bar");
  auto& fg = w.create("fg", &bar);
  auto* c = bar.add_component<game::health_bar_controller>();
  c->fg_object = &fg;
  // The scale is health / 100 held between 0 and 1, and the offset is -1.5 * (1 - scale), which
  // keeps the left end in place. Health 30 gives 0.3 and -1.05; -20 acts as 0 and 150 as 100.
  for (Case k : {Case{100, 1, 0}, Case{30, 0.3f, -1.05f}, Case{0, 0, -1.5f}, Case{-20, 0, -1.5f}, Case{150, 1, 0}}) {
    SCOPED_TRACE(k.health);
    bar.send_message("change_health", eng::arg(k.health));
    EXPECT_NEAR(fg.local_scale().x, k.scale, 1e-5f);
    EXPECT_FLOAT_EQ(fg.local_scale().y, 1);
    EXPECT_NEAR(fg.local_position().x, k.offset, 1e-5f);
  }
}

TEST_F(ClipSoldierTest, PointerArrowShowsUpToLevelNine) {
  for (int level : {9, 10}) {
    SCOPED_TRACE(level);
    // Set before the soldier is made, so the whole of its start-up sees the level under test.
    game::GameManager::level_no = level;
    auto& s = soldier({0, 0, 60});
    auto& arrow = w.create("arrow", &s.object());
    // Starts hidden, so an arrow seen at level 9 was switched on by the soldier.
    arrow.set_active(false);
    s.arrow_ptr = &arrow;
    frames(1);
    EXPECT_EQ(arrow.active_self(), level <= 9);
    w.destroy_immediate(s.object());
  }
}

}  // namespace
}  // namespace enemies_test
