// The visible bullet's flight and what it delivers on arrival, for rifle bullets and rockets.
#include "game/player/player_bullet_mover.h"
#include "player_fixture.h"

namespace player_test {
namespace {

// Stands for a helicopter part: the bullet knows a helicopter only by this type name. Not put in
// the type registry, so it never competes with the real helicopter code.
class heli_part : public eng::Component {
  ENGINE_COMPONENT(heli_part)
};
// Defined by hand so that the type carries the name "heli_controller" instead of the class's own.
// With another name, the helicopter rows of the delivery table would behave like plain wood, metal
// or sand.
const eng::TypeInfo& heli_part::static_type() {
  static const eng::TypeInfo& info = eng::detail::build_type<heli_part>("heli_controller");
  return info;
}

class Bullet : public PlayerFixture {
 protected:
  // The bullet starts at the origin and gets its fields after instantiation, so they must be set
  // before the next step moves it. The point it flies to and the object it hits are separate:
  // callers keep them in agreement, except where a test wants them to differ.
  game::player_bullet_mover& fire(const char* templ, eng::Object* target, const eng::Vec3& to, float damage = 40) {
    eng::Object& b = w.instantiate(*w.assets().load<eng::Template>(templ), eng::Vec3(0.f), eng::kIdentity);
    auto* m = b.get_component<game::player_bullet_mover>();
    m->target = to;
    m->target_object = target;
    m->damage_is = damage;
    return *m;
  }
  game::player_bullet_mover& fire_bullet(eng::Object* target, float damage = 40) {
    return fire("templates/player_bullet", target, {0.f, 0.f, 10.f}, damage);
  }
  game::player_bullet_mover& fire_rocket(eng::Object* target) {
    return fire("templates/player_rocket", target, {0.f, 0.f, 10.f});
  }
  size_t bullets_left() { return w.find_objects_of_type<game::player_bullet_mover>().size(); }
};

// At 500 units a second, 250 units take 0.5 s. With 0.02 s steps, 22 steps cover 220 units, short
// of the truck, and 28 would cover 280, past it. Comparing the whole list of values also proves
// that the damage arrives once.
TEST_F(Bullet, FliesAtFiveHundredUnitsASecondAndDeliversOnArrival) {
  eng::Object& truck = make_target("Enemy", {0.f, 0.f, 250.f});
  fire("templates/player_bullet", &truck, {0.f, 0.f, 250.f}, 55);
  step(22);  // 0.44 s
  EXPECT_EQ(probe_of(truck).count("damage_is"), 0);
  EXPECT_EQ(bullets_left(), 1u);
  step(6);  // 0.56 s
  EXPECT_EQ(probe_of(truck).values("damage_is"), std::vector<float>{55.f});
  EXPECT_EQ(bullets_left(), 0u);
}

TEST_F(Bullet, ATargetGoneBeforeArrivalReceivesNothingAndTheBulletWaitsOutItsTime) {
  eng::Object& truck = make_target("Enemy", {0.f, 0.f, 100.f});
  eng::Object& watcher = make_probe("watcher", "Untagged");
  fire("templates/player_bullet", &truck, {0.f, 0.f, 100.f});
  // After 0.1 s the bullet is about 50 units out, half way, so the truck disappears while the
  // bullet is still in flight.
  step(5);
  w.destroy(truck);
  step(40);
  // 45 steps make 0.9 s, well after the 0.2 s the flight needed, yet the bullet is still there:
  // losing its target does not remove it early.
  EXPECT_EQ(bullets_left(), 1u);
  step(60);  // past 2 s
  EXPECT_EQ(bullets_left(), 0u);
  EXPECT_TRUE(probe_of(watcher).got.empty());
}

// The bullet's 2 s of life at 500 units a second end at 1000 units, while 1200 would need 2.4 s.
// The 150 steps last 3 s, enough for an arrival if the bullet lived on.
TEST_F(Bullet, ATargetBeyondAThousandUnitsIsNeverReached) {
  eng::Object& truck = make_target("Enemy", {0.f, 0.f, 1200.f});
  fire("templates/player_bullet", &truck, {0.f, 0.f, 1200.f});
  step(150);
  EXPECT_EQ(probe_of(truck).count("damage_is"), 0);
  EXPECT_EQ(bullets_left(), 0u);
}

TEST_F(Bullet, AZeroTargetIsRemovedAtOnce) {
  eng::Object& truck = make_target("Enemy", {0.f, 0.f, 10.f});
  // The truck is a valid object 10 units away, one step of flight, so a delivery would show within
  // the two steps. The zero point alone must stop it.
  fire("templates/player_bullet", &truck, eng::Vec3(0.f));
  step(2);
  EXPECT_EQ(bullets_left(), 0u);
  EXPECT_EQ(probe_of(truck).count("damage_is"), 0);
}

// What reaches whom when a rifle bullet or a rocket arrives.
struct Delivery {
  const char* name;
  bool rocket;
  const char* tag;
  // Tells which object carries the probe that is checked: the hit object itself, or the soldier or
  // vehicle root that the hit object is a child of.
  enum Where { Self, SoldierRoot, VehicleRoot } where;
  bool heli;
  std::vector<std::string> target_gets;  // "op value" lines on the receiver named by `where`
  // Number of "rocket_hit" messages expected on the separate splash object, counted apart from
  // what the receiver gets.
  int splash_requests;
};

std::vector<std::string> lines(const message_probe& p) {
  std::vector<std::string> out;
  // A zero value is left out, so a message without a number reads as the bare "explode_barrel",
  // while damage of 40 reads "damage_is 40". Order and repeats are kept, so an extra or doubled
  // message fails the comparison.
  for (const auto& e : p.got) out.push_back(e.op + (e.value != 0 ? " " + std::to_string(static_cast<int>(e.value)) : ""));
  return out;
}

// A rifle bullet passes on its own 40, except on a helicopter, where 100 replaces it. Rocket rows
// never show 40, although the rocket is fired with that default: the amounts depend on what was
// hit. Wood and metal on a helicopter take the same 15010 but differ in the splash request.
const Delivery kDeliveries[] = {
    {"bullet on a body collider", false, "body", Delivery::SoldierRoot, false, {"damage_is 40"}, 0},
    {"bullet on a vehicle", false, "Enemy", Delivery::Self, false, {"damage_is 40"}, 0},
    {"bullet on a soldier's part", false, "Untagged", Delivery::SoldierRoot, false, {"damage_is 40"}, 0},
    {"bullet on a wall", false, "wall", Delivery::Self, false, {}, 0},
    {"bullet on water", false, "water", Delivery::Self, false, {}, 0},
    {"bullet on an untagged thing", false, "Untagged", Delivery::Self, false, {}, 0},
    {"bullet on a barrel", false, "explosion_barrel", Delivery::Self, false, {"explode_barrel"}, 0},
    {"bullet on sand", false, "sand", Delivery::Self, false, {}, 0},
    {"bullet on a helicopter's wood", false, "wood", Delivery::Self, true, {"damage_is 100"}, 0},
    {"bullet on a helicopter's metal", false, "metal", Delivery::Self, true, {"damage_is 100"}, 0},
    {"bullet on plain wood", false, "wood", Delivery::Self, false, {}, 0},
    {"rocket on a blocker", true, "blocker", Delivery::Self, false, {}, 1},
    {"rocket on a barrel", true, "explosion_barrel", Delivery::Self, false, {"explode_barrel_rocket"}, 1},
    {"rocket on a body collider", true, "body", Delivery::SoldierRoot, false, {"damage_is 15000"}, 0},
    {"rocket on a soldier's part", true, "Untagged", Delivery::SoldierRoot, false, {"damage_is 15000"}, 0},
    {"rocket on a vehicle part", true, "Enemy", Delivery::VehicleRoot, false, {"damage_is 15010"}, 0},
    {"rocket on a helicopter's wood", true, "wood", Delivery::Self, true, {"damage_is 15010"}, 1},
    {"rocket on a helicopter's metal", true, "metal", Delivery::Self, true, {"damage_is 15010"}, 0},
    {"rocket on the ground by a helicopter", true, "sand", Delivery::Self, false, {}, 1},
    {"rocket on ground that is a helicopter", true, "sand", Delivery::Self, true, {"damage_is 5010"}, 1},
};

TEST_F(Bullet, ArrivalDeliversByWhatWasHit) {
  for (const Delivery& c : kDeliveries) {
    SCOPED_TRACE(c.name);
    next_case();
    eng::Object& splash = make_probe("splash", "rocket_damage_controller");
    eng::Object* receiver = nullptr;
    eng::Object* target = nullptr;
    if (c.where == Delivery::SoldierRoot) {
      receiver = &make_soldier({0.f, 0.f, 10.f});
      target = &make_target(c.tag, {0.f, 0.f, 10.f}, receiver);
      // The part loses its own probe, leaving the root's to record the message, so the row passes
      // when the damage reaches the root and not merely the collider that was hit.
      target->remove_component(*target->get_component<message_probe>());
    } else if (c.where == Delivery::VehicleRoot) {
      receiver = &make_probe("vehicle", "Untagged");
      target = &make_target(c.tag, {0.f, 0.f, 10.f}, receiver);
      target->remove_component(*target->get_component<message_probe>());
    } else {
      receiver = target = &make_target(c.tag, {0.f, 0.f, 10.f});
    }
    if (c.heli) target->add_component<heli_part>();
    step();
    if (c.rocket) fire_rocket(target);
    else fire_bullet(target);
    // Ten steps are 0.2 s, ample for 10 units and far below the 2 s lifetime, so a missing bullet
    // means it arrived and did not just expire.
    step(10);
    ASSERT_EQ(bullets_left(), 0u);
    EXPECT_EQ(lines(probe_of(*receiver)), c.target_gets);
    EXPECT_EQ(probe_of(splash).count("rocket_hit"), c.splash_requests);
    if (c.rocket) {
      // Expected for every rocket row, including those with no splash request.
      EXPECT_TRUE(w.find("player_rocket_explosion"));
    }
  }
}

}  // namespace
}  // namespace player_test
