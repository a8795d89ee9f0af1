// The fire gate and the bolt, reload and clip cycle of the player's weapons.
#include "engine/ui/button.h"
#include "game/player/FPSInputController.h"
#include "game/player/GunHanddle.h"
#include "game/player/continous_clicked.h"
#include "player_fixture.h"

namespace player_test {
namespace {

class GunCycle : public PlayerFixture {
 protected:
  game::Gun* gun = nullptr;
  message_probe* marks = nullptr;

  void build(const GunSetup& setup, int clip_level) {
    eng::prefs().set_int("weapon_1_clipsize", clip_level);
    make_camera();
    gun = &make_gun(setup);
    eng::Object& panel = make_probe("clip_size_panel", "Untagged");
    gun->clip_size_panel = &panel;
    marks = &probe_of(panel);
    step();  // first frame: clip sizes
  }

  // Fires `shots` shots as fast as the gun allows and writes down every state it passes through
  // ("S" for a shot), until it is ready again after the last one.
  std::string run(int shots) {
    std::string seen;
    int last = gun->gunState;
    auto note = [&] {
      if (gun->gunState != last) {
        last = gun->gunState;
        seen += std::to_string(last);
      }
    };
    for (int s = 0; s < shots; ++s) {
      bool fired = step_until([&] {
        note();
        return gun->gunState == game::Gun::kReady && gun->AmmoIn > 0;
      });
      if (!fired) return seen + " (stuck)";
      gun->Shoot();
      seen += " S";
      last = -1;
      note();
    }
    step_until([&] {
      note();
      return gun->gunState == game::Gun::kReady && gun->AmmoIn > 0;
    });
    return seen;
  }
};

struct BoltCase {
  int level;
  int shots;
  const char* states;
  std::vector<float> rounds_left;  // "set_bullet_active" in order
  int clip_after;
};

const BoltCase kBoltCases[] = {
    // Level 1: the first shot is followed by a bolt cycle, every later one by a reload and a bolt.
    {1, 3, " S1020 S1034020 S1034020", {0, 1, 0, 1, 0, 1}, 0},
    // Level 3: three shots between bolt cycles; the twelfth shot empties the clip and reloads.
    {3, 4, " S10 S10 S1020 S10", {2, 1, 0, 3, 2}, 2},
};

TEST_F(GunCycle, BoltActionCyclesByClipLevel) {
  for (const BoltCase& c : kBoltCases) {
    SCOPED_TRACE(c.level);
    next_case();
    build({}, c.level);
    EXPECT_EQ(gun->Clip, c.level);
    EXPECT_EQ(gun->AmmoIn, c.level);
    EXPECT_EQ(run(c.shots), c.states);
    EXPECT_EQ(marks->values("set_bullet_active"), c.rounds_left);
    EXPECT_EQ(gun->Clip, c.clip_after);
  }
}

TEST_F(GunCycle, LevelThreeReloadsAfterTheTwelfthShot) {
  build({}, 3);
  std::string states = run(13);
  // Twelve shots take the three bolt cycles of the clip; the twelfth finds it empty.
  size_t reload = states.find('3');
  ASSERT_NE(reload, std::string::npos);
  int shots_before = 0;
  for (size_t i = 0; i < reload; ++i) shots_before += states[i] == 'S';
  EXPECT_EQ(shots_before, 12);
  EXPECT_EQ(gun->Clip, 2);  // refilled to 3, one bolt cycle since
}

struct ClipCase {
  const char* name;
  GunSetup setup;
  int level;
  int rounds;
};

const ClipCase kClipCases[] = {
    {"semi-automatic, level 1", {.semi_auto = true}, 1, 60},
    {"semi-automatic, level 2", {.semi_auto = true}, 2, 110},
    {"machine gun, level 1", {.semi_auto = true, .machine_gun = true}, 1, 100},
    {"machine gun, level 2", {.semi_auto = true, .machine_gun = true}, 2, 200},
    {"semi-automatic with counted ammunition", {.semi_auto = true, .infinite = false}, 2, 2},
    {"bolt action", {}, 4, 4},
};

TEST_F(GunCycle, ClipSizeFollowsTheWeaponKind) {
  for (const ClipCase& c : kClipCases) {
    SCOPED_TRACE(c.name);
    next_case();
    build(c.setup, c.level);
    EXPECT_EQ(gun->Clip, c.rounds);
    EXPECT_EQ(gun->ClipSize, c.rounds);
    EXPECT_EQ(gun->AmmoIn, c.rounds);
    EXPECT_EQ(gun->clip_size_bullets, c.rounds);
  }
}

TEST_F(GunCycle, SemiAutomaticFiresItsClipThenReloadsToFull) {
  build({.semi_auto = true}, 1);
  int shots = 0;
  while (gun->gunState == game::Gun::kReady && shots < 200) {
    fire_when_ready(*gun);
    ++shots;
  }
  // 60 rounds in the clip, and the shot that finds it empty still leaves.
  EXPECT_EQ(shots, 61);
  EXPECT_EQ(gun->gunState, game::Gun::kReloadRequested);
  ASSERT_TRUE(step_until([&] { return gun->gunState == game::Gun::kReady; }));
  EXPECT_EQ(gun->Clip, 60);
}

TEST_F(GunCycle, TwoTapsWithinTheFireRateFireOnce) {
  build({.semi_auto = true, .machine_gun = true}, 1);
  int before = gun->Clip;
  gun->Shoot();
  step(5);  // 0.1 s
  gun->Shoot();
  EXPECT_EQ(before - gun->Clip, 1);
  step(6);
  gun->Shoot();
  EXPECT_EQ(before - gun->Clip, 2);
}

TEST_F(GunCycle, HeldFireButtonFiresAtMostFiveShotsASecond) {
  make_camera();
  eng::Object& player = w.create("player");
  player.set_tag("Player");
  auto* holder = player.add_component<game::GunHanddle>();
  auto* input = player.add_component<game::FPSInputController>();
  holder->FPScamera = camera_;
  game::Gun& mg = make_gun({.semi_auto = true, .machine_gun = true}, &player);
  holder->Guns = {nullptr, &mg};
  eng::Object& button_obj = w.create("fire_button");
  auto* button = button_obj.add_component<eng::ui::Button>();
  button_obj.add_component<game::continous_clicked>();
  step();
  ASSERT_EQ(holder->CurrentGun.get(), &mg);
  ASSERT_TRUE(input);
  int before = mg.Clip;
  eng::ui::PointerEventData press;
  button->on_pointer_down(press);
  step(50);  // one second held
  button->on_pointer_up(press);
  step(20);
  int shots = before - mg.Clip;
  EXPECT_GE(shots, 4);
  EXPECT_LE(shots, 5);
}

}  // namespace
}  // namespace player_test

namespace player_test {
namespace {

TEST_F(GunCycle, EveryRifleFlashesAtTheMuzzleAndOverTheScopeForAFewFrames) {
  for (GunSetup setup : {GunSetup{}, GunSetup{.semi_auto = true}, GunSetup{.semi_auto = true, .machine_gun = true}}) {
    SCOPED_TRACE(setup.semi_auto ? (setup.machine_gun ? "machine gun" : "semi-automatic") : "bolt action");
    build(setup, 1);
    eng::Object& muzzle = w.create("muzzle", &gun->object());
    eng::Object& flare = w.create("shot_flash");
    muzzle.set_active(false);
    flare.set_active(false);
    gun->muzzle = &muzzle;
    gun->scope_flash = &flare;
    fire_when_ready(*gun);
    EXPECT_TRUE(muzzle.active_self());
    EXPECT_TRUE(flare.active_self());
    step();  // the frame after the shot still shows it
    EXPECT_TRUE(flare.active_self());
    step(3);  // and 0.05 s after the shot it is out
    EXPECT_FALSE(muzzle.active_self());
    EXPECT_FALSE(flare.active_self());
    next_case();
  }
}

}  // namespace
}  // namespace player_test
