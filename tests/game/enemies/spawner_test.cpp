// The wave spawner: wave sizes, start points, the release order of vehicles, the end of the
// waves, the rocket allowance and the switch-weapon tutorial. Soldiers and vehicles are small
// fixture templates that log what the spawner tells them.
#include "enemies_fixture.h"

#include <set>

#include "game/enemies/array_start_pos.h"
#include "game/enemies/enemy_spawner.h"
#include "game/session/GameManager.h"
#include "game/names.h"

namespace enemies_test {
namespace {

// Drives the spawner from hand-made tables and from templates that merely log the messages they
// get, then reads the waves back from the objects that appear. In each table entry 0 serves game
// mode 0 and entry 1 serves level 1 of mode 1. SetUp lays out the start lists, make_spawner fills
// the component while its object is inactive, and play steps frames and closes a wave whenever
// current_wave changes. It clears the field between waves because the spawner holds the next one
// back while enemies remain.
struct Tables {
  std::vector<int> waves, bounds, helis, humvees, tanks;
};

class SpawnerTest : public EnemiesFixture {
 protected:
  message_log* cues = nullptr;
  std::vector<eng::Ref<eng::Object>> starts;
  game::enemy_spawner* spawner = nullptr;
  // Holds life tokens instead of object pointers, so a new object at a reused address still counts
  // as new. The set shares ownership of the tokens, which keeps their own addresses from being
  // reused too.
  std::set<std::shared_ptr<eng::LifeToken>> seen;

  void SetUp() override {
    EnemiesFixture::SetUp();
    cues = &make_cue_player();
    auto& env = w.create("env");
    env.set_tag("env");
    auto* layout = env.add_component<game::array_start_pos>();
    starts = points("start", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    layout->array_enemy_pos = starts;
    // Two humvee and two helicopter entries make the turn easy to follow: after entry i comes (i +
    // 1) % 2. The single tank start fixes where a tank appears, while its end may be either of
    // two.
    make_list("humvee_starts", {{0, 0, 100}, {5, 0, 100}}, "humvee_spawn_pos");
    make_list("heli_starts", {{0, 50, 100}, {5, 50, 100}}, "heli_spawn_pos");
    make_list("tank_starts", {{0, 0, 200}}, "tank_spawn_pos");
    make_list("tank_ends", {{0, 0, 300}, {5, 0, 300}}, "tank_end_pos");
  }
  // The name is what play uses to tell the kinds apart, and the tag decides whether
  // clear_battlefield finds the unit.
  std::shared_ptr<const eng::Template> unit(const std::string& name, const char* tag) {
    return eng::Template::from_json("test/" + name,
                                    {{"name", name}, {"tag", tag}, {"components", {{{"type", "message_log"}}}}});
  }
  // Passing false leaves heli_prefab unset even when the tables ask for helicopters.
  game::enemy_spawner& make_spawner(const Tables& t, bool heli_template = true) {
    auto& o = w.create("spawner");
    o.set_tag("enemy_spawner");
    o.set_active(false);  // tables first: the spawner reads them when it is created
    spawner = o.add_component<game::enemy_spawner>();
    spawner->number_of_waves = t.waves;
    spawner->max_number_of_waves = t.bounds;
    spawner->number_of_helis = t.helis;
    spawner->number_of_humvees = t.humvees;
    spawner->number_of_tank = t.tanks;
    spawner->enemy_soldier_prefab = unit("grunt", "enemy_soldier");
    if (heli_template) spawner->heli_prefab = unit("heli", "Enemy");
    spawner->humvee_prefab = unit("humvee", "Enemy");
    spawner->tank_prefab = unit("tank", "Enemy");
    // Activation makes the spawner read its tables, so results such as max_rockets can be checked
    // right after this call, before any frame.
    o.set_active(true);
    return *spawner;
  }
  // One frame; the objects it created, in creation order.
  std::vector<eng::Object*> step_and_collect() {
    w.step(0.02f);
    std::vector<eng::Object*> created;
    // Looks at root objects, so children of a created unit are not reported separately.
    for (eng::Object* r : w.roots())
      if (!r->destroying() && seen.insert(r->life_token()).second) created.push_back(r);
    return created;
  }
  // Covers both tags that unit is given in make_spawner; a survivor under either one would hold
  // back the next wave.
  void clear_battlefield() {
    for (const char* tag : {"enemy_soldier", "Enemy"})
      for (eng::Object* o : w.find_all_with_tag(tag)) w.destroy(*o);
  }
  struct Wave {
    std::vector<eng::Object*> soldiers;
    std::string vehicles;  // names, space separated
  };
  // Plays until `n` waves are released or the spawner is done, clearing the field after each
  // but the last.
  std::vector<Wave> play(int n, int max_frames = 20000) {
    // Whatever exists before the first step is marked as seen. Otherwise the layout and the
    // spawner itself would be listed as vehicles, since any new object not named grunt is.
    for (eng::Object* r : w.roots()) seen.insert(r->life_token());
    std::vector<Wave> waves;
    Wave current;
    // Starts from the present count, not from 0, so play can be called again to continue with the
    // same spawner.
    int released = spawner->current_wave;
    // The frame limit ends the loop when fewer than n waves come: 20000 steps of 0.02 are 400
    // seconds of game time. Callers then get a shorter list.
    for (int f = 0; f < max_frames && static_cast<int>(waves.size()) < n; ++f) {
      for (eng::Object* o : step_and_collect()) {
        if (o->name() == "grunt") current.soldiers.push_back(o);
        else current.vehicles += (current.vehicles.empty() ? "" : " ") + o->name();
      }
      // Checked after this frame's objects are sorted in, so units created in the frame that
      // raises current_wave still belong to the wave being closed.
      if (spawner->current_wave != released) {
        released = spawner->current_wave;
        waves.push_back(current);
        current = Wave{};
        // The last wave stays for the caller to look at.
        if (static_cast<int>(waves.size()) < n) clear_battlefield();
      }
    }
    return waves;
  }
};

struct WaveSizeCase {
  int mode;
  int bound;
  int smallest, largest;
};

TEST_F(SpawnerTest, WaveSizesFollowTheBoundHeldWithinTwoToTen) {
  // In mode 1 the largest size stays one below the bound, so 5 gives 2 to 4. The floor of 2 shows
  // with bound 1 and the cap of 10 with bound 15. Mode 0 takes the bound as the exact size, so 13
  // passes the cap.
  const WaveSizeCase cases[] = {{1, 1, 2, 2}, {1, 2, 2, 2}, {1, 5, 2, 4}, {1, 15, 2, 10}, {0, 4, 4, 4}, {0, 13, 13, 13}};
  for (const WaveSizeCase& c : cases) {
    game::GameManager::game_mode = c.mode;
    // Sixty waves give both ends of the range many chances to appear.
    const int n = 60;
    // Both entries hold the same values, because mode 0 reads the first and mode 1 the second.
    make_spawner({{n, n}, {c.bound, c.bound}, {0, 0}, {0, 0}, {0, 0}});
    std::set<int> sizes;
    for (const Wave& wave : play(n)) sizes.insert(static_cast<int>(wave.soldiers.size()));
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(*sizes.begin(), c.smallest) << "bound " << c.bound << " mode " << c.mode;
    EXPECT_EQ(*sizes.rbegin(), c.largest) << "bound " << c.bound << " mode " << c.mode;
    clear_battlefield();
    // The next case makes its own spawner, so this one must be gone before two of them release
    // waves side by side.
    w.destroy(spawner->object());
    frames(1);
  }
}

TEST_F(SpawnerTest, SoldiersTakeTheStartPointsInTurnAndAreAlarmedThenToldTheirPoint) {
  game::GameManager::game_mode = 0;
  make_spawner({{1}, {6}, {0}, {0}, {0}});
  std::vector<Wave> waves = play(1);
  ASSERT_EQ(waves.size(), 1u);
  // Soldier i takes start point i % 4, so the fifth and sixth begin again at 0 and 1.
  const int expected[] = {0, 1, 2, 3, 0, 1};
  ASSERT_EQ(waves[0].soldiers.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    eng::Object* s = waves[0].soldiers[i];
    EXPECT_EQ(s->position(), starts[static_cast<size_t>(expected[i])]->position()) << i;
    // The whole log is compared, so the order counts and a further message would fail the test.
    EXPECT_EQ(s->get_component<message_log>()->got,
              (std::vector<std::string>{"start_shooting", "my_spawn_id " + std::to_string(expected[i])}))
        << i;
  }
  // The cue belongs to the wave, not to each of its six soldiers.
  EXPECT_EQ(cues->count("play_wave_sound"), 1);
}

struct ReleaseCase {
  const char* what;
  int mode;
  Tables tables;
  bool heli_template;
  std::vector<std::string> vehicles_by_wave;
};

TEST_F(SpawnerTest, HeavyUnitsFollowTheirWavesInOrder) {
  // In mode 1 each kind sends one unit per wave until its count is used up: two helicopters and
  // one humvee over three waves give both, then a helicopter, then nothing. In mode 0 a wave gets
  // one kind in turn, helicopter, humvee, tank, and a turn whose kind has none left stays empty.
  // With counts 2, 1 and 0 over five waves, the third and fifth are therefore empty.
  const ReleaseCase cases[] = {
      {"campaign", 1, {{0, 3}, {0, 3}, {0, 2}, {0, 1}, {0, 0}}, true, {"heli humvee", "heli", ""}},
      {"campaign with all kinds", 1, {{0, 2}, {0, 3}, {0, 1}, {0, 2}, {0, 2}}, true, {"heli humvee tank", "humvee tank"}},
      {"trial rotation", 0, {{4}, {2}, {1}, {1}, {1}}, true, {"heli", "humvee", "tank", ""}},
      {"trial rotation wraps", 0, {{5}, {2}, {2}, {1}, {0}}, true, {"heli", "humvee", "", "heli", ""}},
      {"no helicopter template", 1, {{0, 2}, {0, 3}, {0, 2}, {0, 0}, {0, 1}}, false, {"tank", ""}}};
  for (const ReleaseCase& c : cases) {
    game::GameManager::game_mode = c.mode;
    make_spawner(c.tables, c.heli_template);
    std::vector<std::string> got;
    std::vector<eng::Object*> units;
    for (const Wave& wave : play(static_cast<int>(c.vehicles_by_wave.size()))) got.push_back(wave.vehicles);
    // The names are joined in creation order, so this also fixes the order of units within a wave.
    EXPECT_EQ(got, c.vehicles_by_wave) << c.what;
    clear_battlefield();
    w.destroy(spawner->object());
    frames(1);
  }
}

TEST_F(SpawnerTest, TheLayoutsHeavyTargetTakesThePlaceOfTheSpawnersOwn) {
  struct Case {
    const char* what;
    bool layout_names_one;
    std::string released;
  };
  for (const Case& c : {Case{"a land layout names its tank", true, "layout_tank"},
                        Case{"a layout naming none gets the spawner's", false, "tank"}}) {
    SCOPED_TRACE(c.what);
    auto* layout = w.find_with_tag(game::tags::env)->get_component<game::array_start_pos>();
    // Written in both cases because the layout outlives the spawner; the second case must clear
    // what the first one left.
    layout->heavy_target = c.layout_names_one ? unit("layout_tank", "Enemy") : nullptr;
    make_spawner({{0, 2}, {0, 3}, {0, 0}, {0, 0}, {0, 1}});
    std::vector<std::string> got;
    for (const Wave& wave : play(2)) got.push_back(wave.vehicles);
    // The table holds one tank for two waves, so the second wave has no vehicle whichever template
    // was used.
    EXPECT_EQ(got, (std::vector<std::string>{c.released, ""}));
    clear_battlefield();
    w.destroy(spawner->object());
    frames(1);
  }
}

TEST_F(SpawnerTest, VehiclesAreToldTheirStartEntriesAndHeavyTargetsTheirDestination) {
  make_spawner({{0, 2}, {0, 3}, {0, 2}, {0, 2}, {0, 1}});
  step_and_collect();  // the first frame draws the first start entries
  // Read before anything is released, because both indexes move on once a vehicle has used them.
  const int first_heli = spawner->ran_heli_start_pos;
  const int first_humvee = spawner->humvee_rand_pos;
  struct Seen {
    std::vector<std::string> said;
    eng::Vec3 at;
  };
  std::vector<Seen> vehicles;
  for (int f = 0; f < 400 && spawner->current_wave < 2; ++f) {
    // Messages and position are copied in the frame the vehicle appears, since the clearing below
    // may destroy it straight away.
    for (eng::Object* o : step_and_collect())
      if (o->compare_tag(game::tags::enemy)) vehicles.push_back({o->get_component<message_log>()->got, o->position()});
    if (!spawner->can_gen_enemies) clear_battlefield();
  }
  // Two helicopters, two humvees and one tank. They arrive as helicopter, humvee, tank, then
  // helicopter, humvee, which is what the indexes below rely on.
  ASSERT_EQ(vehicles.size(), 5u);
  using V = std::vector<std::string>;
  EXPECT_EQ(vehicles[0].said, V{"my_spawn_id " + std::to_string(first_heli)});
  EXPECT_EQ(vehicles[0].at, eng::Vec3(static_cast<float>(5 * first_heli), 50, 100));
  EXPECT_EQ(vehicles[1].said, V{"set_spawn_id " + std::to_string(first_humvee)});
  ASSERT_EQ(vehicles[2].said.size(), 1u);
  // The test does not fix which of the two ends is drawn, so either is accepted.
  EXPECT_TRUE(vehicles[2].said[0] == "SetDestination tank_ends_0" || vehicles[2].said[0] == "SetDestination tank_ends_1");
  EXPECT_EQ(vehicles[2].at, eng::Vec3(0, 0, 200));
  // The second helicopter uses the other entry: if the first had 1, this one has (1 + 1) % 2 = 0.
  EXPECT_EQ(vehicles[3].said, V{"my_spawn_id " + std::to_string((first_heli + 1) % 2)});
  EXPECT_EQ(vehicles[4].said, V{"set_spawn_id " + std::to_string((first_humvee + 1) % 2)});
  EXPECT_EQ(vehicles[4].at, eng::Vec3(static_cast<float>(5 * ((first_humvee + 1) % 2)), 0, 100));
}

TEST_F(SpawnerTest, FixedEnemiesOfTheLayoutHoldBackTheFirstWave) {
  // Not made by the spawner, but it carries the same tag as its vehicles and so counts as an enemy
  // on the field.
  auto& fixed = w.create("fixed_humvee");
  fixed.set_tag("Enemy");
  make_spawner({{0, 1}, {0, 3}, {0, 0}, {0, 0}, {0, 0}});
  frames(100);
  EXPECT_TRUE(w.find_all_with_tag(game::tags::enemy_soldier).empty());
  EXPECT_EQ(cues->count("play_wave_sound"), 0);
  w.destroy(fixed);
  frames(4);
  // A bound of 3 in mode 1 leaves 2 as the one possible size.
  EXPECT_EQ(w.find_all_with_tag(game::tags::enemy_soldier).size(), 2u);
}

TEST_F(SpawnerTest, TheLastReleasedWaveCompletesTheWaves) {
  make_spawner({{0, 2}, {0, 3}, {0, 0}, {0, 0}, {0, 0}});
  play(1);
  // play leaves its last wave standing, and the second wave would not come while it does.
  clear_battlefield();
  EXPECT_FALSE(game::GameManager::waves_completed);
  EXPECT_FALSE(spawner->waves_completed);
  // The second wave: completed as soon as it is out, with its soldiers still standing.
  ASSERT_TRUE(run_until([&] { return spawner->current_wave == 2; }, 100));
  EXPECT_TRUE(game::GameManager::waves_completed);
  EXPECT_EQ(w.find_all_with_tag(game::tags::enemy_soldier).size(), 2u);
  // The spawner's own flag is checked one frame after the shared one in GameManager.
  frames(1);
  EXPECT_TRUE(spawner->waves_completed);
  // Two hundred more frames on, the cue count must still be two, so no third wave has started.
  frames(200);
  EXPECT_EQ(cues->count("play_wave_sound"), 2);
}

TEST_F(SpawnerTest, ALevelWithoutWavesIsCompleteOnItsFirstFrame) {
  // With zero waves there is no release to mark the end, so completion has to come from the first
  // frame itself.
  make_spawner({{0, 0}, {0, 3}, {0, 0}, {0, 0}, {0, 0}});
  frames(1);
  EXPECT_TRUE(game::GameManager::waves_completed);
  frames(20);
  EXPECT_TRUE(w.find_all_with_tag(game::tags::enemy_soldier).empty());
}

// allowance is helis + humvees + saved, while shown leaves the saved rockets out: 1 + 2 + 5 = 8
// allowed, 3 shown.
struct RocketCase {
  int level;
  int helis, humvees;
  int saved;  // -1: never stored
  int allowance, shown;
  bool logged;
};

TEST_F(SpawnerTest, TheRocketAllowanceIsTheLevelsVehiclesPlusSavedRockets) {
  // Level 4 has no entry in tables of two; it is logged and still counted with entry 1, giving 1 +
  // 2 + 2 = 5.
  const RocketCase cases[] = {{1, 1, 2, 5, 8, 3, false}, {0, 1, 2, 0, 3, 3, false},  // level 0 reads as 1
                              {1, 0, 0, -1, 0, 0, false}, {4, 1, 2, 2, 5, 3, true}};  // beyond the tables
  for (const RocketCase& c : cases) {
    // A fresh store for each case, so a key saved by an earlier one cannot hide the never stored
    // case.
    eng::set_prefs(eng::PrefsStore::open_in_memory());
    if (c.saved >= 0) eng::prefs().set_int(game::keys::saved_missiles, c.saved);
    game::GameManager::level_no = c.level;
    // The display must exist before the spawner, which writes its total there on creation.
    game::InGameGUI& gui = make_hud();
    eng::log::Capture log;
    make_spawner({{0, 1}, {0, 3}, {0, c.helis}, {0, c.humvees}, {0, 0}});
    EXPECT_EQ(game::enemy_spawner::max_rockets, c.allowance) << "level " << c.level;
    EXPECT_EQ(gui.total_level_rockets, c.shown) << "level " << c.level;
    EXPECT_EQ(log.contains("problem is with the level number and array in enemy_spawner"), c.logged);
    // Holds for the never stored case too, so the spawner writes the key itself when it is absent.
    EXPECT_TRUE(eng::prefs().has_key(game::keys::saved_missiles));
    w.destroy(spawner->object());
    w.destroy(gui.object());
    frames(1);
  }
}

TEST_F(SpawnerTest, AMissingDisplayIsLoggedAndTheAllowanceStillCounts) {
  eng::log::Capture log;
  // No display is made here; the allowance is still 2 + 1 = 3.
  make_spawner({{0, 1}, {0, 3}, {0, 2}, {0, 1}, {0, 0}});
  EXPECT_TRUE(log.contains("enemy spawner::: issue in finding ingamegui script"));
  EXPECT_EQ(game::enemy_spawner::max_rockets, 3);
}

TEST_F(SpawnerTest, TheSwitchWeaponTutorialComesWithTheFirstHeavyUnitOfTheRunOnly) {
  make_hud();
  make_spawner({{0, 2}, {0, 3}, {0, 1}, {0, 1}, {0, 0}});
  play(1);
  EXPECT_TRUE(game::InGameGUI::switch_weapon_always);
  // Lowered by hand, so that a second raising would be noticed.
  game::InGameGUI::switch_weapon_always = false;
  clear_battlefield();
  play(1);
  EXPECT_FALSE(game::InGameGUI::switch_weapon_always);
  // A later level of the same run: no tutorial again.
  clear_battlefield();
  w.destroy(spawner->object());
  frames(1);
  // A new spawner object must still know that the tutorial was shown, so that memory has to
  // outlive the component.
  make_spawner({{0, 1}, {0, 3}, {0, 1}, {0, 0}, {0, 0}});
  std::vector<Wave> waves = play(1);
  ASSERT_EQ(waves.size(), 1u);
  // Makes sure a heavy unit really came; without one the check below would prove nothing.
  EXPECT_EQ(waves[0].vehicles, "heli");
  EXPECT_FALSE(game::InGameGUI::switch_weapon_always);
}

TEST_F(SpawnerTest, ScheduledHelicoptersArriveEveryTwelveSeconds) {
  // No waves at all, so the helicopters counted below come from the schedule alone.
  make_spawner({{0, 0}, {0, 3}, {0, 2}, {0, 0}, {0, 0}});
  frames(1);
  spawner->invoke_heli();
  auto helis = [&] {
    int n = 0;
    for (eng::Object* o : w.roots()) n += o->name() == "heli";
    return n;
  };
  // 595 frames of 0.02 are 11.9 seconds, just short of the first arrival. Ten more reach 12.1, and
  // a further 600 reach 24.1, just past the second.
  frames(595);
  EXPECT_EQ(helis(), 0);
  frames(10);
  EXPECT_EQ(helis(), 1);
  frames(600);
  EXPECT_EQ(helis(), 2);
}

}  // namespace
}  // namespace enemies_test
