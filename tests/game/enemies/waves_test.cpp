// Scripted waves: tower places, groups shown one per request, the end of the waves, and the
// Spawner that keeps a place topped up.
#include "enemies_fixture.h"

#include "game/enemies/Wave_manager.h"
#include "game/session/GameManager.h"

namespace enemies_test {
namespace {

class WavesTest : public EnemiesFixture {
 protected:
  game::Wave_manager& manager(int groups) {
    auto& env = w.create("env");
    env.set_tag("env");
    env.set_active(false);
    auto* m = env.add_component<game::Wave_manager>();
    m->tower_pos.clear();
    for (int i = 0; i < groups; ++i) {
      auto& g = w.create("group" + std::to_string(i));
      g.set_active(false);
      m->wave.emplace_back(&g);
    }
    return *m;
  }
  // A seed whose first integer draw in [0, n) is `want`.
  static uint64_t seed_drawing(int want, int n) {
    for (uint64_t s = 1;; ++s) {
      eng::Random::seed(s);
      if (eng::Random::range(0, n) == want) return s;
    }
  }
  std::vector<bool> shown(const game::Wave_manager& m) {
    std::vector<bool> out;
    for (const auto& g : m.wave) out.push_back(g && g->active_self());
    return out;
  }
};

TEST_F(WavesTest, TowersTakeConsecutivePlacesFromARandomStartWrappingRound) {
  struct Case {
    int places, start;
    std::vector<bool> templates;  // false: an empty entry, which uses no place
    std::vector<int> expected;    // places taken, in template order
  };
  for (const Case& c : {Case{3, 2, {true, true}, {2, 0}}, Case{3, 0, {true, true}, {0, 1}},
                        Case{3, 1, {true, false, true}, {1, 2}}, Case{2, 1, {true, true, true}, {1, 0, 1}}}) {
    SCOPED_TRACE(testing::Message() << c.places << " places from " << c.start);
    auto& m = manager(0);
    std::vector<eng::Ref<eng::Object>> places;
    for (int i = 0; i < c.places; ++i) {
      auto& p = w.create("place" + std::to_string(i));
      p.set_position({10.f * static_cast<float>(i), 0, 0});
      places.emplace_back(&p);
    }
    m.tower_pos = places;
    auto tower = eng::Template::from_json("test/tower", {{"name", "tower"}});
    for (bool set : c.templates) m.tower.push_back(set ? tower : nullptr);
    eng::Random::seed(seed_drawing(c.start, c.places));
    m.object().set_active(true);
    frames(1);
    ASSERT_EQ(m.placed_towers().size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(m.placed_towers()[i]->position(), places[static_cast<size_t>(c.expected[i])]->position());
    for (auto& t : m.placed_towers()) w.destroy_immediate(*t.get());
    w.destroy_immediate(m.object());
    for (auto& p : places) w.destroy_immediate(*p.get());
  }
}

TEST_F(WavesTest, ShowEnemyShowsTheGroupsInOrderAndNothingPastTheLast) {
  auto& m = manager(4);
  m.object().set_active(true);
  frames(1);
  std::vector<std::vector<bool>> seen;
  for (int i = 0; i < 5; ++i) {
    m.object().send_message("show_enemy");
    seen.push_back(shown(m));
  }
  EXPECT_EQ(seen[0], (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(seen[3], (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(m.wave_count, 4);
  EXPECT_FALSE(game::GameManager::waves_completed);  // show_enemy never marks the end
}

TEST_F(WavesTest, EnableNextWavePlaysTheCueSpeedsTheRideUpAndMarksTheEnd) {
  auto& cues = make_cue_player();
  auto& m = manager(2);
  auto& player = w.create("Player");
  player.set_tag("Player");
  m.object().set_active(true);
  frames(1);
  m.enable_next_wave();
  m.enable_next_wave();
  EXPECT_EQ(shown(m), (std::vector<bool>{true, true}));
  EXPECT_EQ(cues.count("play_wave_sound"), 2);
  EXPECT_FALSE(game::GameManager::waves_completed);
  m.enable_next_wave();
  EXPECT_TRUE(game::GameManager::waves_completed);

  // With no groups at all the first call marks the end.
  game::GameManager::waves_completed = false;
  auto& none = manager(0);
  none.object().set_active(true);
  none.enable_next_wave();
  EXPECT_TRUE(game::GameManager::waves_completed);
}

TEST_F(WavesTest, AMissingGroupIsNamedInTheLogAndTheLaterGroupsStillCome) {
  auto& m = manager(3);
  m.wave[1].reset();
  m.object().set_active(true);
  frames(1);
  eng::log::Capture log;
  for (int i = 0; i < 3; ++i) m.show_enemy();
  EXPECT_TRUE(log.contains("wave group 1 is missing"));
  EXPECT_TRUE(log.contains("env"));
  EXPECT_TRUE(m.wave[2]->active_self());
}

TEST_F(WavesTest, ShownGroupsReleaseTheirSoldiersAndAClearedGroupBringsTheNext) {
  auto& m = manager(2);
  for (int g = 0; g < 2; ++g) {
    m.wave[static_cast<size_t>(g)]->add_component<game::wave_group_cleared>();
    for (int i = 0; i < 2; ++i) {
      auto& s = w.create("soldier" + std::to_string(i), m.wave[static_cast<size_t>(g)].get());
      s.set_tag("enemy_soldier");
    }
  }
  auto& player = w.create("Player");
  player.set_tag("Player");
  m.object().set_active(true);
  frames(1);
  // While a group is hidden the waves are not all out, whatever else says so.
  game::GameManager::waves_completed = true;
  frames(1);
  EXPECT_FALSE(game::GameManager::waves_completed);

  m.show_enemy();
  std::vector<eng::Object*> first = w.find_all_with_tag("enemy_soldier");
  ASSERT_EQ(first.size(), 2u);
  for (eng::Object* s : first) EXPECT_EQ(s->parent(), nullptr) << "a shown soldier stands on its own";
  frames(30);
  EXPECT_FALSE(m.wave[1]->active_self());  // its soldiers are still there
  for (eng::Object* s : first) w.destroy(*s);
  frames(30);
  EXPECT_TRUE(m.wave[1]->active_self());  // cleared: the next group comes
  EXPECT_EQ(m.wave_count, 2);
  EXPECT_FALSE(game::GameManager::waves_completed);
  for (eng::Object* s : w.find_all_with_tag("enemy_soldier")) s->set_tag("dead_soldier");
  frames(30);
  EXPECT_TRUE(game::GameManager::waves_completed);  // the last group cleared: every wave is out
}

TEST_F(WavesTest, SpawnerKeepsAtMostObjectCountEnemiesAndWaitsTimeSpawnAfterItsLastCreation) {
  auto& o = w.create("spawner");
  o.set_position({100, 0, 100});
  auto* s = o.add_component<game::Spawner>();
  s->ObjectSpawn = eng::Template::from_json("test/grunt", {{"name", "grunt"}, {"tag", "Enemy"}});
  s->TimeSpawn = 1;
  s->ObjectCount = 3;
  s->Radiun = 5;
  auto enemies = [&] { return w.find_all_with_tag("Enemy"); };
  frames(49);
  EXPECT_TRUE(enemies().empty());  // the first creation once the game time reaches TimeSpawn
  ASSERT_TRUE(run_until([&] { return enemies().size() == 3; }, 400));
  for (eng::Object* e : enemies()) {
    eng::Vec3 off = e->position() - o.position();
    EXPECT_FLOAT_EQ(off.y, 20);
    EXPECT_GE(off.x, -5);
    EXPECT_LT(off.x, 5);
    float scale = e->local_scale().x;
    EXPECT_GE(scale, 5);
    EXPECT_LT(scale, 20);
  }
  frames(200);
  EXPECT_EQ(enemies().size(), 3u);  // full: nothing more
  float gone_at = eng::Time::time();
  w.destroy(*enemies()[0]);
  frames(1);
  ASSERT_TRUE(run_until([&] { return enemies().size() == 3; }, 200));
  // Its last creation was long ago, so the gap is filled at once.
  EXPECT_LT(eng::Time::time() - gone_at, 0.1f);
}

}  // namespace
}  // namespace enemies_test
