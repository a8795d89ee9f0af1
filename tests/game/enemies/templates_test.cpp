// The packaged enemy templates: how they are put together, and a first level played through the
// spawner's own tables with the real soldiers.
#include "enemies_fixture.h"

#include "engine/physics/colliders.h"
#include "engine/physics/ragdoll.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/array_start_pos.h"
#include "game/enemies/enemy_attacking.h"
#include "game/enemies/enemy_bullet_mover.h"
#include "game/enemies/enemy_damage.h"
#include "game/enemies/enemy_movement2.h"
#include "game/enemies/enemy_spawner.h"
#include "game/session/GameManager.h"
#include "game/names.h"

namespace enemies_test {
namespace {

// Instantiates the packaged soldier, watch tower and spawner and checks the parts, links and
// starting states that the behaviours depend on. The last test joins them up: the spawner releases
// waves from its own tables, the soldiers take routes from the registries and hit the player, and
// damage messages kill them until the session reports a win. For that run the layout, registries
// and display are built before the spawner.
class TemplatesTest : public EnemiesFixture {};

TEST_F(TemplatesTest, TheSoldierHasHitZonesARagdollAndItsBehaviours) {
  eng::Object& s = spawn("templates/soldier");
  EXPECT_EQ(s.tag(), "enemy_soldier");
  int heads = 0, bodies = 0, dressed = 0;
  s.visit([&](eng::Object& o) {
    // Objects without a collider are not hit zones; this return leaves the lambda, and the visit
    // goes on.
    if (!o.get_component<eng::Collider>()) return;
    heads += o.compare_tag(game::tags::head);
    bodies += o.compare_tag(game::tags::body);
    // A failed assertion here also leaves just the lambda, so the remaining parts are still
    // visited and counted.
    ASSERT_NE(o.get_component<eng::RigidBody>(), nullptr) << o.path();
    dressed += o.find("look") != nullptr;
  });
  EXPECT_EQ(heads, 1);
  EXPECT_GE(bodies, 10);
  // Every hit zone needs a look child. A collider that has one but carries neither tag would push
  // this count too high.
  EXPECT_EQ(dressed, heads + bodies);
  EXPECT_NE(s.get_component<eng::Ragdoll>(), nullptr);
  ASSERT_NE(eng::Animator::find_in(s), nullptr);
  EXPECT_TRUE(eng::Animator::find_in(s)->controller);

  auto* damage = s.get_component<game::enemy_damage>();
  ASSERT_NE(damage, nullptr);
  EXPECT_TRUE(damage->blood_prefab);
  EXPECT_TRUE(damage->explosion_prefeb);
  auto* walk = s.get_component<game::enemy_movement2>();
  ASSERT_NE(walk, nullptr);
  EXPECT_TRUE(walk->enabled());
  auto* attack = s.get_component<game::enemy_attacking_1>();
  ASSERT_NE(attack, nullptr);
  // Walking starts enabled and attacking disabled, so a new soldier patrols until it is alarmed.
  EXPECT_FALSE(attack->enabled());
  ASSERT_TRUE(attack->bullet_fire_pos);
  ASSERT_TRUE(attack->muzzle);
  // The flash must start hidden, or it would show before the first shot.
  EXPECT_FALSE(attack->muzzle->active_self());
  // The link must lead to this soldier's own animator, not merely be set.
  EXPECT_EQ(attack->anim_controller.get(), eng::Animator::find_in(s));
  // The firing point hangs under the weapon object, so its parent is where the rifle model is
  // looked up.
  eng::Object* weapon = attack->bullet_fire_pos->parent();
  ASSERT_NE(weapon, nullptr);
  eng::Object* rifle = weapon->find("enemy_rifle");
  ASSERT_NE(rifle, nullptr);
  EXPECT_GE(rifle->get_components_in_children<eng::render::MeshRenderer>().size(), 5u);
  EXPECT_NE(attack->muzzle->find("enemy_muzzle_flash"), nullptr);
  // The bullet it fires is a layer-8 solid that the player's trigger volume sees.
  eng::Object& b = w.instantiate(*attack->bullet_prefab);
  EXPECT_EQ(b.layer(), 8);
  ASSERT_NE(b.get_component<eng::Collider>(), nullptr);
  EXPECT_FALSE(b.get_component<eng::Collider>()->is_trigger);
  EXPECT_NE(b.get_component<game::enemy_bullet_mover>(), nullptr);
}

TEST_F(TemplatesTest, TheWatchTowersGuardStandsOnThePlatformOnItsOwn) {
  eng::Object& tower = spawn("templates/watch_tower", {50, 0, 50});
  frames(1);
  EXPECT_TRUE(tower.send_message("my_spawn_id", eng::arg(3)));
  std::vector<eng::Object*> guards = w.find_all_with_tag(game::tags::enemy_soldier);
  ASSERT_EQ(guards.size(), 1u);
  eng::Object* guard = guards[0];
  // Having no parent is what lets the guard outlive the tower below.
  EXPECT_EQ(guard->parent(), nullptr);
  EXPECT_NEAR(guard->position().y, 6.2f, 1e-4f);
  EXPECT_NE(guard->get_component<game::enemy_movement_tower>(), nullptr);
  ASSERT_NE(guard->get_component<game::enemy_attacking_tower>(), nullptr);
  EXPECT_FALSE(guard->get_component<game::enemy_attacking_tower>()->enabled());
  // Destroying the tower leaves the guard.
  eng::Ref<eng::Object> g(guard);
  w.destroy(tower);
  frames(1);
  EXPECT_TRUE(g);
}

TEST_F(TemplatesTest, TheSpawnerTablesCoverTheTrialAndTenLevelsOnAGentleCurve) {
  eng::Object& o = spawn("templates/enemy_spawner");
  EXPECT_EQ(o.tag(), "enemy_spawner");
  auto* sp = o.get_component<game::enemy_spawner>();
  ASSERT_NE(sp, nullptr);
  for (const auto* t : {&sp->number_of_waves, &sp->max_number_of_waves, &sp->number_of_helis, &sp->number_of_humvees,
                        &sp->number_of_tank})
    ASSERT_EQ(t->size(), 11u);
  EXPECT_EQ(sp->number_of_waves[1], 2);
  EXPECT_LE(sp->max_number_of_waves[1], 3);  // waves of 2
  // Starts at 2 because each level is compared with the one before; the trial entry is no part of
  // the curve.
  for (size_t l = 2; l <= 10; ++l) {
    EXPECT_GE(sp->number_of_waves[l], sp->number_of_waves[l - 1]) << l;
    EXPECT_GE(sp->max_number_of_waves[l], sp->max_number_of_waves[l - 1]) << l;
    const int heavy = sp->number_of_helis[l] + sp->number_of_humvees[l] + sp->number_of_tank[l];
    // The three kinds are added together, so a level of six waves may hold at most six heavy units
    // in all.
    EXPECT_LE(heavy, sp->number_of_waves[l]) << "one unit of a kind per wave at most: " << l;
  }
  // Waves times bound serves as the measure of a level's size. If level 1 has 2 waves with bound
  // 3, its product is 6 and level 10 must exceed 24.
  EXPECT_GT(sp->number_of_waves[10] * sp->max_number_of_waves[10], 4 * sp->number_of_waves[1] * sp->max_number_of_waves[1]);
  // The trial sends one kind per wave in turn, so each kind needs at least one unit for its first
  // turn not to be empty.
  EXPECT_GE(sp->number_of_helis[0], 1);
  EXPECT_GE(sp->number_of_humvees[0], 1);
  EXPECT_GE(sp->number_of_tank[0], 1);
  EXPECT_TRUE(sp->enemy_soldier_prefab);
}

// Level 1 with the packaged spawner and soldiers: two waves of two, the soldiers shoot back, and
// killing them all wins the level.
TEST_F(TemplatesTest, LevelOnePlaysThroughTheSpawnersWavesToAWin) {
  game::GameManager::level_no = 1;
  message_log& player = make_player({0, 1.2f, 30});
  make_camera({0, 1.7f, 30});
  make_cue_player();
  game::InGameGUI& gui = make_hud();
  auto& env = w.create("env");
  env.set_tag("env");
  auto* layout = env.add_component<game::array_start_pos>();
  layout->array_enemy_pos = points("start", {{-4, 0, 0}, {4, 0, 0}});
  // One route per start point, in the same order as the two start points above, because a soldier
  // uses its start index to choose its list.
  make_route_registry("dest_wand", {{{-4, 0, 3}, {-6, 0, 3}}, {{4, 0, 3}, {6, 0, 3}}});
  make_route_registry("dest_pos", {{{-3, 0, 6}}, {{3, 0, 6}}});
  spawn("templates/enemy_spawner");

  for (int wave = 0; wave < 2; ++wave) {
    // Exactly two soldiers are expected each time, so the second pass relies on the killed ones no
    // longer being found by this tag.
    ASSERT_TRUE(run_until([&] { return w.find_all_with_tag(game::tags::enemy_soldier).size() == 2; }, 200)) << wave;
    frames(1);
    // Alarmed on arrival: they run to their spots and open fire.
    const int hits_before = static_cast<int>(player.got.size());
    ASSERT_TRUE(run_until([&] { return static_cast<int>(player.got.size()) > hits_before; }, 1500)) << wave;
    EXPECT_EQ(player.got.back(), "make_damage 3");
    // One message of 120 is enough to kill a soldier, and both must die before the next wave can
    // come.
    for (eng::Object* s : w.find_all_with_tag(game::tags::enemy_soldier)) s->send_message("damage_is", eng::arg(120.f));
  }
  // Two waves of two soldiers, each counted once.
  EXPECT_EQ(game::GameManager::soldier_killed, 4);
  EXPECT_EQ(gui.enemies_killed_count->text, "4");
  // The session component sits on the same object as the display.
  auto* session = gui.object().get_component<game::GameManager>();
  // The end is awaited, not read at once, since it may take some frames after the last kill.
  ASSERT_TRUE(run_until([&] { return session->is_game_ended(); }, 100));
  EXPECT_TRUE(session->is_game_status);
  EXPECT_TRUE(game::GameManager::waves_completed);
}

}  // namespace
}  // namespace enemies_test
