// Enemy bullets and rockets in flight, what they deal to the player, and the weapon mounts.
#include "enemies_fixture.h"

#include <set>

#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera_shake.h"
#include "game/enemies/enemy_bullet_mover.h"
#include "game/enemies/enemy_weapon_controller.h"
#include "game/session/GameManager.h"

namespace enemies_test {

// Counts blasts of projectiles that are gone by the time the test looks.
class blast_counter : public eng::Component {
  ENGINE_COMPONENT(blast_counter)
 public:
  static inline int blasts = 0;
  void show_explosion() { ++blasts; }
  // Messages are sent by name; this entry makes "show_explosion" call the method.
  static void describe(eng::TypeBuilder<blast_counter>& t) { t.op("show_explosion", &blast_counter::show_explosion); }
};
ENGINE_REGISTER(blast_counter)

namespace {

// Builds small projectiles from JSON, so that a test has only the mover, a collider and a log to
// deal with. The frame counts in these tests follow from the speed: 150 units a second in frames
// of 0.02 s is 3 units a frame.
class ProjectileTest : public EnemiesFixture {
 protected:
  std::shared_ptr<const eng::Template> fixture(const std::string& id, eng::Json doc) {
    return eng::Template::from_json(id, std::move(doc));
  }
  // A projectile that also logs the messages it sends itself.
  eng::Object& projectile(bool rocket, bool boat, const eng::Vec3& from, const eng::Vec3& to) {
    auto t = fixture("test/projectile", {{"name", "projectile"},
                                         {"components",
                                          {{{"type", "enemy_bullet_mover"}, {"is_rocket", rocket}, {"on_boat", boat}},
                                           {{"type", "SphereCollider"}, {"radius", 0.06}},
                                           {{"type", "message_log"}}}}});
    eng::Object& p = w.instantiate(*t, from, eng::kIdentity);
    // The target is set after building but before the first frame, so the projectile flies toward
    // it from its first step.
    p.get_component<game::enemy_bullet_mover>()->target = to;
    return p;
  }
  int damage_count(const message_log& log) const {
    int n = 0;
    // rfind with position 0 matches only at the start of the string, so a damage message of any
    // amount counts. The comparison adds 1 or 0.
    for (const std::string& s : log.got) n += s.rfind("make_damage", 0) == 0;
    return n;
  }
};

struct BulletDamageCase {
  int level;
  bool boat;
  // The whole message as the player's log writes it, name and amount.
  const char* dealt;
};

TEST_F(ProjectileTest, ABulletThroughThePlayerDealsTheLevelsDamageOnce) {
  const BulletDamageCase cases[] = {{1, false, "make_damage 3"},  {7, false, "make_damage 3"},
                                    {8, false, "make_damage 4"},  {9, false, "make_damage 4"},
                                    {10, false, "make_damage 5"}, {12, false, "make_damage 6"},
                                    {30, false, "make_damage 6"}, {1, true, "make_damage 3"},
                                    {12, true, "make_damage 3"},  {30, true, "make_damage 3"}};
  message_log& player = make_player({0, 1, 20});
  for (const BulletDamageCase& c : cases) {
    // The level is static state and is set before the bullet is built.
    game::GameManager::level_no = c.level;
    player.got.clear();
    eng::Object& b = projectile(false, c.boat, {0, 1, 0}, {0, 1, 40});
    // The reference turns empty when the object is destroyed, whereas b itself must not be touched
    // after that.
    eng::Ref<eng::Object> bullet(&b);
    frames(8);  // 24 units: through the player's volume
    // Comparing the whole list also catches a second hit while the bullet is still inside the
    // player.
    EXPECT_EQ(player.got, std::vector<std::string>{c.dealt}) << "level " << c.level << (c.boat ? " boat" : "");
    EXPECT_TRUE(bullet) << "a bullet flies on through the player";
    // Sixteen frames make 48 units, past the target 40 units away.
    frames(8);
    EXPECT_FALSE(bullet) << "removed on reaching its point";
  }
}

TEST_F(ProjectileTest, ProjectilesFlyAt150UnitsASecondAndFaceTheirPoint) {
  eng::Object& b = projectile(false, false, {0, 0, 0}, {0, 30, 40});
  frames(3);
  // The target is 50 units off in direction (0, 0.6, 0.8). Three frames make 9 units, so the
  // bullet is near (0, 5.4, 7.2).
  EXPECT_NEAR(eng::length(b.position()), 9.f, 1e-3f);
  EXPECT_GT(eng::dot(b.forward(), eng::normalized(eng::Vec3(0, 30, 40))), 0.999f);
}

TEST_F(ProjectileTest, AProjectileWithoutATargetIsRemovedAfterFiveSeconds) {
  // A target of (0, 0, 0) counts as none, so the bullet stays where it was made.
  eng::Object& b = projectile(false, false, {5, 5, 5}, eng::Vec3(0.f));
  eng::Ref<eng::Object> bullet(&b);
  // 240 frames are 4.8 s and 15 more make 5.1 s, one check on either side of the limit.
  frames(240);
  EXPECT_TRUE(bullet);
  EXPECT_EQ(b.position(), eng::Vec3(5.f));
  frames(15);
  EXPECT_FALSE(bullet);
}

TEST_F(ProjectileTest, ARocketThroughThePlayerDeals4ShakesTheViewAndGoesOff) {
  message_log& player = make_player({0, 1, 20});
  eng::Object& cam = make_camera({0, 1.7f, 20});
  auto* shake = cam.add_component<eng::render::CameraShake>();
  // Switched off first, so that finding it on afterwards is the rocket's doing.
  shake->set_enabled(false);
  // The target is 200 units away and eight frames cover only 24, so the blast comes from the
  // player at 20 and not from arrival.
  eng::Object& r = projectile(true, false, {0, 1, 0}, {0, 1, 200});
  frames(8);
  EXPECT_EQ(player.got, std::vector<std::string>{"make_damage 4"});
  EXPECT_TRUE(shake->enabled());
  // This bare rocket still exists after its blast and can be asked for its log; the packaged one
  // in a later test is gone after the same eight frames.
  auto* own = r.get_component<message_log>();
  EXPECT_EQ(own->got, (std::vector<std::string>{"show_explosion", "Active"}));
}

TEST_F(ProjectileTest, OneRocketInFourHurtsWhereItLands) {
  // The player is far from every rocket, so no damage can come from a direct hit.
  message_log& player = make_player({0, 1, -500});
  const int rockets = 400;
  blast_counter::blasts = 0;
  for (int i = 0; i < rockets; ++i) {
    eng::Vec3 at{static_cast<float>(i + 1), 0, 0};  // (0, 0, 0) would mean no target
    // Start and target are the same point, so each rocket lands at once.
    eng::Object& r = projectile(true, false, at, at);
    r.remove_component(*r.get_component<message_log>());
    r.add_component<blast_counter>();
  }
  frames(2);
  EXPECT_EQ(blast_counter::blasts, rockets);
  EXPECT_EQ(w.find_objects_of_type<game::enemy_bullet_mover>().size(), 0u);
  const int hurt = player.count("make_damage 4");
  // Chance decides, so the count has a margin: 100 are expected of 400, and 66 to 134 pass. The
  // standard deviation is about 8.7, which puts the limits some four of them away.
  EXPECT_GT(hurt, rockets / 4 - 35);
  EXPECT_LT(hurt, rockets / 4 + 35);
  // Damage of any amount equals the count of 4s, so landing rockets deal nothing else.
  EXPECT_EQ(damage_count(player), hurt);
}

TEST_F(ProjectileTest, TheRocketTemplateShowsItsBlastPushesBodiesAndIsRemoved) {
  make_player({0, 1, 20});
  auto& crate = w.create("crate");
  // The crate is 1.5 units to the +x side of the rocket's path, so a push away from the blast
  // shows as a positive x velocity.
  crate.set_position({1.5f, 1, 20});
  crate.add_component<eng::BoxCollider>();
  auto* body = crate.add_component<eng::RigidBody>();
  body->use_gravity = false;
  eng::Object& r = spawn("templates/enemy_rocket", {0, 1, 0});
  r.get_component<game::enemy_bullet_mover>()->target = {0, 1, 60};
  eng::Ref<eng::Object> rocket(&r);
  frames(8);
  EXPECT_FALSE(rocket);
  int blasts = 0;
  // The blast is a root object of its own, so it can outlast the rocket that made it.
  for (eng::Object* o : w.roots()) blasts += o->name() == "enemy_explosion";
  EXPECT_EQ(blasts, 1);
  frames(2);
  EXPECT_GT(body->velocity().x, 0.5f);
}

TEST_F(ProjectileTest, TheSceneAimedRocketHitsBasesAndItsBulletsDealTen) {
  message_log& player = make_player({0, 1, 20});
  auto& base = w.create("base");
  base.set_tag("base");
  base.set_position({30, 1, 20});
  auto* zone = base.add_component<eng::BoxCollider>();
  zone->size = {2, 2, 2};
  zone->is_trigger = true;
  // Here the target is part of the template, so the mover has it from the moment it is built.
  auto t = fixture("test/scene_rocket", {{"name", "scene_rocket"},
                                         {"components",
                                          {{{"type", "enemy_rocket_mover"}, {"target", {60, 1, 20}}, {"is_rocket", true}},
                                           {{"type", "SphereCollider"}, {"radius", 0.1}},
                                           {{"type", "message_log"}}}}});
  // The rocket starts 3 units beside the player and flies away from it toward the base at x 30, so
  // the player's only message is the bullet's.
  eng::Object& rocket = w.instantiate(*t, {3, 1, 20}, eng::kIdentity);
  auto t2 = fixture("test/scene_bullet", {{"name", "scene_bullet"},
                                          {"components",
                                           {{{"type", "enemy_rocket_mover"}, {"target", {0, 1, 40}}},
                                            {{"type", "SphereCollider"}, {"radius", 0.1}}}}});
  w.instantiate(*t2, {0, 1, 0}, eng::kIdentity);
  frames(14);
  EXPECT_EQ(rocket.get_component<message_log>()->got, (std::vector<std::string>{"show_explosion", "Active"}));
  EXPECT_EQ(player.got, std::vector<std::string>{"make_damage 10"});
}

// ---- weapon mounts ----

class MountTest : public ProjectileTest {
 protected:
  game::enemy_weapon_controller* mount = nullptr;
  eng::Object* heli = nullptr;
  // Life tokens are kept instead of pointers. The set holds each token alive, so its address
  // cannot be used again, and a new projectile is not mistaken for one that has gone.
  std::set<std::shared_ptr<eng::LifeToken>> seen;
  struct Launch {
    int frame;
    bool rocket;
    eng::Vec3 target;
  };
  std::vector<Launch> launches;

  // The mount sits on the gun, a child of the helicopter, with the muzzle 1 unit ahead of the gun.
  // The root has no weapon controller itself.
  void make_mount(float min_distance, bool rockets) {
    heli = &w.create("heli");
    auto& gun = w.create("gun", heli);
    gun.set_local_position({0, -1, 2});
    auto& muzzle = w.create("muzzle", &gun);
    muzzle.set_local_position({0, 0, 1});
    mount = gun.add_component<game::enemy_weapon_controller>();
    mount->min_distance = min_distance;
    mount->bullet_pos = {&muzzle};
    mount->bullet_prefab = tmpl("templates/enemy_bullet");
    if (rockets) {
      mount->has_rocket = true;
      mount->rocket_prefab = tmpl("templates/enemy_rocket");
    }
  }
  void watch(int n) {
    for (int i = 0; i < n; ++i) {
      w.step(0.02f);
      for (auto* b : w.find_objects_of_type<game::enemy_bullet_mover>())
        if (seen.insert(b->life_token()).second)
          launches.push_back({static_cast<int>(eng::Time::frame_count()), b->is_rocket, b->target});
    }
  }
};

TEST_F(MountTest, AMountOpensFireWithinFiveFramesOfThePlayerComingInRangeAndNeverStops) {
  eng::Object* player = &w.create("Player");
  player->set_tag("Player");
  // Outside the range of 100, where the mount has to stay silent.
  player->set_position({0, 0, 150});
  make_mount(100, false);
  watch(50);
  EXPECT_TRUE(launches.empty());
  EXPECT_FALSE(mount->can_fire);
  player->set_position({0, 0, 99});
  watch(5);
  EXPECT_TRUE(mount->can_fire);
  // Four times the range away: once the mount has opened fire, distance no longer stops it.
  player->set_position({0, 0, 400});
  launches.clear();
  watch(60);
  // 60 frames are 1.2 s, so at least one shot every four frames.
  EXPECT_GE(launches.size(), 15u);
  std::set<int> frames_with_shots;
  for (const Launch& l : launches) {
    EXPECT_TRUE(frames_with_shots.insert(l.frame).second) << "two shots in frame " << l.frame;
    const eng::Vec3 off = l.target - player->position();
    // The aim is scattered in whole steps, -1 or 0 on x and y, and not at all on z.
    EXPECT_TRUE(off.x == -1 || off.x == 0) << off.x;
    EXPECT_TRUE(off.y == -1 || off.y == 0) << off.y;
    EXPECT_EQ(off.z, 0.f);
  }
  // The mount keeps turning toward the player.
  EXPECT_GT(eng::dot(mount->object().forward(), eng::normalized(player->position() - mount->object().position())),
            0.999f);
}

TEST_F(MountTest, StartFiringOpensFireAndNothingHappensUnlessPlaying) {
  eng::Object* player = &w.create("Player");
  player->set_tag("Player");
  player->set_position({0, 0, 400});
  // A range of 10 with the player at 400, so only the message can open fire.
  make_mount(10, false);
  heli->send_message("start_firing", eng::MessageOptions::DontRequireReceiver);  // the helicopter's root has none
  mount->object().send_message("start_firing");
  game::InGameGUI::Mode = game::InGameGUI::kModePaused;
  watch(30);
  EXPECT_TRUE(launches.empty());
  game::InGameGUI::Mode = game::InGameGUI::kModePlaying;
  // No second message is sent: the order given during the pause still holds when play goes on.
  watch(30);
  EXPECT_FALSE(launches.empty());
}

TEST_F(MountTest, RocketsComeAtLeastThreeSecondsApartAndTheModeIsRedrawn) {
  eng::Object* player = &w.create("Player");
  player->set_tag("Player");
  player->set_position({0, 0, 50});
  make_mount(100, true);
  mount->fire_rate = 0.1f;
  watch(6000);
  int rockets = 0, bullets = 0;
  // Far enough in the past for the first rocket to pass the spacing check.
  int last_rocket = -100000;
  for (const Launch& l : launches) {
    if (!l.rocket) {
      ++bullets;
      continue;
    }
    ++rockets;
    // 150 frames of 0.02 s are 3 s.
    EXPECT_GE(l.frame - last_rocket, 150) << "rockets at frames " << last_rocket << " and " << l.frame;
    last_rocket = l.frame;
    // Rockets are aimed without the sideways offset that bullets have.
    EXPECT_EQ(l.target.x, player->position().x);
  }
  // Over 6000 frames, which is 120 s, both kinds must turn up, so the mount cannot stay in one
  // mode.
  EXPECT_GE(rockets, 4);
  EXPECT_GT(bullets, 50);
}

}  // namespace
}  // namespace enemies_test
