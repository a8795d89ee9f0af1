// The consumables carried into a level, and the rocket's splash damage.
#include "game/player/player_damage_controller.h"
#include "game/player/rocket_damage_controller.h"
#include "game/player/store_item_controller.h"
#include "game/ui/InGameGUI.h"
#include "player_fixture.h"
#include "game/names.h"

namespace player_test {
namespace {

// Runs the store controller beside a HUD and an optional player, and checks that three records of
// each consumable agree: the saved preferences, the controller's own count and the HUD totals. A
// test writes its preferences first, calls build(), then uses items through the store and reads
// the records back. The second fixture drives the rocket splash by message: a rocket object
// reports its impact, and soldiers carrying probes record the damage that reaches them on the next
// frame.
class Consumables : public PlayerFixture {
 protected:
  game::store_item_controller* store = nullptr;
  game::InGameGUI* gui = nullptr;
  eng::Object* player = nullptr;

  // Preferences have to be written before this call, since the store picks up its counts while it
  // runs. Passing false leaves `player` null, so such a test must not touch it.
  void build(bool with_player = true) {
    eng::Object& hud = w.create("hud");
    hud.set_tag("ingamegui");
    gui = hud.add_component<game::InGameGUI>();
    if (with_player) {
      player = &w.create("player");
      player->set_tag("Player");
      player->add_component<message_probe>();
    }
    eng::Object& o = w.create("consumables");
    o.set_tag("store_item_controller");
    store = o.add_component<game::store_item_controller>();
    // The template holds nothing but a name, which is all jets() needs to recognise a spawned jet.
    store->jet = eng::Template::from_json("test_jet", eng::parse_json(R"({"name": "jet"})", "test"));
    step();
  }
  int stored(const char* key) { return eng::prefs().get_int(key); }
  // Looks at root objects only and skips those already being destroyed, so a jet parented under
  // another object would not be counted.
  std::vector<eng::Object*> jets() {
    std::vector<eng::Object*> out;
    for (eng::Object* r : w.roots())
      if (r->name() == "jet" && !r->destroying()) out.push_back(r);
    return out;
  }
};

// Nothing is stored before build(), so the ones come from the store's seeding, and they must show
// up in the preferences as well as on the HUD.
TEST_F(Consumables, AFreshInstallGetsOneOfEachButShields) {
  build();
  EXPECT_EQ(stored("air_strike_count"), 1);
  EXPECT_EQ(stored("medic_pack_count"), 1);
  EXPECT_EQ(stored("shield_count"), 0);
  EXPECT_EQ(stored("rocket_count"), 1);
  EXPECT_EQ(gui->total_air_strikes, 1);
  EXPECT_EQ(gui->total_medic_packs, 1);
  EXPECT_EQ(gui->total_shields, 0);
  EXPECT_EQ(gui->total_rocket_pack, 1);
}

// A stored 0 differs from a missing key: the player who used up the air strikes must not be given
// a new one at the next level.
TEST_F(Consumables, StoredCountsAreReadNotReseeded) {
  eng::prefs().set_int(game::keys::air_strike_count, 0);
  eng::prefs().set_int(game::keys::medic_pack_count, 4);
  eng::prefs().set_int(game::keys::rocket_count, 7);
  build();
  EXPECT_EQ(stored("air_strike_count"), 0);
  EXPECT_EQ(gui->total_medic_packs, 4);
  EXPECT_EQ(gui->total_rocket_pack, 7);
  eng::prefs().set_int(game::keys::medic_pack_count, 9);  // bought in the shop during the level
  store->object().send_message("calculate_variable_values");
  EXPECT_EQ(gui->total_medic_packs, 9);
}

TEST_F(Consumables, AMedicalKitHealsThePlayerAndIsSpent) {
  eng::prefs().set_int(game::keys::medic_pack_count, 2);
  build();
  // Health joins after build() has already stepped, so it needs a step of its own before it takes
  // damage.
  auto* health = player->add_component<game::player_damage_controller>();
  step();
  player->send_message("make_damage", eng::arg(30.f));
  store->use_medic_kit();
  EXPECT_FLOAT_EQ(health->overall_damage, 0.f);
  EXPECT_EQ(stored("medic_pack_count"), 1);
  EXPECT_EQ(gui->total_medic_packs, 1);
  // One kit is left here. The first of these calls spends it, the second finds none: the count
  // stops at 0 instead of going to -1, and the player has received two heal messages for three
  // calls.
  store->use_medic_kit();
  store->use_medic_kit();
  EXPECT_EQ(stored("medic_pack_count"), 0);
  EXPECT_EQ(probe_of(*player).count("use_medic_kit"), 2);
}

TEST_F(Consumables, RocketsAreSpentDownToNothing) {
  eng::prefs().set_int(game::keys::rocket_count, 2);
  build();
  // Three calls on a stock of two go 2, 1, 0, 0; the last one must change none of the three
  // records.
  for (int i = 0; i < 3; ++i) store->consume_rocket();
  EXPECT_EQ(stored("rocket_count"), 0);
  EXPECT_EQ(store->rocket_count, 0);
  EXPECT_EQ(gui->total_rocket_pack, 0);
}

TEST_F(Consumables, WithoutAPlayerNothingIsSpent) {
  eng::prefs().set_int(game::keys::rocket_count, 2);
  eng::prefs().set_int(game::keys::medic_pack_count, 2);
  // The preferences hold two of each item, so an unchanged count can only come from the absent
  // player, not from an empty stock.
  build(false);
  store->consume_rocket();
  store->use_medic_kit();
  EXPECT_EQ(stored("rocket_count"), 2);
  EXPECT_EQ(stored("medic_pack_count"), 2);
}

TEST_F(Consumables, OneStrikeAtATime) {
  eng::prefs().set_int(game::keys::air_strike_count, 3);
  build();
  player->set_position({0.f, 10.f, 0.f});
  store->bombard_enemies();
  // Refused because the first strike has set can_fire_air, so the count goes from 3 to 2 once and
  // a single jet exists.
  store->bombard_enemies();
  EXPECT_EQ(stored("air_strike_count"), 2);
  ASSERT_EQ(jets().size(), 1u);
  // With the player at (0, 10, 0), the jet starts 10 units towards negative x and 2 units lower.
  EXPECT_EQ(jets()[0]->position(), eng::Vec3(-10.f, 8.f, 0.f));
  EXPECT_TRUE(game::store_item_controller::can_fire_air);
  // The first jet is still in the scene, as the later count of two shows. It is the flag that
  // holds back a new strike, not the presence of a jet.
  game::store_item_controller::can_fire_air = false;  // the strike is over
  store->bombard_enemies();
  EXPECT_EQ(stored("air_strike_count"), 1);
  EXPECT_EQ(jets().size(), 2u);
}

TEST_F(Consumables, NoStrikeWithoutStrikesLeftOrWithoutAJet) {
  eng::prefs().set_int(game::keys::air_strike_count, 0);
  build();
  store->bombard_enemies();
  EXPECT_FALSE(game::store_item_controller::can_fire_air);
  EXPECT_TRUE(jets().empty());

  eng::prefs().set_int(game::keys::air_strike_count, 2);
  // Reloads the count just stored. With the old count of 0 the call below would stop for lack of
  // strikes and never get to the missing jet.
  store->calculate_variable_values();
  store->jet = nullptr;
  eng::log::Capture log;
  store->bombard_enemies();
  EXPECT_TRUE(log.contains("air strike jet is missing"));
  EXPECT_EQ(stored("air_strike_count"), 2);
  EXPECT_FALSE(game::store_item_controller::can_fire_air);  // a later strike can still start
}

// ---- rocket splash ----

class Splash : public PlayerFixture {
 protected:
  game::rocket_damage_controller* splash = nullptr;
  void build(float min, float max) {
    eng::Object& o = w.create("splash");
    o.set_tag("rocket_damage_controller");
    splash = o.add_component<game::rocket_damage_controller>();
    splash->min_explode_distance = min;
    splash->max_explode_distance = max;
    splash->explosion = w.assets().load<eng::Template>("templates/player_rocket_explosion");
  }
  eng::Object& soldier_at(float x) {
    eng::Object& s = make_probe("soldier", "enemy_soldier");
    s.set_position({x, 0.f, 0.f});
    return s;
  }
  // The rocket itself is passed and the impact point is read from its position. The controller is
  // found by tag, so build() has to come first.
  void rocket_at(const eng::Vec3& p) {
    eng::Object& rocket = w.create("rocket");
    rocket.set_position(p);
    w.find_with_tag(game::tags::rocket_damage_controller)->send_message("rocket_hit", eng::arg(&rocket));
  }
};

// An empty `damage` means that no message arrives at all, which is not the same as a message
// carrying 0.
struct SplashCase {
  float min, max, distance;
  std::vector<float> damage;
};

// Below `min` the damage is 1500, from `min` up to but not including `max` it is 50, and from
// `max` on there is none. A `min` of 0 removes the killing zone, so even a soldier at distance 3
// only gets 50.
const SplashCase kSplash[] = {
    {5, 15, 3, {1500}},   {5, 15, 10, {50}}, {5, 15, 14.99f, {50}}, {5, 15, 15, {}},
    {5, 15, 40, {}},      {0, 15, 3, {50}},  {5, 30, 20, {50}},     {5, 15, 4.99f, {1500}},
};

TEST_F(Splash, SoldiersNearTheImpactAreKilledAndThoseFurtherWounded) {
  for (const SplashCase& c : kSplash) {
    SCOPED_TRACE(testing::Message() << c.min << "/" << c.max << " at " << c.distance);
    next_case();
    build(c.min, c.max);
    // The impact lies at x = 100 so that distances must be taken from the rocket: a soldier at 103
    // is 3 away from it, but far out of range of the origin.
    eng::Object& s = soldier_at(100.f + c.distance);
    rocket_at({100.f, 0.f, 0.f});
    EXPECT_EQ(probe_of(s).count("damage_is"), 0);  // measured one frame later
    step();
    EXPECT_EQ(probe_of(s).values("damage_is"), c.damage);
  }
}

TEST_F(Splash, TheExplosionIsPlacedAtTheImpactAndADeadSoldierIsSkipped) {
  build(5, 15);
  eng::Object& gone = soldier_at(3);
  eng::Object& near = soldier_at(-3);
  rocket_at({0.f, 0.f, 0.f});
  // Both soldiers stand 3 units from the impact, inside the killing range. One is destroyed
  // between the impact and the measurement, which must pass over it and still reach the other.
  w.destroy(gone);
  step();
  EXPECT_EQ(probe_of(near).values("damage_is"), std::vector<float>{1500});
  eng::Object* boom = w.find("player_rocket_explosion");
  ASSERT_TRUE(boom);
  EXPECT_EQ(boom->position(), eng::Vec3(0.f));
}

}  // namespace
}  // namespace player_test
