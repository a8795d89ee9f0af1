// Explosive barrels and buildings: the kill radius, who gets which message, how many hits a
// building takes, a prop struck twice in one frame, and landing debris.
#include "vehicles_fixture.h"

#include "game/vehicles/on_barrel_explode.h"

namespace vehicles_test {
namespace {

// Sets off barrels and buildings next to recorded targets and counts the messages and sounds that
// result. Both kinds share one component, told apart by is_building, and every prop made here
// carries two debris entries, so each effect is expected twice per explosion. An explosion is
// requested in one frame and strikes in a later one, so the tests step the world before they
// count.
class PropsTest : public VehiclesFixture {
 protected:
  // A frame runs before the prop is handed back, so it has started with its flag and debris list
  // already set.
  game::on_barrel_explode& prop(bool building) {
    auto& o = w.create(building ? "house" : "barrel");
    o.set_tag("explosion_barrel");
    auto* p = o.add_component<game::on_barrel_explode>();
    p->is_building = building;
    p->destroy_prefab = {tmpl("templates/barrel_debris"), tmpl("templates/barrel_debris")};
    frames(1);
    return *p;
  }
};

TEST_F(PropsTest, TheKillRadiusIsStrictAndEachDebrisEntryStrikesOnce) {
  struct Case {
    const char* tag;
    float distance;
    bool building;
    const char* expected;  // per strike; empty: nothing
  };
  // The radius is 6 and exclusive: 5.9 is hit and 6.0 is not. The message depends on target and
  // prop together: a soldier near a building gets its own message, while a horse gets the barrel
  // one either way.
  const std::vector<Case> cases = {
      {"enemy_soldier", 5.9f, false, "die_with_barrel_explosion"},
      {"enemy_soldier", 6.0f, false, ""},
      {"enemy_soldier", 5.9f, true, "die_with_building"},
      {"horse", 5.9f, true, "die_with_barrel_explosion"},
      {"horse", 6.0f, true, ""},
      {"Enemy", 1.0f, false, ""},  // vehicles are not harmed by props
      {"Player", 1.0f, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.distance) + (c.building ? " from a building" : ""));
    recorder& near = make_target("near", c.tag, {c.distance, 0, 0});
    // The sound log belongs to the fixture and grows over all rows, so it is emptied to keep the
    // count at two per row.
    cues->got.clear();
    auto& p = prop(c.building);
    eng::Ref<eng::Object> o = &p.object();
    // A building needs fifteen calls of explode_barrel but only one rocket, so the rocket sets it
    // off in a single call.
    if (c.building) p.explode_barrel_rocket();
    else p.explode_barrel();
    EXPECT_TRUE(near.got.empty());  // the strike waits one frame
    frames(2);
    EXPECT_FALSE(o);
    const int expected = *c.expected ? 2 : 0;  // two debris entries strike twice
    EXPECT_EQ(static_cast<int>(near.got.size()), expected);
    if (expected) {
      EXPECT_EQ(near.got[0].what, c.expected);
    }
    // The sound is expected in rows without a victim too, since the prop goes off whether or not
    // anything is in range.
    EXPECT_EQ(cues->count(c.building ? "building_blast_sound" : "barrel_shot_sound"), 2);
    w.destroy(near.object());
    frames(1);
  }
}

TEST_F(PropsTest, ABuildingTakesFifteenBulletsOrOneRocket) {
  recorder& soldier = make_target("soldier", "enemy_soldier", {2, 0, 0});
  auto& house = prop(true);
  eng::Ref<eng::Object> o = &house.object();
  for (int i = 0; i < 14; ++i) house.explode_barrel();
  frames(3);
  EXPECT_TRUE(o);
  EXPECT_TRUE(soldier.got.empty());
  // Bullets are counted apart from health: after fourteen of them it still reads 100, and the
  // fifteenth brings the building down.
  EXPECT_FLOAT_EQ(house.health, 100.f);
  house.explode_barrel();
  frames(2);
  EXPECT_FALSE(o);
  EXPECT_EQ(soldier.count("die_with_building"), 2);
}

TEST_F(PropsTest, APropStruckTwiceInOneFrameGoesOffOnce) {
  recorder& soldier = make_target("soldier", "enemy_soldier", {1, 0, 0});
  auto& barrel = prop(false);
  barrel.explode_barrel();
  barrel.explode_barrel();
  barrel.explode_barrel_rocket();
  frames(2);
  EXPECT_EQ(soldier.count("die_with_barrel_explosion"), 2);  // once per debris entry, not per hit
  EXPECT_EQ(cues->count("barrel_shot_sound"), 2);
}

TEST_F(PropsTest, DebrisBurstsOnlyWhenItLandsOnGroundOrBlocker) {
  struct Case {
    const char* tag;
    bool bursts;
  };
  for (const Case c : {Case{"ground", true}, Case{"blocker", true}, Case{"water", false}, Case{"enemy_soldier", false}}) {
    SCOPED_TRACE(c.tag);
    auto& piece = w.create("piece");
    auto* d = piece.add_component<game::eexxplode>();
    d->explosion = tmpl("templates/barrel_debris");
    auto& other = w.create("other");
    other.set_tag(c.tag);
    eng::Collision hit;
    // The collision is filled in by hand and passed straight to the callback, so only the tag of
    // the other object decides and no physics is involved.
    hit.other = &other;
    eng::Ref<eng::Object> p = &piece;
    // Debris from earlier rows stays in the world, so only the difference is compared.
    const int before = count_named("barrel_debris");
    d->on_collision_enter(hit);
    frames(1);
    EXPECT_EQ(static_cast<bool>(p), !c.bursts);
    EXPECT_EQ(count_named("barrel_debris") - before, c.bursts ? 1 : 0);
    if (p) w.destroy(*p);
    w.destroy(other);
    frames(1);
  }
}

TEST_F(PropsTest, ScatterPushesOnlyPartsWithBodiesAndLogsTheRest) {
  eng::Object& boom = spawn("templates/vehicle_explosion", {0, 5, 0});
  auto& bare = w.create("bare", &boom);
  auto* scatter = boom.get_component<game::ScatterParts>();
  ASSERT_TRUE(scatter);
  // Added before the first frame, because the parts are scattered during it. Exactly one log line
  // shows that the template's own parts do have bodies.
  scatter->partsToScatter.emplace_back(&bare);
  eng::log::Capture log;
  frames(1);
  EXPECT_EQ(log.count("Rigid Body is not found on bare"), 1);
}

}  // namespace
}  // namespace vehicles_test
