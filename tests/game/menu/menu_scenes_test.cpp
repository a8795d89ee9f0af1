// The road of menus on the game's real scenes: start-up seeding and the loading bar, the main menu's
// first panel, level locks and pages, the weapon store's purchases and upgrades, and the shop.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "engine/core/core.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/GameManager1.h"
#include "game/menu/level_selection.h"
#include "game/menu/main_menu_1.h"
#include "game/menu/preloadingscene.h"
#include "game/menu/store_selection.h"
#include "game/menu/weapon_selection.h"
#include "game/names.h"
#include "game/session/GameManager.h"
#include "game/session/first_run.h"
#include "game/session/game_data.h"
#include "game/session/game_starter.h"
#include "game/ui/InGameGUI.h"

namespace {

// The world's clock moves by this much per step, whatever the real time is, so waits of seconds in
// these tests are counts of frames.
constexpr float kDt = 1.f / 60.f;

class MenuScenes : public ::testing::Test {
 protected:
  std::unique_ptr<eng::World> w;

  // Tests with a table of cases also call this at the top of each case to start over with an empty
  // store and a new world.
  void SetUp() override {
    eng::set_prefs(eng::PrefsStore::open_in_memory());
    // These two are static and outlive a world, so a trial or a level choice made in one test
    // would otherwise carry over into the next.
    game::GameManager1::make_level_selection = false;
    game::GameManager::game_mode = 1;
    // The old world has to be gone before the new one is built. Assigning the new one directly
    // would construct it while the old one was still alive.
    w.reset();
    w = std::make_unique<eng::World>(SNIPER_ASSET_DIR);
    w->set_fixed_frame_time(kDt);
  }
  void TearDown() override {
    // The world goes first, so that anything its objects do while being destroyed still finds a
    // store.
    w.reset();
    eng::set_prefs(nullptr);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w->step(kDt);
  }
  // Steps frames until `done` holds. Background loads parse on a worker, so a frame also gives
  // the worker a moment; the bound only keeps a broken load from hanging the test.
  template <class F>
  bool run_until(F done, int max_frames = 20000) {
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more after the last step. The limit of 20000 frames is about 333 seconds on the world's
    // clock.
    for (int i = 0; i < max_frames; ++i) {
      if (done()) return true;
      w->step(kDt);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  bool in_scene(const char* name) {
    return run_until([&] { return w->active_scene() == name; });
  }
  // Runs the start-up scene until the main menu is on.
  void through_start_up() {
    w->load_scene("start_up");
    ASSERT_TRUE(in_scene("main_menu"));
    // Two more frames let the new scene's objects run before a test looks at them.
    frames(2);
  }
  // The world's find does not return a hidden object, so a null result means hidden as well as
  // absent. The tests use this as their check of what is on screen.
  bool shown(const std::string& path) const { return w->find(path) != nullptr; }
  // Returns void because ASSERT_NE needs it. A failed assertion leaves only this helper; the test
  // itself goes on. The button is pressed through its component, with no pointer position
  // involved, and one frame follows so that its effects are in place.
  void click(const std::string& path) {
    eng::Object* o = w->find(path);
    ASSERT_NE(o, nullptr) << path << " is not on screen";
    o->get_component<eng::ui::Button>()->click();
    frames(1);
  }
  // A hidden label gives a marker text, so a comparison fails with a readable message and no null
  // pointer is followed.
  std::string label(const std::string& path) const {
    eng::Object* o = w->find(path);
    return o ? o->get_component<eng::ui::Text>()->text : "<hidden>";
  }
  int stored(std::string_view key) const { return eng::prefs().get_int(key); }
  static std::string M(const std::string& rest) { return "menu_canvas/" + rest; }
};

TEST_F(MenuScenes, FirstStartSeedsTheStoreAndTheMenuOpensOnTheLanguages) {
  through_start_up();
  eng::PrefsStore& p = eng::prefs();
  EXPECT_EQ(p.get_int(game::keys::total_coins), 10);
  EXPECT_EQ(p.get_int(game::keys::levels_unlocked), 1);
  EXPECT_EQ(p.get_int(game::keys::air_strike_count), 3);
  EXPECT_EQ(p.get_int(game::keys::medic_pack_count), 2);
  EXPECT_EQ(p.get_int(game::keys::rocket_count), 2);
  // These are the amounts a new player starts with. The store was empty before, so each value
  // checked here was written during the start-up or the menu's first frames.
  EXPECT_EQ(p.get_int(game::keys::grenade_count), 2);
  EXPECT_FLOAT_EQ(p.get_float(game::keys::sen_value), 0.5f);
  EXPECT_FLOAT_EQ(p.get_float(game::keys::sound_value), 0.8f);
  EXPECT_FLOAT_EQ(p.get_float(game::keys::music_value), 0.4f);
  EXPECT_EQ(p.get_int(game::keys::user_consent), 1);
  EXPECT_EQ(p.get_int(game::keys::yes_no_rate_us), -1);
  // Offering the panel already stores English, before a button is pressed. A stored language is
  // also what tells a later start that the choice has been offered.
  EXPECT_EQ(p.get_int(game::keys::language_selected), 1);
  EXPECT_TRUE(shown(M("languages_panel")));
  EXPECT_FALSE(shown(M("main_menu_panel")));
  click(M("languages_panel/language_1"));
  EXPECT_TRUE(shown(M("main_menu_panel")));
  EXPECT_TRUE(shown(M("languages_panel/language_1/selected")) == false);  // the panel is closed
}

TEST_F(MenuScenes, ASecondStartUpOverwritesNothing) {
  eng::PrefsStore& p = eng::prefs();
  // Zero coins and zero volume are the telling values here: seeding has to ask whether a key
  // exists, since a test for a non-zero value would refill an empty purse and turn the sound back
  // on.
  p.set_int(game::keys::total_coins, 0);
  p.set_int(game::keys::levels_unlocked, 7);
  p.set_float(game::keys::sound_value, 0.f);
  p.set_int(game::keys::language_selected, 3);
  through_start_up();
  EXPECT_EQ(p.get_int(game::keys::total_coins), 0);
  EXPECT_EQ(p.get_int(game::keys::levels_unlocked), 7);
  EXPECT_FLOAT_EQ(p.get_float(game::keys::sound_value), 0.f);
  EXPECT_EQ(p.get_int(game::keys::language_selected), 3);
  EXPECT_TRUE(shown(M("main_menu_panel")));  // languages were offered before
}

TEST_F(MenuScenes, TheLoadingBarHoldsTheMenuBackForFiveSeconds) {
  w->load_scene("start_up");
  // Just short of the five seconds, measured on the world's clock. The background load may well be
  // finished by now, so only the bar can be holding the scene back.
  ASSERT_TRUE(run_until([&] { return w->time().time >= 4.9; }));
  EXPECT_EQ(w->active_scene(), "start_up");  // however fast the menu loaded, the bar is not full
  ASSERT_TRUE(in_scene("main_menu"));
  EXPECT_GE(w->time().time, 5.0);
}

TEST_F(MenuScenes, LevelButtonsShowTheirLocksAndTheNewestPage) {
  struct Case {
    int unlocked;
    int page;
    std::vector<int> open, locked;
    // The loop below counts buttons from 1, so 0 matches none of them and demands that every
    // highlight is off.
    int highlighted;  // 0: none
  };
  const Case cases[] = {
      {1, 1, {1}, {2, 10, 40}, 1},
      {11, 2, {1, 10, 11}, {12, 40}, 11},
      {40, 4, {1, 39, 40}, {}, 40},
      {41, 4, {1, 40}, {}, 0},  // mission 1 is never chosen: all of mission 0 open, none newest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlocked);
    SetUp();
    eng::prefs().set_int(game::keys::levels_unlocked, c.unlocked);
    eng::prefs().set_int(game::keys::language_selected, 1);
    w->load_scene("main_menu");
    // Locks and pages are worked out from the stored number, so it is set before the scene loads
    // and the panel is opened after these frames.
    frames(2);
    click(M("main_menu_panel/play"));
    auto* locks = w->find_object_of_type<game::level_selection_locking>();
    ASSERT_NE(locks, nullptr);
    auto* pages = w->find_object_of_type<game::level_next_controller>();
    EXPECT_EQ(pages->count, c.page);
    for (int k : c.open) {
      // The object's own flag is checked, not whether it is on screen, because buttons on the
      // pages that are not open are hidden by their parents.
      EXPECT_TRUE(locks->unlocked_levels[k]->active_self()) << "level " << k;
      EXPECT_FALSE(locks->locked_levels[k]->active_self()) << "level " << k;
    }
    for (int k : c.locked) {
      EXPECT_FALSE(locks->unlocked_levels[k]->active_self()) << "level " << k;
      EXPECT_TRUE(locks->locked_levels[k]->active_self()) << "level " << k;
    }
    // All 40 are checked, so a second highlight left on by mistake would fail as well.
    for (int k = 1; k <= 40; ++k)
      EXPECT_EQ(locks->rotate_c1[k]->active_self(), k == c.highlighted) << "highlight of level " << k;
  }
}

TEST_F(MenuScenes, PageArrowsWrapAround) {
  eng::prefs().set_int(game::keys::language_selected, 1);
  w->load_scene("main_menu");
  frames(2);
  click(M("main_menu_panel/play"));
  auto* pages = w->find_object_of_type<game::level_next_controller>();
  EXPECT_EQ(pages->count, 1);
  // Pages run from 1 to 4: going back from 1 lands on 4, and going on from 4 lands on 1.
  click(M("level_selection_panel/previous"));
  EXPECT_EQ(pages->count, 4);
  EXPECT_TRUE(shown(M("level_selection_panel/pages/page_4")));
  click(M("level_selection_panel/next"));
  EXPECT_EQ(pages->count, 1);
}

class WeaponStore : public MenuScenes {
 protected:
  // Reaches the store the way a player does, through play and the first level's button, because
  // that button also sets the level number. The coins are stored before the scene loads.
  void open_store(int coins) {
    eng::prefs().set_int(game::keys::language_selected, 1);
    eng::prefs().set_int(game::keys::total_coins, coins);
    w->load_scene("main_menu");
    frames(2);
    click(M("main_menu_panel/play"));
    click(M("level_selection_panel/pages/page_1/level_1/open"));
    ASSERT_TRUE(shown(M("Weapon_Selection")));
    ASSERT_EQ(game::GameManager::level_no, 1);
  }
  static std::string G(int n, const std::string& rest) {
    return M("Weapon_Selection/weapon_button/gun_" + std::to_string(n) + "/" + rest);
  }
};

TEST_F(WeaponStore, AFreshStoreShowsTheStarterEquippedAndTheOthersLocked) {
  open_store(10);
  EXPECT_TRUE(shown(G(1, "unlocked/play")));
  EXPECT_TRUE(shown(G(1, "unlocked/equipped")));
  // Each press moves one weapon on, so after the press the weapon on display is n.
  for (int n = 2; n <= 4; ++n) {
    click(M("Weapon_Selection/weapon_button/next"));
    EXPECT_TRUE(shown(G(n, "locked/buy"))) << n;
    EXPECT_FALSE(shown(G(n, "unlocked"))) << n;
  }
  // The fourth press, made while weapon 4 is on display.
  click(M("Weapon_Selection/weapon_button/next"));
  EXPECT_TRUE(shown(G(1, "unlocked/play")));  // past the last weapon: weapon 1
  click(M("Weapon_Selection/weapon_button/previous"));
  EXPECT_TRUE(shown(G(4, "locked")));
}

TEST_F(WeaponStore, EveryWeaponShowsAPictureOfItsOwn) {
  open_store(10);
  // Sprites are compared by address, so four entries mean that no two weapons share a sprite
  // object.
  std::set<const eng::ui::Sprite*> pictures;
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(shown(G(n, "picture")));
    auto* image = w->find(G(n, "picture"))->get_component<eng::ui::Image>();
    ASSERT_TRUE(image && image->sprite);
    pictures.insert(image->sprite.get());
    // A cut-out of the weapon, not a filled box: some of it is drawn, the rest lets the panel through.
    const auto& px = image->sprite->image().rgba;
    size_t drawn = 0;
    // Pixels are four bytes, red, green, blue and alpha, so starting at 3 and moving by 4 visits
    // only the alpha bytes. For 100 by 100 pixels there are 40000 bytes, and the count has to lie
    // between 1000 and 7000.
    for (size_t i = 3; i < px.size(); i += 4) drawn += px[i] > 0;
    EXPECT_GT(drawn, px.size() / 4 / 10);
    EXPECT_LT(drawn, px.size() / 4 * 7 / 10);
    click(M("Weapon_Selection/weapon_button/next"));
  }
  EXPECT_EQ(pictures.size(), 4u);
}

TEST_F(WeaponStore, BuyingTheSecondRifleWithEnoughExactlyEnoughAndTooFewCoins) {
  struct Case {
    int coins;
    bool bought;
  };
  // More than the price, exactly the price, and one coin short of it.
  for (Case c : {Case{1000, true}, Case{600, true}, Case{599, false}}) {
    SCOPED_TRACE(c.coins);
    SetUp();
    open_store(c.coins);
    click(M("Weapon_Selection/weapon_button/next"));
    // The cases are built around 600, so a changed price stops the test here with a clear reason.
    ASSERT_EQ(label(G(2, "locked/price")), "600");
    click(G(2, "locked/buy"));
    EXPECT_EQ(stored(game::keys::total_coins), c.bought ? c.coins - 600 : c.coins);
    EXPECT_EQ(stored(game::keys::weapon_unlocked(2)), c.bought ? 1 : 0);
    // Buying also equips: the first slot goes from weapon 1 to weapon 2. A refused purchase leaves
    // weapon 1 equipped.
    EXPECT_EQ(stored(game::keys::weapon_sel_1), c.bought ? 2 : 1);
    EXPECT_EQ(shown(G(2, "unlocked/play")), c.bought);  // the bought rifle stays on display, equipped
    EXPECT_EQ(shown(M("Weapon_Selection/not_enough")), !c.bought);
  }
}

TEST_F(WeaponStore, UpgradesRiseOneLevelAtATimeToTheLastAndLandInTheLevelsWeapon) {
  open_store(100000);
  click(G(1, "upgrade"));
  const std::string bar = M("Weapon_Selection/upgrade_panel/upgrade_gun_1/damage");
  // Opening the upgrades finds the weapon at level 1, and the label shows the price of the next
  // level, not of the one owned.
  EXPECT_EQ(stored(game::keys::weapon_damage(1)), 1);
  EXPECT_EQ(label(bar + "/price"), "80");
  int coins = 100000;
  for (int level = 2; level <= 5; ++level) {
    // Read before the click, because a purchase changes the label to the price of the level after
    // it.
    int price = std::stoi(label(bar + "/price"));
    click(bar + "/upgrade");
    coins -= price;
    EXPECT_EQ(stored(game::keys::weapon_damage(1)), level);
    EXPECT_EQ(stored(game::keys::total_coins), coins);
  }
  // At level 5 nothing is left to buy. The label turns into a word and the button is hidden.
  EXPECT_EQ(label(bar + "/price"), "UPGRADE");
  EXPECT_FALSE(shown(bar + "/upgrade"));
  click(M("Weapon_Selection/upgrade_panel/back"));
  click(G(1, "unlocked/play"));
  // Play hands the stored levels over to the object the level reads them from, so the damage level
  // 5 bought above has to show up here.
  game::game_data* data = eng::Instance<game::game_data>();
  EXPECT_EQ(data->ist_damage, 5);
  EXPECT_EQ(data->get_ist_damage(), 5);
  EXPECT_EQ(game::GameManager::game_mode, 1);
}

TEST_F(WeaponStore, TheTrialStartsTheLevelSceneWithTheWeaponTriedAndKeepsTheEquippedOne) {
  // Ten coins cannot buy the second rifle, which shows that a trial asks for no payment.
  open_store(10);
  click(M("Weapon_Selection/weapon_button/next"));
  click(G(2, "try"));
  EXPECT_EQ(game::GameManager::game_mode, 0);
  // The weapon being tried has a key of its own, so the equipped slot is not touched and needs no
  // restoring after the trial.
  EXPECT_EQ(stored(game::keys::test_weapon_no), 2);
  EXPECT_EQ(stored(game::keys::weapon_sel_1), 1);
  EXPECT_TRUE(shown(M("loading_panel")));
  // The level loads in the background behind the loading panel, so this steps frames until it is
  // the active scene.
  EXPECT_TRUE(in_scene("assult_scene"));
}

TEST_F(WeaponStore, AnUpgradeTableShorterThanItsBarSellsNothingPastItsEnd) {
  open_store(100000);
  click(G(1, "upgrade"));
  auto* bar = w->find(M("Weapon_Selection/upgrade_panel/upgrade_gun_1/clipsize"))->get_component<game::inventory>();
  // The index is the level being bought: entry 2, at 50 coins, takes the weapon from level 1 to 2.
  // The bar still claims five levels, so going by `final_value` alone would read past the end of
  // the table.
  bar->upgrade_prices = {0, 0, 50};  // a price for level 2 only
  bar->final_value = 5;
  // The table was replaced after the panel had filled its bars, so the bar has to be worked out
  // again before it is used.
  bar->fill_bar();
  click(M("Weapon_Selection/upgrade_panel/upgrade_gun_1/clipsize/upgrade"));
  EXPECT_EQ(stored(game::keys::weapon_clipsize(1)), 2);
  EXPECT_EQ(label(M("Weapon_Selection/upgrade_panel/upgrade_gun_1/clipsize/price")), "UPGRADE");
  int coins = stored(game::keys::total_coins);
  // Calling the handler directly goes round whatever the button shows, so the handler itself has
  // to refuse a level that has no price.
  bar->upgrade_pressed();
  EXPECT_EQ(stored(game::keys::weapon_clipsize(1)), 2);
  EXPECT_EQ(stored(game::keys::total_coins), coins);
}

TEST_F(MenuScenes, TheShopSellsPacksAndSendsAShortPurseToTheNotEnoughPanel) {
  struct Case {
    int coins;
    bool bought;
  };
  // The pack costs 40, so these are exactly enough and one too few.
  for (Case c : {Case{40, true}, Case{39, false}}) {
    SCOPED_TRACE(c.coins);
    SetUp();
    eng::prefs().set_int(game::keys::language_selected, 1);
    eng::prefs().set_int(game::keys::total_coins, c.coins);
    w->load_scene("main_menu");
    frames(2);
    // Counted once the menu has run, so kits stored at its start belong to the baseline and the
    // pack's 2 are added to that.
    int kits = stored(game::keys::medic_pack_count);
    click(M("main_menu_panel/shop"));
    ASSERT_TRUE(shown(M("store_panel/page_1")));
    click(M("store_panel/page_1/pack_0"));
    EXPECT_EQ(stored(game::keys::total_coins), c.bought ? 0 : c.coins);
    EXPECT_EQ(stored(game::keys::medic_pack_count), c.bought ? kits + 2 : kits);
    EXPECT_EQ(shown(M("nec_panel")), !c.bought);
    EXPECT_EQ(shown(M("store_panel")), c.bought);  // kits: the shop hides behind the notice
    if (!c.bought) {
      click(M("nec_panel/box/ok"));
      // Closing the notice brings the shop back, so both cases reach the back button below from
      // the same place.
      EXPECT_TRUE(shown(M("store_panel")));
    }
    click(M("store_panel/back"));
    EXPECT_TRUE(shown(M("main_menu_panel")));  // the shop goes back where it was opened from
  }
}

TEST_F(MenuScenes, ExitAsksToRateOnceThenQuits) {
  eng::prefs().set_int(game::keys::language_selected, 1);
  eng::prefs().set_int(game::keys::yes_no_rate_us, -1);  // not asked yet
  w->load_scene("main_menu");
  frames(2);
  click(M("main_menu_panel/exit"));
  EXPECT_TRUE(shown(M("rate_us_panel")));
  // The first press only brings up the request to rate; quitting takes a second press of the same
  // button.
  click(M("rate_us_panel/box/quit"));
  EXPECT_TRUE(shown(M("want_to_rate")));
  EXPECT_FALSE(w->quit_requested());
  click(M("rate_us_panel/box/quit"));
  EXPECT_TRUE(w->quit_requested());
}

TEST_F(MenuScenes, ADamagedMenuSceneLeavesTheStartUpOnScreen) {
  // The start-up scene stays when the menu it loads cannot be built; the loader names the file.
  w->load_scene("start_up");
  auto* start = w->find_object_of_type<game::preloadingscene>();
  ASSERT_NE(start, nullptr);
  frames(1);
  auto bad = w->load_scene_async("no_such_scene");
  // With activation allowed nothing holds the new scene back, so the start-up scene can only still
  // be there because the load failed.
  bad->allow_activation = true;
  // A failed load also counts as done, which is why failed() is asked separately.
  ASSERT_TRUE(run_until([&] { return bad->done(); }));
  EXPECT_TRUE(bad->failed());
  EXPECT_NE(bad->error().find("no_such_scene"), std::string::npos);
  EXPECT_EQ(w->active_scene(), "start_up");
}

TEST_F(MenuScenes, TheShopInsideALevelPausesItAndSendsBoughtRocketsToTheLauncher) {
  // The level is loaded directly here, without the start-up and menu scenes, so their starting
  // values have to be stored by hand.
  game::first_run::seed_startup_values();
  game::first_run::seed_main_menu_values();
  eng::prefs().set_int(game::keys::total_coins, 100);
  game::GameManager::level_no = 1;
  w->load_scene("assult_scene");
  frames(2);
  w->find_object_of_type<game::game_starter>(true)->start_the_game();
  frames(2);
  auto* gui = w->find_with_tag(game::tags::ingamegui)->get_component<game::InGameGUI>();
  // Opens the shop from inside the level at the rockets' page, page 3, not at its first page.
  gui->buy_rockets();
  frames(1);
  const std::string S = "level_panels/store_panel";
  ASSERT_TRUE(shown(S + "/page_3"));
  // A time scale of 0 pauses the level, yet frames are still stepped and the shop's buttons keep
  // working.
  EXPECT_EQ(eng::Time::time_scale(), 0.f);
  int rockets = stored(game::keys::rocket_count);
  click(S + "/page_3/pack_0");
  EXPECT_EQ(stored(game::keys::rocket_count), rockets + 2);
  // 100 coins less the pack's price of 40.
  EXPECT_EQ(stored(game::keys::total_coins), 60);
  EXPECT_EQ(eng::Time::time_scale(), 0.f);  // still paused while the shop is open
  click(S + "/back");
  EXPECT_EQ(eng::Time::time_scale(), 1.f);
  EXPECT_TRUE(shown("ingamegui/ingame_penel"));
}

TEST_F(MenuScenes, ALevelThatCannotBeLoadedLeavesTheMenuOnScreen) {
  eng::prefs().set_int(game::keys::language_selected, 1);
  w->load_scene("main_menu");
  frames(2);
  // The panel is hidden, so it is looked up through its parent object: the world's own find would
  // not return it.
  eng::Object* panel = w->find("menu_canvas")->find("loading_panel");
  ASSERT_NE(panel, nullptr);
  panel->set_active(true);
  // Starts the load by message with a scene name that cannot be loaded, without a level button
  // being pressed.
  panel->send_message("start_loading", eng::arg("no_such_scene"));
  // The panel hiding itself is the sign that the failed load was noticed and the menu handed back
  // to the player.
  ASSERT_TRUE(run_until([&] { return !panel->active_self(); }));
  EXPECT_EQ(w->active_scene(), "main_menu");
  EXPECT_TRUE(shown(M("main_menu_panel")));
}

}  // namespace
