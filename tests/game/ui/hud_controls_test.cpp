/*
 * Drives the in-level display through direct calls, messages and button clicks, then checks what
 * is visible and what the display passed on. The player, consumables and shop are recorders whose
 * got lists hold the messages received, in order, so an action counts as done when its message
 * arrives; nothing is really healed, bought or fired. Item counts go in through
 * set_items_gui_values, whose first, second and fourth arguments are air strikes, medical kits and
 * rockets. The value label tests at the end build no display and read balances from the preference
 * store instead.
 */
#include "game/player/store_item_controller.h"
#include "game/ui/show_values.h"
#include "hud_fixture.h"
#include "game/names.h"

namespace ui_test {
namespace {

class HudControls : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    make_hud();
  }
  bool support_buttons_shown() const {
    return shown("ingame_penel/air_strike_button") && shown("ingame_penel/medic_button") &&
           shown("ingame_penel/rocket_buy_button");
  }
  // This is not the negation of support_buttons_shown: when the three buttons disagree both
  // functions return false, so a partly switched set fails either check.
  bool support_buttons_hidden() const {
    return !shown("ingame_penel/air_strike_button") && !shown("ingame_penel/medic_button") &&
           !shown("ingame_penel/rocket_buy_button");
  }
};

// Health is 100 minus the damage, and a kit is used below 80 but not at 80: damage 20 gives the
// notice, damage 21 sends use_medic_kit. With no kits at health 40 the shop opens at item 1 and no
// notice appears.
TEST_F(HudControls, MedicalKitButtonHealsOnlyBelowEightyAndOpensTheShopWhenOutOfKits) {
  struct Case {
    int kits;
    int damage;
    bool notice;
    std::vector<std::string> consumables_got;
    std::vector<std::string> shop_got;
  };
  const Case cases[] = {
      {2, 15, true, {}, {}},                 // health 85: already high, nothing spent
      {2, 20, true, {}, {}},                 // exactly 80
      {2, 21, false, {"use_medic_kit"}, {}}, // 79
      {0, 60, false, {}, {"set_prev_panel ingame_penel", "button_item_clicked 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    // The rows share one display, so the recorders and both panels are cleared before each press.
    consumables->got.clear();
    shop->got.clear();
    gui->medicl_panel->set_active(false);
    gui->store_panel->set_active(false);
    gui->set_items_gui_values(1, c.kits, 0, 1);
    // The argument is the total damage, not an addition to it: 15 in the first row and 20 in the
    // second leave health at 80, not 65.
    gui->health_changes(c.damage);
    gui->medi_kit_pressed();
    EXPECT_EQ(shown("ingame_penel/medicl_panel"), c.notice);
    EXPECT_EQ(consumables->got, c.consumables_got);
    EXPECT_EQ(shop->got, c.shop_got);
    EXPECT_EQ(gui->store_panel->active_self(), !c.shop_got.empty());
  }
}

// No strike starts, so nothing reaches the consumables and the buttons have no reason to hide. The
// shop is told which panel to return to before it is told which item to open.
TEST_F(HudControls, AirStrikeWithNoneLeftOpensTheShopAndKeepsTheButtons) {
  gui->set_items_gui_values(0, 1, 0, 1);
  gui->air_strike_pressed();
  EXPECT_TRUE(gui->store_panel->active_self());
  EXPECT_EQ(shop->got, (std::vector<std::string>{"set_prev_panel ingame_penel", "button_item_clicked 2"}));
  EXPECT_TRUE(support_buttons_shown());
  EXPECT_TRUE(consumables->got.empty());
}

TEST_F(HudControls, AirStrikeHidesTheButtonsUntilTheJetsAreDone) {
  gui->set_items_gui_values(2, 1, 0, 1);
  EXPECT_EQ(label("ingame_penel/air_strike_button/air_strike_count"), "2");
  EXPECT_EQ(label("ingame_penel/medic_button/medi_kit_count"), "1");
  // The click goes through the button component, so this also covers the link from the button to
  // its handler.
  child("ingame_penel/air_strike_button").get_component<eng::ui::Button>()->click();
  EXPECT_EQ(consumables->got, std::vector<std::string>{"bombard_enemies"});
  EXPECT_TRUE(support_buttons_hidden());
  // The consumables recorder starts no real strike, so the flag is raised by hand to let the end
  // message be seen clearing it.
  game::store_item_controller::can_fire_air = true;  // the strike the consumables started
  hud->send_message("end_air_strike_effect");
  EXPECT_TRUE(support_buttons_shown());
  EXPECT_FALSE(game::store_item_controller::can_fire_air);
}

TEST_F(HudControls, ShopButtonsOpenTheirItems) {
  gui->buy_rockets();
  EXPECT_EQ(shop->got, (std::vector<std::string>{"set_prev_panel ingame_penel", "button_item_clicked 3"}));
  shop->got.clear();
  gui->buy_button_pressed();
  // This press names the panel to return to but picks no item, unlike the rocket button, which
  // opens item 3.
  EXPECT_EQ(shop->got, std::vector<std::string>{"set_prev_panel level_fail_panel"});
  gui->coins_add_pressed();
  EXPECT_TRUE(shown("not_enough_panel"));
  gui->refresh_values();
  // Exact equality also shows that none of the earlier shop presses sent anything to the
  // consumables.
  EXPECT_EQ(consumables->got, std::vector<std::string>{"calculate_variable_values"});
}

TEST_F(HudControls, FiringARocketSpendsOneOrShowsTheNotice) {
  gui->set_items_gui_values(0, 0, 0, 2);
  hud->send_message("rocket_used");
  EXPECT_EQ(consumables->got, std::vector<std::string>{"consume_rocket"});
  EXPECT_FALSE(shown("ingame_penel/out_of_rockets"));
  gui->set_items_gui_values(0, 0, 0, 0);
  hud->send_message("rocket_used");
  // The list still holds the single message from the first shot, so firing with none left spent
  // nothing.
  EXPECT_EQ(consumables->got.size(), 1u);
  EXPECT_TRUE(shown("ingame_penel/out_of_rockets"));
  hud->send_message("setactiverocket_val");
  EXPECT_FALSE(shown("ingame_penel/out_of_rockets"));
}

TEST_F(HudControls, TheSwitchButtonAlternatesBetweenLauncherAndRifle) {
  // Odd presses go to the launcher and even ones back to the rifle; four presses make two round
  // trips, so a switch that works just once fails. The cross stays visible throughout, and each
  // press sends the player exactly one SwitchGun.
  for (int press = 1; press <= 4; ++press) {
    SCOPED_TRACE(press);
    bool to_launcher = press % 2 == 1;
    gui->switch_gun();
    EXPECT_EQ(gui->shows_rocket_icon(), to_launcher);
    EXPECT_EQ(shown("ingame_penel/rocket_count_left"), to_launcher);
    EXPECT_TRUE(shown("ingame_penel/cross"));
    EXPECT_EQ(player->got.size(), static_cast<size_t>(press));
    EXPECT_EQ(player->got.back(), "SwitchGun");
  }
}

TEST_F(HudControls, TheSwitchTutorialShowsTheButtonForTheRestOfTheRun) {
  hud->send_message("tutorial_for_switch_weapon");
  EXPECT_TRUE(support_buttons_hidden());
  EXPECT_TRUE(shown("ingame_penel/switch_button"));
  EXPECT_TRUE(shown("ingame_penel/switch_button/switch_hint"));
  EXPECT_TRUE(game::InGameGUI::switch_weapon_always);
  // The button is tinted by hand so that the return to plain white after the first switch can be
  // seen.
  child("ingame_penel/switch_button").get_component<eng::ui::Image>()->color = eng::Color(1, 0.5f, 0.5f, 1);

  child("ingame_penel/switch_button").get_component<eng::ui::Button>()->click();  // first switch ends it
  EXPECT_TRUE(support_buttons_shown());
  EXPECT_FALSE(shown("ingame_penel/switch_button/switch_hint"));
  EXPECT_EQ(child("ingame_penel/switch_button").get_component<eng::ui::Image>()->color, eng::Color(1.f));
}

TEST_F(HudControls, TheWeaponTrialNeverShowsTheSupportButtons) {
  // SetUp has already built a display under the earlier mode, so it is replaced by one built after
  // the change. The frame in between keeps the old display from overlapping the new one.
  game::GameManager::game_mode = 0;
  w.destroy(*hud);
  w.step(0.02f);
  make_hud();
  EXPECT_TRUE(support_buttons_hidden());
  // These calls bring the support buttons back in the tests above, through the first switch and
  // the end of a strike; in mode 0 they must not.
  gui->tutorial_for_switch_weapon();
  gui->switch_gun();
  gui->end_air_strike_effect();
  EXPECT_TRUE(support_buttons_hidden());
}

// After 14 frames of 0.02 s, or 0.28 s, firing is still blocked, and after 16 frames, or 0.32 s,
// it is allowed. The test brackets the wait rather than fixing its exact frame.
TEST_F(HudControls, FireIsPermittedAThirdOfASecondAfterTheStart) {
  gui->start_routine(gui->permit_to_fire());
  w.run_frames(14, 0.02f);
  EXPECT_FALSE(gui->can_fire);
  w.run_frames(2, 0.02f);
  EXPECT_TRUE(gui->can_fire);
}

// The smaller of the two numbers is stored: 5 saved with 2 remaining becomes 2, while 1 saved with
// 4 remaining stays 1.
TEST_F(HudControls, CarriedRocketsNeverExceedWhatIsLeft) {
  struct Case {
    int saved, remaining, stored;
  };
  for (Case c : {Case{5, 2, 2}, Case{1, 4, 1}, Case{0, 0, 0}}) {
    eng::prefs().set_int(game::keys::saved_missiles, c.saved);
    gui->rocket_remaining = c.remaining;
    eng::log::Capture log;
    gui->check_for_rockets();
    EXPECT_EQ(eng::prefs().get_int(game::keys::saved_missiles), c.stored);
    // The log must carry the number as it was before the cut, so the first row looks for 5
    // although 2 is stored.
    EXPECT_TRUE(log.contains(std::to_string(c.saved)));
  }
}

// ---- value labels outside the level ----

class ValueLabels : public HudFixture {};

TEST_F(ValueLabels, EachTypeShowsItsStoredBalance) {
  eng::prefs().set_int(game::keys::total_coins, 250);
  eng::prefs().set_int(game::keys::medic_pack_count, 2);
  eng::prefs().set_int(game::keys::air_strike_count, 3);
  eng::prefs().set_int(game::keys::rocket_count, 4);
  // Characters 1 to 30 count: 3 + 3 + 3 and the 1 at position 30; the 2 at 31 and the x at 0 do not.
  eng::prefs().set_string("stars_value1", std::string("x333") + std::string(26, '0') + "12");
  // The second string adds the 1 at its position 1, so with the 10 from the first string the stars
  // label reads 11.
  eng::prefs().set_string("stars_value2", "01");
  struct Case {
    game::value_type type;
    const char* shows;
  };
  for (Case c : {Case{game::value_type::coins, "250"}, Case{game::value_type::stars, "11"},
                 Case{game::value_type::medic, "2"}, Case{game::value_type::airstrike, "3"},
                 Case{game::value_type::rocket, "4"}}) {
    auto& o = w.create("value");
    // The label fills its text on activation, so the object stays inactive until its type is set;
    // no explicit call to show is made here.
    o.set_active(false);
    auto* t = o.add_component<eng::ui::Text>();
    o.add_component<game::show_values>()->kind = c.type;
    o.set_active(true);
    EXPECT_EQ(t->text, c.shows) << static_cast<int>(c.type);
  }
}

TEST_F(ValueLabels, RefreshingAllFollowsAChangedBalanceAndAnUnknownTypeIsLogged) {
  auto& o = w.create("coins");
  auto* t = o.add_component<eng::ui::Text>();
  // The type is left at its default, which the expected 99 shows to be coins. The balance is
  // stored after the label exists, so show_all has to read it again.
  o.add_component<game::show_values>();
  eng::prefs().set_int(game::keys::total_coins, 99);
  game::show_values::show_all(w);
  EXPECT_EQ(t->text, "99");
  // The value 9 matches none of the types tested above; show must answer it with a log message.
  o.get_component<game::show_values>()->kind = static_cast<game::value_type>(9);
  eng::log::Capture log;
  o.get_component<game::show_values>()->show();
  EXPECT_TRUE(log.contains("select your type"));
}

}  // namespace
}  // namespace ui_test
