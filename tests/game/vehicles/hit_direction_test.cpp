// The hit-direction marker: which edge lights for a shot from where, as the camera turns, and an
// enemy bullet that passes through the player telling it where it was fired from.
#include "vehicles_fixture.h"

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/enemies/enemy_bullet_mover.h"
#include "game/player/hit_direction_marker.h"

namespace vehicles_test {
namespace {

// Tests which of four marker objects is switched on for a shot's origin, first by calling hit_from
// directly and then with a real bullet flying through the player. SetUp gives the player a trigger
// sphere for the bullet to pass, a camera whose yaw decides the sides, and four inactive markers
// that lit reads back as text.
class HitDirectionTest : public VehiclesFixture {
 protected:
  eng::Object* cam = nullptr;
  game::hit_direction_marker* marker = nullptr;
  std::vector<eng::Object*> marks;
  void SetUp() override {
    VehiclesFixture::SetUp();
    eng::Object& p = make_player({0, 2, 0});
    auto* volume = p.add_component<eng::SphereCollider>();
    volume->radius = 1;
    volume->is_trigger = true;
    cam = &make_camera({0, 2, 0});
    marker = p.add_component<game::hit_direction_marker>();
    for (const char* n : {"left", "right", "ahead", "behind"}) {
      auto& m = w.create(n);
      m.set_active(false);
      marks.push_back(&m);
    }
    marker->left = marks[0];
    marker->right = marks[1];
    marker->ahead = marks[2];
    marker->behind = marks[3];
  }
  // Names are joined, so two edges lit at once would give something like "leftahead" and fail the
  // comparison. An empty result means that none is lit.
  std::string lit() const {
    std::string out;
    for (eng::Object* m : marks)
      if (m->active_self()) out += m->name();
    return out;
  }
};

TEST_F(HitDirectionTest, TheEdgeOfTheSideTheShotCameFromLights) {
  struct Case {
    eng::Vec3 from;
    float yaw;
    const char* lit;
  };
  // Sides are relative to the camera: a shot from (60, 2, 10) is to the right at yaw 0, but ahead
  // once the camera has turned 90 degrees towards +x. Height does not matter, as the rows at 5 and
  // 20 show.
  const std::vector<Case> cases = {
      {{0, 5, 80}, 0, "ahead"},   {{0, 2, -80}, 0, "behind"}, {{-60, 2, 10}, 0, "left"},
      {{60, 20, 10}, 0, "right"}, {{60, 2, 10}, 90, "ahead"}, {{0, 2, 80}, 90, "left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lit);
    for (eng::Object* m : marks) m->set_active(false);
    cam->set_euler_angles({0, c.yaw, 0});
    marker->hit_from(c.from);
    EXPECT_EQ(lit(), c.lit);
  }
}

TEST_F(HitDirectionTest, AnEnemyBulletThroughThePlayerLightsItsSide) {
  eng::Object& bullet = spawn("templates/enemy_bullet", {-40, 2, 0});
  // The target lies beyond the player, so the path from x = -40 to x = 10 crosses the sphere at 0.
  bullet.get_component<game::enemy_bullet_mover>()->target = eng::Vec3(10, 2, 0);
  ASSERT_TRUE(run_until([&] { return !lit().empty(); }, 300));
  EXPECT_EQ(lit(), "left");
}

}  // namespace
}  // namespace vehicles_test
