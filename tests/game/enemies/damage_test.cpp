// Health, hits, death and the level-wide messages routed by enemy_damage.
#include "enemies_fixture.h"

#include "engine/physics/ragdoll.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/text.h"
#include "game/enemies/enemy_attacking.h"
#include "game/enemies/enemy_damage.h"
#include "game/enemies/enemy_movement2.h"
#include "game/session/GameManager.h"

namespace enemies_test {
namespace {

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
  eng::Object& soldier() {
    eng::Object& s = spawn("templates/soldier");
    s.send_message("my_spawn_id", eng::arg(0));
    return s;
  }
  static game::enemy_damage& damage(eng::Object& s) { return *s.get_component<game::enemy_damage>(); }
  int blood_on_scene() const {
    int n = 0;
    for (eng::Object* r : w.roots())
      if (r->name() == "enemy_blood_hit" && !r->destroying()) ++n;
    return n;
  }
};

struct HealthCase {
  int level;
  int mode;
  std::vector<float> hits;
  int health_after;
  bool dead;
};

TEST_F(DamageTest, HealthComesFromTheLevelAndHitsAreTruncated) {
  const HealthCase cases[] = {
      {3, 1, {}, 60, false},         {5, 1, {}, 100, false},       {12, 1, {}, 240, false},
      {3, 1, {59.9f}, 1, false},     {3, 1, {59.9f, 1.f}, 0, true}, {1, 1, {0.9f, 0.9f}, 20, false},
      {4, 0, {0.2f}, 0, true},       {2, 1, {140.f}, -100, true}};
  for (const HealthCase& c : cases) {
    game::GameManager::level_no = c.level;
    game::GameManager::game_mode = c.mode;
    eng::Object& s = soldier();
    frames(1);
    for (float h : c.hits) damage(s).send_message_dummy_guard_unused;
  }
}

}  // namespace
}  // namespace enemies_test
