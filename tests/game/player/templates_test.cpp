// The player's templates: they load, the rig is put together as the code expects, and a wired
// range plays a shot from the fire button to the soldier.
#include <fstream>
#include <sstream>

#include "engine/ui/button.h"
#include "game/enemies/enemy_bullet_mover.h"
#include "game/enemies/enemy_damage.h"
#include "game/player/FPSController.h"
#include "game/player/GunHanddle.h"
#include "game/player/MouseLook.h"
#include "game/player/player_damage_controller.h"
#include "game/player/radial_slider_zoom.h"
#include "game/session/GameManager.h"
#include "player_fixture.h"
#include "game/names.h"

namespace player_test {
namespace {

// Loads real templates into the fixture's world, so these tests cover how the assets are wired as
// well as the code.
class Templates : public PlayerFixture {
 protected:
  eng::Object& spawn(const std::string& id) { return w.instantiate(*w.assets().load<eng::Template>(id)); }
  eng::Object& spawn_range() {
    std::ifstream in(std::string(PLAYER_TEST_FIXTURES) + "/player_range.json");
    std::stringstream text;
    text << in.rdbuf();
    auto t = eng::Template::from_json("player_range", eng::parse_json(text.str(), "player_range.json"));
    eng::Object& range = w.instantiate(*t);
    // As in a level scene, everything stands at the top level (a soldier is its own root).
    std::vector<eng::Object*> parts = range.children();
    // Walks a copy of the child list, because set_parent takes each object out of the original.
    // The returned range object ends up without children.
    for (eng::Object* o : parts) o->set_parent(nullptr);
    return range;
  }
};

TEST_F(Templates, EveryPlayerTemplateLoads) {
  for (const char* id : {"templates/player", "templates/player_controls", "templates/player_bullet",
                         "templates/player_rocket", "templates/player_rocket_explosion", "templates/player_tracer",
                         "templates/player_shell", "templates/player_impact_sand", "templates/player_impact_wood",
                         "templates/ingame_hud"}) {
    SCOPED_TRACE(id);
    // A new capture for each template ties an error to the id in the trace. The world is not
    // emptied in between, so later templates load beside the earlier ones.
    eng::log::Capture log;
    EXPECT_NO_THROW(spawn(id));
    // Runs the first frame, so that errors raised when components start are caught as well as
    // those raised on loading.
    step();
    EXPECT_FALSE(log.contains("[error]")) << log.text();
  }
}

TEST_F(Templates, ThePlayerRigHoldsTheLauncherAndFourRifles) {
  eng::Object& player = spawn("templates/player");
  step();
  EXPECT_EQ(player.tag(), "Player");
  auto* holder = player.get_component<game::GunHanddle>();
  ASSERT_TRUE(holder);
  ASSERT_EQ(holder->Guns.size(), 5u);
  struct Kind {
    bool launcher, semi, machine;
  };
  // The order is that of holder->Guns: the launcher at 0, plain rifles at 1 and 3, a
  // semi-automatic at 2 and the machine gun at 4, which is semi-automatic as well.
  const Kind kinds[] = {{true, false, false}, {false, false, false}, {false, true, false}, {false, false, false}, {false, true, true}};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    game::Gun* g = holder->Guns[i].get();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->is_rocket_launcher, kinds[i].launcher);
    EXPECT_EQ(g->SemiAuto, kinds[i].semi);
    EXPECT_EQ(g->is_machine_gun, kinds[i].machine);
    EXPECT_EQ(g->object().tag(), game::tags::gun);
    auto* clips = g->object().get_component<eng::ClipAnimation>();
    ASSERT_TRUE(clips);
    for (const char* c : {"Idle", "Shoot", "Bolt", "Reload"}) EXPECT_TRUE(clips->has_clip(c)) << c;
    EXPECT_TRUE(g->object().get_component<eng::Animator>());
    EXPECT_TRUE(g->MissileOuter);
    EXPECT_TRUE(g->player_bullet);
    EXPECT_EQ(g->object().active_self(), i == 1);  // the starter weapon
    EXPECT_EQ(g->NormalCamera.get(), holder->FPScamera.get());
  }
  EXPECT_TRUE(holder->Guns[0]->rocket);
  eng::render::Camera* main = eng::render::Camera::main(w);
  ASSERT_TRUE(main);
  EXPECT_EQ(main, holder->FPScamera.get());
  EXPECT_FLOAT_EQ(main->field_of_view, 40.f);
  // The weapon is drawn by a second camera. The main camera leaves out the player's layer, and
  // GunView draws that layer but not layer 0, so neither draws the other's share. Moving a gun to
  // another layer would break this split.
  EXPECT_FALSE(main->renders_layer(game::Gun::kPlayerLayer));
  auto* rig = player.get_component_in_children<game::FPSController>();
  ASSERT_TRUE(rig && rig->GunView);
  EXPECT_TRUE(rig->GunView->renders_layer(game::Gun::kPlayerLayer));
  EXPECT_FALSE(rig->GunView->renders_layer(0));
  auto* trigger = player.get_component<eng::SphereCollider>();
  ASSERT_TRUE(trigger);
  EXPECT_TRUE(trigger->is_trigger);
  auto* health = player.get_component<game::player_damage_controller>();
  ASSERT_TRUE(health);
  EXPECT_EQ(health->pos_to_shoot_heli.size(), 4u);
  EXPECT_TRUE(player.get_component<game::MouseLook>());
}

TEST_F(Templates, AnEnemyBulletFlyingThroughThePlayerHurtsIt) {
  // Set before anything is spawned, because the bullet takes its damage from the level on its
  // first frame.
  game::GameManager::level_no = 8;
  eng::Object& player = spawn("templates/player");
  auto* health = player.get_component<game::player_damage_controller>();
  step();
  eng::Object& shot = w.create("enemy_bullet");
  // The shot starts 30 units ahead at a height of 1.7 and aims 30 units behind, so its path
  // crosses the player standing at the origin.
  shot.set_position({0.f, 1.7f, 30.f});
  shot.add_component<eng::SphereCollider>()->radius = 0.05f;
  auto* mover = shot.add_component<game::enemy_bullet_mover>();
  mover->target = {0.f, 1.7f, -30.f};
  step();
  float damage = mover->damage;  // the level's bullet damage, fixed on its first frame
  step(40);
  EXPECT_GT(damage, 0.f);
  // An exact match with one bullet's damage also shows that the pass through the trigger counts as
  // a single hit.
  EXPECT_FLOAT_EQ(health->overall_damage, damage);
}

class Range : public Templates {
 protected:
  eng::Object* player = nullptr;
  game::GunHanddle* holder = nullptr;
  // Prepares a playable range. The player is found by its tag after the spawn, and a failed ASSERT
  // here keeps the test body from running.
  void SetUp() override {
    Templates::SetUp();
    game::GameManager::level_no = 1;
    spawn_range();
    player = w.find_with_tag(game::tags::player);
    ASSERT_TRUE(player);
    holder = player->get_component<game::GunHanddle>();
    // Look straight down the range.
    auto* look = player->get_component<game::MouseLook>();
    // The look chooses its start yaw in its first frames, so a target set before this step could
    // be overwritten.
    step();
    look->set_xtemp(0);
    // The view closes a third of the gap to its target per frame. After 20 frames about 0.03
    // percent of the gap is left, so 150 frames are ample for it to come to rest.
    step(150);
  }
  // The name must be that of a child of `controls` that carries a Button, as the result is
  // dereferenced directly.
  eng::ui::Button& control(const char* name) {
    return *w.find(std::string("ingamegui/ingame_penel/controls/") + name)->get_component<eng::ui::Button>();
  }
};

TEST_F(Range, TheFireButtonShootsTheSoldierAhead) {
  eng::Object* soldier = w.find("soldier_a");
  ASSERT_TRUE(soldier);
  eng::Object* mark = w.find("ingamegui/ingame_penel/controls/clip_marks/m1");
  ASSERT_TRUE(mark && mark->active_self());
  eng::ui::PointerEventData finger;
  control("fire_button").on_pointer_down(finger);
  // The button is held for one whole frame before the release, as a finger would do, so code that
  // looks at the held state each frame sees it.
  step();
  control("fire_button").on_pointer_up(finger);
  EXPECT_TRUE(game::Gun::flag_alarmed);
  EXPECT_FALSE(mark->active_self());  // the one round of the clip is out
  // Gives the bullet 0.4 seconds to reach the soldier. The kill shows in two places: the root's
  // tag changes and the level's counter goes up.
  step(20);
  EXPECT_EQ(soldier->tag(), "dead_soldier");
  EXPECT_EQ(game::GameManager::soldier_killed, 1);
}

TEST_F(Range, TheScopeSliderRaisesTheScopeAndTheSwitchButtonTakesTheLauncher) {
  control("scope_slider").click();
  EXPECT_TRUE(game::Gun::Zooming);
  // The click flips Zooming at once, but the overlay appears and the rifle hides only after the
  // raise, so the test waits 40 frames.
  step(40);
  eng::Object* scope_overlay = holder->Guns[1]->zoom_panel.get();
  ASSERT_TRUE(scope_overlay);
  EXPECT_TRUE(scope_overlay->active_self());
  auto* rig = player->get_component_in_children<game::FPSController>();
  EXPECT_FALSE(rig->GunView->enabled());  // the rifle hides while scoped
  // Each click toggles. This one lowers the scope, and the next raises it again so that the switch
  // below happens while scoped.
  control("scope_slider").click();
  EXPECT_FALSE(game::Gun::Zooming);
  control("scope_slider").click();
  step(40);
  // Confirms that the weapon camera is off before the switch; otherwise finding it on afterwards
  // would prove nothing.
  ASSERT_FALSE(rig->GunView->enabled());

  // The button is made active first, so the click does not depend on whether the HUD is showing it
  // at this point.
  w.find("ingamegui/ingame_penel/switch_button")->set_active(true);
  w.find("ingamegui/ingame_penel/switch_button")->get_component<eng::ui::Button>()->click();
  step();
  ASSERT_TRUE(holder->CurrentGun);
  EXPECT_TRUE(holder->CurrentGun->is_rocket_launcher);
  EXPECT_TRUE(rig->GunView->enabled());  // switching out of the scope shows the launcher
  EXPECT_FALSE(scope_overlay->active_self());
}

}  // namespace
}  // namespace player_test
