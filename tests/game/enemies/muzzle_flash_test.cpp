// An enemy's muzzle flash: its muzzle shows for a moment only, yet the light it leaves stays a few
// frames and grows with the distance, so the player sees who fires.
#include "enemies_fixture.h"

#include "engine/render/camera.h"
#include "game/enemies/enemy_attacking.h"
#include "game/fx/flash_glow.h"

namespace enemies_test {
namespace {

class MuzzleFlashTest : public EnemiesFixture {
 protected:
  std::vector<eng::Object*> glows() {
    std::vector<eng::Object*> out;
    for (eng::Object* r : w.roots())
      if (r->name() == "muzzle_glow") out.push_back(r);
    return out;
  }
};

TEST_F(MuzzleFlashTest, AFlashOfOneFrameLeavesAGlowForAFewFramesSizedByTheDistance) {
  struct Case {
    float distance;
    float scale;  // of the glow, against the glow as built
  };
  for (Case c : {Case{10.f, 1.f}, Case{30.f, 1.f}, Case{105.f, 3.f}}) {
    SCOPED_TRACE(c.distance);
    eng::Object& cam = make_camera(eng::Vec3(0.f, 1.7f, -c.distance));
    cam.add_component<eng::render::Camera>();
    eng::Object& s = spawn("templates/soldier");
    auto* attack = s.get_component<game::enemy_attacking_1>();
    ASSERT_TRUE(attack && attack->muzzle);
    attack->muzzle->set_active(true);
    attack->muzzle->set_active(false);
    ASSERT_EQ(glows().size(), 1u);
    eng::Object& glow = *glows()[0];
    EXPECT_NEAR(glow.local_scale().x, c.scale, 0.01f);
    EXPECT_LT(eng::distance(glow.position(), attack->muzzle->position()), 1e-3f);
    frames(3);  // 0.06 s later, more than three frames of a 60 Hz screen: still alight
    EXPECT_EQ(glows().size(), 1u);
    frames(2);
    EXPECT_TRUE(glows().empty());
    w.destroy_immediate(s);
    w.destroy_immediate(cam);
  }
}

}  // namespace
}  // namespace enemies_test
