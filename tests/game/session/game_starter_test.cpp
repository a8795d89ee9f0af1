/*
 * Checks how game_starter sets a level up and then starts it. LevelStart builds the scene's pieces
 * and make_starter() fills in a starter on an inactive object; activating that object makes it
 * choose the level, place the layout, pick the terrain and the player's mover, and spawn the
 * enemies. The world then stays frozen until start_the_game() lets time run and sends messages,
 * which start_probe records. The level number, game mode, preference store and random generator
 * are shared state, so tests set them before the starter is made.
 */
#include <nlohmann/json.hpp>
#include <set>

#include "game/enemies/array_start_pos.h"
#include "game/session/game_starter.h"
#include "session_fixture.h"
#include "game/names.h"

namespace session_test {
namespace {

// Records the named messages the level start sends to other objects.
class start_probe : public eng::Component {
  ENGINE_COMPONENT(start_probe)
 public:
  // Kept in order of arrival. An argument is joined on with a space, as in "my_spawn_id 2", so one
  // comparison covers message and value.
  std::vector<std::string> got;
  void my_spawn_id(int d) { got.push_back("my_spawn_id " + std::to_string(d)); }
  void custom_start() { got.push_back("custom_start"); }
  void play_kill_them_all() { got.push_back("play_kill_them_all"); }
  void play_click_sound() { got.push_back("play_click_sound"); }
  void check_more_inst_images() { got.push_back("check_more_inst_images"); }
  // Binds each message name to its method; a message sent by name reaches the probe through these
  // entries, so a new recording method needs one too.
  static void describe(eng::TypeBuilder<start_probe>& t) {
    t.op("my_spawn_id", &start_probe::my_spawn_id);
    t.op("custom_start", &start_probe::custom_start);
    t.op("play_kill_them_all", &start_probe::play_kill_them_all);
    t.op("play_click_sound", &start_probe::play_click_sound);
    t.op("check_more_inst_images", &start_probe::check_more_inst_images);
  }
};
ENGINE_REGISTER(start_probe)

// Stand-ins for the player's two movers, found by their type names.
template <int Which>
class mover_stand_in : public eng::Component {
 public:
  // Each value of Which is a class of its own with its own static info, built on the first call.
  // The two differ only in the name given here: 0 yields bird_movement_1, any other value
  // heli_static_movement.
  static const eng::TypeInfo& static_type() {
    static const eng::TypeInfo& info =
        eng::detail::build_type<mover_stand_in>(Which == 0 ? "bird_movement_1" : "heli_static_movement");
    return info;
  }
  const eng::TypeInfo& type() const override { return static_type(); }
};
using ride_mover = mover_stand_in<0>;
using hover_mover = mover_stand_in<1>;

// Builds a layout with three start points, the children p0 to p2 that array_enemy_pos refers to by
// name. Each entry of elements is an index into the starter's enemy_templates and asks for one
// enemy. The points lie 10 units apart, far beyond the tolerance of slot_of().
std::shared_ptr<const eng::Template> layout_template(int env_no, bool is_static, std::vector<int> elements) {
  // In nlohmann's brace syntax a list made up only of pairs that start with a string becomes an
  // object, and other lists become arrays. The extra braces around the component therefore make a
  // list holding one object.
  nlohmann::json doc = {
      {"name", "layout"},
      {"tag", "env"},
      {"components",
       {{{"type", "array_start_pos"}, {"env_no", env_no}, {"is_static", is_static},
         {"array_enemy_pos", {"p0", "p1", "p2"}}, {"level_elements", elements}}}},
      {"children",
       {{{"name", "p0"}, {"position", {0, 0, 0}}},
        {{"name", "p1"}, {"position", {10, 0, 0}}},
        {{"name", "p2"}, {"position", {20, 0, 0}}}}}};
  return eng::Template::from_json("layout", doc);
}

// With answers_spawn_id the enemy carries a start_probe that records my_spawn_id. Without it
// nothing on the enemy receives the message, and spawning has to cope with that.
std::shared_ptr<const eng::Template> enemy_template(const char* name, bool answers_spawn_id) {
  nlohmann::json doc = {{"name", name}, {"tag", "enemy_soldier"}, {"components", nlohmann::json::array()}};
  if (answers_spawn_id) doc["components"].push_back({{"type", "start_probe"}});
  return eng::Template::from_json(name, doc);
}

// The pointers refer to objects owned by the world and go stale when it is rebuilt. build()
// assigns them anew, except for terrains, which it only appends to.
class LevelStart : public SessionFixture {
 protected:
  Hud hud{};
  eng::Object* player = nullptr;
  ride_mover* ride = nullptr;
  hover_mover* hover = nullptr;
  std::vector<eng::Object*> terrains;
  eng::Object* start_panel = nullptr;
  eng::Object* tutorial_panel = nullptr;
  eng::Object* start_obj = nullptr;
  eng::ui::Text* level_text = nullptr;
  start_probe* camera = nullptr;
  start_probe* sound = nullptr;

  void SetUp() override {
    SessionFixture::SetUp();
    build();
  }
  void build() override {
    hud = make_hud();
    player = &w.create("Player");
    player->set_tag("Player");
    // The player carries both movers, and the layout's is_static decides which of them ends up
    // enabled.
    ride = player->add_component<ride_mover>();
    hover = player->add_component<hover_mover>();
    for (int i = 0; i < 3; ++i) terrains.push_back(&w.create("terrain_" + std::to_string(i)));
    start_panel = &w.create("start_panel");
    tutorial_panel = &w.create("tutorial_panel");
    // Hidden at first, so a test that finds it active knows the start button showed it.
    tutorial_panel->set_active(false);
    start_obj = &w.create("shown_after_start");
    level_text = w.create("level_text").add_component<eng::ui::Text>();
    auto& cam = w.create("camera");
    cam.set_tag("MainCamera");
    camera = cam.add_component<start_probe>();
    auto& snd = w.create("cues");
    snd.set_tag("interactive_sound");
    sound = snd.add_component<start_probe>();
  }
  // To be used in place of next_case() here: without the clear, terrains would keep pointers from
  // the previous case and the starter would be given six entries instead of three.
  void next_level_case() {
    terrains.clear();
    next_case();
  }

  // Creates the starter as a scene would: fields first, then creation.
  game::game_starter& make_starter(std::vector<std::shared_ptr<const eng::Template>> layouts, bool play_it_is = false) {
    auto& o = w.create("starter");
    // Keeps the starter from doing its work while the fields are still empty. The activation at
    // the end sets it off, so every field has to be assigned before that.
    o.set_active(false);
    auto* s = o.add_component<game::game_starter>();
    for (auto* t : terrains) s->envirnoments.push_back(t);
    s->env_array = std::move(layouts);
    for (size_t i = 0; i < s->env_array.size(); ++i) {
      auto& pos = w.create("layout_pos_" + std::to_string(i));
      // Position i lies at x = 100 * i, so the x of the placed layout tells which index was used:
      // 300 means level 3.
      pos.set_position({100.f * static_cast<float>(i), 0, 5});
      pos.set_euler_angles({0, 90, 0});
      s->env_array_pos.push_back(&pos);
    }
    // Index 0 answers my_spawn_id and index 1 does not. Any other number in level_elements is out
    // of range.
    s->enemy_templates = {enemy_template("rifleman", true), enemy_template("gunner", false)};
    s->level_show_text = level_text;
    s->start_panel = start_panel;
    s->tutorial_panel = tutorial_panel;
    s->start_objs = {start_obj};
    s->player = player;
    s->play_it_is = play_it_is;
    o.set_active(true);
    return *s;
  }
  // Which of the layout's start points an object stands on; -1 for none.
  int slot_of(const eng::Object& o) const {
    // Needs a layout already placed, as the result is used without a check. The points are taken
    // from the placed layout because it has been moved and turned, so the template's own
    // coordinates would not match.
    eng::Object* layout = w.find_with_tag(game::tags::env);
    for (int i = 0; i < 3; ++i)
      if (glm::distance(layout->find("p" + std::to_string(i))->position(), o.position()) < 1e-3f) return i;
    return -1;
  }
  // All five entries are alike, so only the position gives away which was picked. Five entries
  // make 4 the highest usable index.
  std::vector<std::shared_ptr<const eng::Template>> five_levels(int env_no = 2, bool is_static = false,
                                                                std::vector<int> elements = {}) {
    std::vector<std::shared_ptr<const eng::Template>> v;
    for (int i = 0; i < 5; ++i) v.push_back(layout_template(env_no, is_static, elements));
    return v;
  }
};

TEST_F(LevelStart, TheLevelIndexFallsBackToOneAndIsZeroInTheTrial) {
  struct Case {
    int level_no, mode, index;
    bool logged;
  };
  // With five layouts, 1 to 4 are kept and 5 is the first number too high, which falls back to 1
  // with a log line. A level of 0 becomes 1 silently, and mode 0 gives index 0 even for level 4.
  for (Case c : {Case{0, 1, 1, false}, Case{3, 1, 3, false}, Case{4, 1, 4, false}, Case{5, 1, 1, true},
                 Case{9, 1, 1, true}, Case{4, 0, 0, false}}) {
    // Folds both inputs into one number for the trace: level 4 in mode 0 shows as 40, in mode 1 as
    // 41.
    SCOPED_TRACE(c.level_no * 10 + c.mode);
    next_level_case();
    game::GameManager::level_no = c.level_no;
    game::GameManager::game_mode = c.mode;
    eng::log::Capture log;
    auto& s = make_starter(five_levels());
    EXPECT_EQ(s.chosen_level(), c.index);
    // The corrected index is also written back to the static, so code that reads level_no later
    // sees the level really chosen.
    EXPECT_EQ(game::GameManager::level_no, c.index);
    EXPECT_EQ(log.contains("level number is greater than what we have made"), c.logged);
    eng::Object* layout = w.find_with_tag(game::tags::env);
    ASSERT_NE(layout, nullptr);
    EXPECT_NEAR(layout->position().x, 100.f * static_cast<float>(c.index), 1e-4);
    EXPECT_NEAR(layout->euler_angles().y, 90.f, 1e-3);
  }
}

TEST_F(LevelStart, TheLayoutChoosesTheTerrainAndHowThePlayerMoves) {
  for (bool is_static : {true, false}) {
    SCOPED_TRACE(is_static);
    next_level_case();
    game::GameManager::level_no = 2;
    // env_no 1 picks the middle of the three terrains, so one on either side has to be switched
    // off.
    make_starter(five_levels(1, is_static));
    EXPECT_FALSE(terrains[0]->active_self());
    EXPECT_TRUE(terrains[1]->active_self());
    EXPECT_FALSE(terrains[2]->active_self());
    EXPECT_EQ(ride->enabled(), !is_static);
    EXPECT_EQ(hover->enabled(), is_static);
  }
}

TEST_F(LevelStart, FixedEnemiesFillConsecutiveStartPointsFromARandomSlot) {
  game::GameManager::level_no = 1;
  eng::log::Capture log;
  // Only 0 and 1 match an enemy template. The entries 7 and -1 each cost one log line, which
  // leaves three enemies, for 0, 1 and 0.
  make_starter(five_levels(0, false, {0, 1, 7, -1, 0}));
  EXPECT_EQ(log.count("see your input regarding generation of the enemies"), 2);
  // The checks below take enemies[k] for the k-th one spawned, so they depend on this search
  // returning creation order.
  std::vector<eng::Object*> enemies = w.find_all_with_tag(game::tags::enemy_soldier);
  ASSERT_EQ(enemies.size(), 3u);
  int d = slot_of(*enemies[0]);
  ASSERT_GE(d, 0);
  // Bad entries do not move the slot: the three enemies take d, d + 1 and d + 2, wrapping.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(slot_of(*enemies[k]), (d + k) % 3) << k;
  EXPECT_EQ(enemies[0]->name(), "rifleman");
  EXPECT_EQ(enemies[1]->name(), "gunner");
  EXPECT_EQ(enemies[0]->get_component<start_probe>()->got, std::vector<std::string>{"my_spawn_id " + std::to_string(d)});
  // The third enemy is again a rifleman and carries a probe. With d = 2 the enemies take slots 2,
  // 0 and 1, so it must have been told 1.
  EXPECT_EQ(enemies[2]->get_component<start_probe>()->got,
            std::vector<std::string>{"my_spawn_id " + std::to_string((d + 2) % 3)});
}

TEST_F(LevelStart, TheStartSlotIsDrawnFromEveryStartPoint) {
  std::set<int> slots;
  // In a fair draw the chance that 40 tries miss one of three slots is about 3 * (2/3)^40, below
  // one in a million. Fixed seeds keep the result the same on each run.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    next_level_case();
    // Seeding comes after the rebuild and before the starter, so nothing drawn while rebuilding
    // can shift the result.
    eng::Random::seed(seed);
    game::GameManager::level_no = 1;
    make_starter(five_levels(0, false, {1}));
    slots.insert(slot_of(*w.find_with_tag(game::tags::enemy_soldier)));
  }
  EXPECT_EQ(slots, (std::set<int>{0, 1, 2}));
}

TEST_F(LevelStart, AnEmptyLayoutEntryOrPlayItIsSkipsThePlacement) {
  game::GameManager::level_no = 2;
  auto layouts = five_levels();
  // Only the chosen entry is emptied. If the starter fell back to another level, a layout would
  // appear and the search below would find it.
  layouts[2] = nullptr;
  make_starter(layouts);
  EXPECT_EQ(w.find_with_tag(game::tags::env), nullptr);
  next_level_case();
  game::GameManager::level_no = 7;
  // With play_it_is the range check is skipped as well: 7 stays 7, though five layouts would
  // otherwise turn it into 1.
  auto& s = make_starter(five_levels(), true);
  EXPECT_EQ(w.find_with_tag(game::tags::env), nullptr);
  EXPECT_EQ(game::GameManager::level_no, 7);
  EXPECT_EQ(s.chosen_level(), 0);
}

TEST_F(LevelStart, EveryOtherLevelStartRefreshesThePromotionImages) {
  auto& ads = w.create("ads");
  ads.set_tag("ads_obj");
  auto* probe = ads.add_component<start_probe>();
  for (int n = 1; n <= 4; ++n) {
    // The starters pile up in one world and the count carries on between them because it is
    // static; play_it_is keeps layouts out of the way.
    make_starter(five_levels(), true);
    EXPECT_EQ(game::GameManager::level_start_count, n);
    // Integer division gives 0, 1, 1, 2 for starts 1 to 4, so a refresh falls on each even count.
    EXPECT_EQ(probe->got.size(), static_cast<size_t>(n / 2)) << n;
  }
}

TEST_F(LevelStart, TheWorldWaitsFrozenBehindTheStartPanel) {
  game::GameManager::level_no = 3;
  game::GameManager::soldier_killed = 5;
  make_starter(five_levels());
  EXPECT_EQ(eng::Time::time_scale(), 0.f);
  EXPECT_EQ(game::InGameGUI::Mode, game::InGameGUI::kModeBeforeStart);
  // A frame still does its first-frame work at time scale 0: the manager clears the 5 kills, yet
  // the mode must not move on.
  w.step(0.02f);
  EXPECT_EQ(game::InGameGUI::Mode, game::InGameGUI::kModeBeforeStart);
  EXPECT_EQ(game::GameManager::soldier_killed, 0);
  EXPECT_FALSE(start_obj->active_self());
  EXPECT_TRUE(start_panel->active_self());
  EXPECT_EQ(level_text->text, "3");
  w.run_frames(100, 0.02f);
  EXPECT_EQ(eng::Time::time(), 0.f);  // no game time passes before the start button
}

TEST_F(LevelStart, TheStartButtonStartsPlayOnceAndOnlyOnce) {
  // tut is the number stored before the starter is made, and of the values tried only 0 shows the
  // tutorial panel. That row also has no tut_manager object, which must cost a log line and
  // nothing else.
  struct Case {
    int tut;
    bool tutorial_shown;
    bool with_tutorial_manager;
  };
  for (Case c : {Case{0, true, false}, Case{3, false, true}, Case{5, false, true}, Case{100, false, true}}) {
    SCOPED_TRACE(c.tut);
    next_level_case();
    eng::prefs().set_int(game::keys::tut, c.tut);
    start_probe* tut = nullptr;
    if (c.with_tutorial_manager) {
      auto& t = w.create("tutorial");
      t.set_tag("tut_manager");
      tut = t.add_component<start_probe>();
    }
    game::GameManager::level_no = 1;
    auto& s = make_starter(five_levels());
    w.step(0.02f);
    eng::log::Capture log;
    s.start_the_game();
    EXPECT_EQ(eng::Time::time_scale(), 1.f);
    EXPECT_EQ(game::InGameGUI::Mode, game::InGameGUI::kModePlaying);
    EXPECT_TRUE(start_obj->active_self());
    EXPECT_FALSE(start_panel->active_self());
    EXPECT_EQ(tutorial_panel->active_self(), c.tutorial_shown);
    EXPECT_FALSE(s.enabled());
    EXPECT_EQ(log.contains("tut_manager not found"), !c.with_tutorial_manager);
    EXPECT_EQ(sound->got, std::vector<std::string>{"play_kill_them_all"});  // always on level 1
    EXPECT_EQ(camera->got, std::vector<std::string>{"play_click_sound"});

    // A second press (or a second binding) does nothing more.
    eng::Time::set_time_scale(0);
    // Scale and panel are put back to how they were before the press, so a second run of the start
    // would show in both.
    start_panel->set_active(true);
    s.start_the_game();
    EXPECT_EQ(eng::Time::time_scale(), 0.f);
    EXPECT_TRUE(start_panel->active_self());
    EXPECT_EQ(sound->got.size(), 1u);
    EXPECT_EQ(camera->got.size(), 1u);
    if (tut) {
      EXPECT_EQ(tut->got, std::vector<std::string>{"custom_start"});
    }
    eng::Time::set_time_scale(1);
    EXPECT_FALSE(hud.gui->can_fire);
    // Time has to run again for this part. Firing is still locked right after the start and is
    // open 16 frames, or 0.32 s, later.
    w.run_frames(16, 0.02f);
    EXPECT_TRUE(hud.gui->can_fire);
  }
}

TEST_F(LevelStart, AfterLevelOneTheBattleCryComesAboutHalfTheTime) {
  int cries = 0;
  // Sixty fair draws give about 30 cries with a standard deviation near 3.9, so the limits of 15
  // and 45 leave almost four deviations on either side.
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    next_level_case();
    eng::Random::seed(seed);
    game::GameManager::level_no = 4;
    make_starter(five_levels()).start_the_game();
    // build() makes a new probe for each case, so the size counts this start alone: 0 or 1.
    cries += static_cast<int>(sound->got.size());
  }
  EXPECT_GT(cries, 15);
  EXPECT_LT(cries, 45);
}

}  // namespace
}  // namespace session_test
