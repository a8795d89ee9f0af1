// The player's health: grace period, heavy hits, death, the medical kit and the damage overlay.
#include "engine/render/camera_shake.h"
#include "engine/ui/image.h"
#include "game/enemies/array_start_pos.h"
#include "game/player/player_damage_controller.h"
#include "game/session/GameManager.h"
#include "player_fixture.h"

namespace player_test {
namespace {

// Hits the player by message and follows the damage total, the grace period after each hit, death
// and the red overlay. The HUD and the sound object are probes found by tag, so a test can count
// what the health component reports to them. Damage adds up from 0 and kills at 100. build() sets
// the level before it adds the component, because the length of the grace period depends on it.
class Health : public PlayerFixture {
 protected:
  game::player_damage_controller* health = nullptr;
  eng::Object* gui = nullptr;
  eng::Object* sounds = nullptr;
  eng::Object* player = nullptr;

  void build(int level = 1) {
    game::GameManager::level_no = level;
    gui = &make_probe("hud", "ingamegui");
    sounds = &make_probe("sounds", "interactive_sound");
    player = &w.create("player");
    player->set_tag("Player");
    health = player->add_component<game::player_damage_controller>();
    step();
  }
  void hit(float amount) { player->send_message("make_damage", eng::arg(amount)); }
  // Rounds to the nearest whole frame, since a float quotient just under a whole number would
  // otherwise lose one.
  void wait(float seconds) { step(static_cast<int>(std::lround(seconds / kDt))); }
  std::vector<float> reported() { return probe_of(*gui).values("health_changes"); }
};

struct GraceCase {
  int level;
  float seconds;
};

// The period is 1.2 s less 0.05 s per level, and never under 0.3 s. Level 10 gives 1.2 - 0.5 =
// 0.7; level 25 would come out negative and is held at 0.3.
const GraceCase kGrace[] = {{1, 1.15f}, {10, 0.7f}, {18, 0.3f}, {25, 0.3f}, {0, 1.2f}};

TEST_F(Health, LightHitsDuringTheGracePeriodAreIgnored) {
  for (const GraceCase& c : kGrace) {
    SCOPED_TRACE(c.level);
    next_case();
    build(c.level);
    EXPECT_NEAR(health->healed_time, c.seconds, 1e-6f);
    hit(5);
    // The second hit falls 0.06 s before the end and is dropped without a sound; the third falls
    // 0.06 s after it and lands. That makes 5 + 5 = 10 and two sounds.
    wait(c.seconds - 0.06f);
    hit(5);
    EXPECT_FLOAT_EQ(health->overall_damage, 5.f);
    wait(0.12f);
    hit(5);
    EXPECT_FLOAT_EQ(health->overall_damage, 10.f);
    EXPECT_EQ(probe_of(*sounds).count("player_hit"), 2);
  }
}

TEST_F(Health, HeavyHitsLandEvenDuringTheGracePeriod) {
  build(1);
  hit(5);
  // The limit is 12: 11.9 is still a light hit and is dropped, while exactly 12 gets through and
  // brings the total to 5 + 12 = 17.
  hit(11.9f);
  EXPECT_FLOAT_EQ(health->overall_damage, 5.f);
  hit(12);
  EXPECT_FLOAT_EQ(health->overall_damage, 17.f);
  wait(0.5f);
  hit(12);  // the grace period now runs from this one
  EXPECT_FLOAT_EQ(health->overall_damage, 29.f);
  // Were the period still counted from the earlier 12, 1.5 s would have gone by and the 3 would
  // land. Counted from the latest hit, 1.0 s is still within the 1.15 s of level 1.
  wait(1.0f);
  hit(3);
  EXPECT_FLOAT_EQ(health->overall_damage, 29.f);
  wait(0.2f);
  hit(3);
  EXPECT_FLOAT_EQ(health->overall_damage, 32.f);
}

TEST_F(Health, TheHitThatUsesUpTheHealthKillsOnce) {
  build(1);
  // Each wait outlasts the grace period, and 4 x 25 uses up the health exactly. Hits after death
  // add nothing to the total and make no sound, however heavy they are.
  for (int i = 0; i < 4; ++i) {
    hit(25);
    wait(1.2f);
  }
  EXPECT_TRUE(health->is_player_dead);
  EXPECT_EQ(probe_of(*gui).count("player_dead"), 1);
  EXPECT_EQ(probe_of(*sounds).count("play_player_death"), 1);
  hit(50);
  wait(1.2f);
  hit(5);
  EXPECT_FLOAT_EQ(health->overall_damage, 100.f);
  EXPECT_EQ(probe_of(*gui).count("player_dead"), 1);
  EXPECT_EQ(probe_of(*sounds).count("player_hit"), 4);
}

TEST_F(Health, TheDisplayGetsTheTotalTruncated) {
  build(1);
  hit(99.7f);
  // The leading 0 is reported at start-up. Only the display is truncated; the total itself stays
  // at 99.7, just short of death.
  EXPECT_EQ(reported(), (std::vector<float>{0, 99}));
  EXPECT_FALSE(health->is_player_dead);
}

TEST_F(Health, AMedicalKitClearsTheTotalButNotDeath) {
  build(1);
  hit(40);
  player->send_message("use_medic_kit");
  EXPECT_FLOAT_EQ(health->overall_damage, 0.f);
  EXPECT_EQ(reported().back(), 0.f);
  // Lands right after the 40 because a hit this heavy ignores the grace period. The later kit
  // still resets the display to 0 but does not bring the player back.
  hit(100);
  ASSERT_TRUE(health->is_player_dead);
  player->send_message("use_medic_kit");
  EXPECT_EQ(reported().back(), 0.f);
  EXPECT_TRUE(health->is_player_dead);
}

TEST_F(Health, TheWeaponTrialCannotHurt) {
  game::GameManager::game_mode = 0;
  build(1);
  hit(5);
  hit(500);
  EXPECT_FLOAT_EQ(health->overall_damage, 0.f);
  EXPECT_EQ(probe_of(*sounds).count("player_hit"), 0);
}

TEST_F(Health, TheOverlayShowsOnAHitFadesAndStaysHiddenAfterAPause) {
  eng::render::Camera& cam = make_camera();
  auto* shake = cam.object().add_component<eng::render::CameraShake>();
  // Switched off first, so that finding it enabled after the hit proves the hit did it.
  shake->set_enabled(false);
  eng::Object& overlay_obj = w.create("damage_overlay");
  auto* overlay = overlay_obj.add_component<eng::ui::Image>();
  overlay->color = {0.8f, 0.f, 0.f, 1.f};
  game::GameManager::level_no = 1;
  player = &w.create("player");
  player->set_tag("Player");
  health = player->add_component<game::player_damage_controller>();
  health->damage_shower_texture = overlay;
  step();
  EXPECT_FALSE(overlay->enabled());

  hit(5);
  EXPECT_TRUE(overlay->enabled());
  EXPECT_TRUE(shake->enabled());
  step(10);
  // The alpha is multiplied by 0.95 each frame, about 0.6 after ten frames; the colour itself is
  // untouched.
  EXPECT_NEAR(overlay->color.a, std::pow(0.95f, 10.f), 1e-4f);
  EXPECT_FLOAT_EQ(overlay->color.r, 0.8f);

  // A single frame at time scale 0 clears the alpha. As the fade only multiplies, it stays at 0
  // once time runs again, until the overlay is switched off and its alpha restored.
  eng::Time::set_time_scale(0);
  step();
  EXPECT_FLOAT_EQ(overlay->color.a, 0.f);
  eng::Time::set_time_scale(1);
  step(10);
  EXPECT_FLOAT_EQ(overlay->color.a, 0.f);
  wait(1.2f);
  EXPECT_FALSE(overlay->enabled());
  EXPECT_FLOAT_EQ(overlay->color.a, 1.f);  // ready, at full strength, for the next hit
  hit(5);
  EXPECT_TRUE(overlay->enabled());
}

TEST_F(Health, TheScriptedDeathPlacesTheBodyAtTheStartAndKills) {
  for (int mode : {1, 0}) {
    SCOPED_TRACE(mode);
    next_case();
    game::GameManager::game_mode = mode;
    eng::Object& env = w.create("layout");
    env.set_tag("env");
    eng::Object& start = w.create("player_start");
    start.set_position({5.f, 0.f, -3.f});
    build(1);
    // Added after build() but before the message, which needs the start position to place the
    // body.
    env.add_component<game::array_start_pos>()->player_start_pos = &start;
    health->ragdol_player = eng::Template::from_json("test_ragdoll", eng::parse_json(R"({"name": "ragdoll"})", "test"));
    health->scraths = &w.create("scratches");
    health->scraths->set_active(false);
    health->ingame_panel = &w.create("ingame_panel");
    player->send_message("kill_the_player");
    EXPECT_TRUE(health->scraths->active_self());
    EXPECT_FALSE(health->ingame_panel->active_self());
    wait(0.3f);
    eng::Object* body = w.find("ragdoll");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->position(), start.position());
    wait(1.3f);
    // Both modes show the scratches, hide the panel and place the body, but in mode 0 the player
    // is not marked dead, just as ordinary hits do nothing there.
    EXPECT_EQ(health->is_player_dead, mode == 1);
  }
}

}  // namespace
}  // namespace player_test
