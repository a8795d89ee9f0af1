// What a soldier wears: the level's dress reaches every piece of the outfit wherever the dress is,
// and the gear that makes the figure read at a distance sits on the hit zones it belongs to.
#include "enemies_fixture.h"

#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/soldier_dress.h"
#include "game/enemies/soldier_outfit.h"
#include "game/names.h"

namespace enemies_test {
namespace {

// Dresses soldiers in loud test colours and looks for those colours on the pieces named "look"
// that hang on each bone. dress_on adds the level's dress, worn_on gathers the colours under one
// bone, and wears asks whether one of them matches. The first test varies the order in which dress
// and soldier come into being. The second picks out pieces by colour and shoots a ray at each, to
// see which hit zone lies beneath.
class OutfitTest : public EnemiesFixture {
 protected:
  // The six colours all differ, so a match also tells which part of the dress a piece took.
  static game::soldier_dress& dress_on(eng::Object& o) {
    auto* d = o.add_component<game::soldier_dress>();
    d->uniform = {0.9f, 0.1f, 0.1f, 1.f};
    d->trousers = {0.1f, 0.9f, 0.1f, 1.f};
    d->vest = {0.1f, 0.1f, 0.9f, 1.f};
    d->helmet = {0.9f, 0.9f, 0.1f, 1.f};
    d->boots = {0.1f, 0.9f, 0.9f, 1.f};
    d->skin = {0.9f, 0.1f, 0.9f, 1.f};
    return *d;
  }
  // The colours of the look pieces hanging on the named bone.
  static std::vector<eng::Color> worn_on(eng::Object& soldier, const std::string& bone) {
    std::vector<eng::Color> out;
    soldier.visit([&](eng::Object& o) {
      // Only a direct child of the bone counts; a piece further down hangs on another bone and is
      // reported there.
      if (o.name() == "look" && o.parent() && o.parent()->name() == bone)
        out.push_back(o.get_component<eng::render::MeshRenderer>()->color);
    });
    return out;
  }
  static bool wears(eng::Object& soldier, const std::string& bone, const eng::Color& c) {
    // The comparison is exact, so a piece that blends or rounds its colour does not match.
    for (const eng::Color& worn : worn_on(soldier, bone))
      if (worn == c) return true;
    return false;
  }
};

TEST_F(OutfitTest, EveryPieceTakesTheLevelsDressWhereverTheDressIs) {
  enum class Where { nowhere, in_the_level, on_the_layout, after_waking };
  for (Where where : {Where::nowhere, Where::in_the_level, Where::on_the_layout, Where::after_waking}) {
    SCOPED_TRACE(static_cast<int>(where));
    eng::World& world = w;
    auto soldier_tmpl = tmpl("templates/soldier");
    eng::Object* soldier = nullptr;
    game::soldier_dress* dress = nullptr;
    switch (where) {
      case Where::nowhere:
        soldier = &world.instantiate(*soldier_tmpl, eng::Vec3(0.f), eng::kIdentity);
        break;
      case Where::in_the_level:
        // The dress is already in the world when the soldier is built.
        dress = &dress_on(world.create("level"));
        soldier = &world.instantiate(*soldier_tmpl, eng::Vec3(0.f), eng::kIdentity);
        break;
      case Where::on_the_layout: {
        // A layout that brings its own soldier: both are built in one go.
        auto layout = eng::Template::from_json(
            "test/layout", eng::Json::parse(R"({"name": "layout", "components": [{"type": "soldier_dress",
              "uniform": [0.9, 0.1, 0.1, 1], "helmet": [0.9, 0.9, 0.1, 1]}],
              "children": [{"name": "guard", "template": "templates/soldier"}]})"));
        eng::Object& l = world.instantiate(*layout, eng::Vec3(0.f), eng::kIdentity);
        // The layout sets only uniform and helmet. The checks below read every expected colour
        // from this component, so the other parts are compared with whatever it holds by default.
        dress = l.get_component<game::soldier_dress>();
        soldier = l.find("guard");
        break;
      }
      case Where::after_waking:
        soldier = &world.instantiate(*soldier_tmpl, eng::Vec3(0.f), eng::kIdentity);
        // The soldier is already built when the dress arrives, and the first frame has not run
        // yet. An outfit that took its colours only while being built would miss it.
        dress = &dress_on(world.create("level"));
        break;
    }
    ASSERT_NE(soldier, nullptr);
    world.run_frames(1, 0.02f);
    auto* outfit = soldier->get_component<game::soldier_outfit>();
    ASSERT_NE(outfit, nullptr);
    // Without a dress the outfit's own colours are expected.
    if (!dress) {
      EXPECT_TRUE(wears(*soldier, "chest", outfit->uniform_color));
      EXPECT_TRUE(wears(*soldier, "head", outfit->helmet_color));
    } else {
      EXPECT_TRUE(wears(*soldier, "chest", dress->uniform));
      EXPECT_TRUE(wears(*soldier, "upper_arm_l", dress->uniform));
      EXPECT_TRUE(wears(*soldier, "upper_leg_r", dress->trousers));
      // The chest carries uniform and vest, and the head helmet and skin, so each check asks for
      // one matching piece among several.
      EXPECT_TRUE(wears(*soldier, "chest", dress->vest));
      EXPECT_TRUE(wears(*soldier, "head", dress->helmet));
      EXPECT_TRUE(wears(*soldier, "head", dress->skin));
      EXPECT_TRUE(wears(*soldier, "lower_leg_l", dress->boots));
    }
    // The next case starts from an empty level.
    std::vector<eng::Object*> roots = world.roots();
    for (eng::Object* root : roots) world.destroy_immediate(*root);
  }
}

TEST_F(OutfitTest, TheGearSitsOnTheHitZoneItBelongsTo) {
  eng::Object& s = spawn("templates/soldier");
  game::soldier_dress& dress = dress_on(w.create("level"));
  frames(2);
  // Rays test the physics shapes, which have to be moved to the soldier's current pose first. No
  // frame runs after this, so once is enough for all the cases.
  eng::PhysicsSystem::of(w).sync_transforms();
  struct Case {
    const char* bone;
    // A pointer to a member, so that each case names a part of the dress and the colour is read
    // from the one in use.
    eng::Color game::soldier_dress::*part;
    std::string_view zone;
  };
  const Case cases[] = {
      {"head", &game::soldier_dress::helmet, game::tags::head},
      {"chest", &game::soldier_dress::vest, game::tags::body},
      {"lower_leg_l", &game::soldier_dress::boots, game::tags::body},
      {"lower_arm_r", &game::soldier_dress::skin, game::tags::body},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bone);
    int looked = 0;
    s.visit([&](eng::Object& o) {
      if (o.name() != "look" || !o.parent() || o.parent()->name() != c.bone) return;
      // Other pieces on the same bone are skipped by their colour.
      if (o.get_component<eng::render::MeshRenderer>()->color != dress.*c.part) return;
      ++looked;
      // A shot aimed at the middle of the piece from in front strikes the zone under it.
      eng::Vec3 at = o.position();
      // The ray starts 4 units in front on +z and runs 8 units back, so it spans 4 units either
      // side of the piece.
      eng::Vec3 from = at + eng::Vec3(0.f, 0.f, 4.f);
      auto hit = eng::PhysicsSystem::of(w).raycast(from, eng::Vec3(0.f, 0.f, -1.f), 8.f);
      ASSERT_TRUE(hit);
      EXPECT_TRUE(hit->collider_object->compare_tag(c.zone)) << hit->collider_object->path();
      // The collider must belong to this soldier, not to something else in the ray's way.
      EXPECT_EQ(&hit->collider_object->root(), &s);
    });
    // With no matching piece the checks inside the visit never run, and the case would pass
    // without testing anything.
    EXPECT_GE(looked, 1);
  }
  // The figure stands well above a person's height: the scope shows it large.
  eng::Object* head = nullptr;
  s.visit([&](eng::Object& o) {
    if (o.compare_tag(game::tags::head)) head = &o;
  });
  ASSERT_NE(head, nullptr);
  // Measured from the soldier's origin to the origin of the head's hit zone, not to the top of the
  // helmet.
  EXPECT_GT(head->position().y - s.position().y, 2.1f);
}

}  // namespace
}  // namespace enemies_test
