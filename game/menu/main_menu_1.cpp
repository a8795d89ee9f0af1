/*
 * Runs the main menu by switching panels on and off in answer to operations registered by name.
 * start fills in first-run settings and picks the opening panel; after that, handlers such as
 * play_btn_presssed hide one panel, show another and play the click. What must outlast the scene
 * goes through preferences or process-wide statics, such as GameManager1::make_level_selection and
 * GameManager::level_no. The share and language components are found by searching the world's
 * roots, and the store is told through its tag which panel to return to.
 */
#include "game/menu/main_menu_1.h"

#include "engine/platform/input.h"
#include "engine/platform/url_opener.h"
#include "game/ads/ad_requests.h"
#include "game/audio/GameManager1.h"
#include "game/ui/links.h"
#include "game/menu/menu_common.h"
#include "game/menu/preloadingscene.h"
#include "game/names.h"
#include "game/session/GameManager.h"
#include "game/session/first_run.h"
#include "game/session/game_data.h"
#include "game/player/main_camera.h"

namespace game {

ENGINE_REGISTER(main_menu_1)

using M = main_menu_1;

// Fields and operations are registered under string names, and store_open and share_game show how
// components call each other by such names. Changing a string here therefore affects whoever uses
// it, even though the C++ still compiles.
void main_menu_1::describe(eng::TypeBuilder<main_menu_1>& t) {
  t.field("languages", &M::languages);
  t.field("loading_panel", &M::loading_panel);
  t.field("level_selection_panel", &M::level_selection_panel);
  t.field("setting_menu_panel", &M::setting_menu_panel);
  t.field("main_menu_panel", &M::main_menu_panel);
  t.field("Weapon_Selection", &M::Weapon_Selection);
  t.field("rate_us_panel", &M::rate_us_panel);
  t.field("want_to_rate", &M::want_to_rate);
  t.field("store_panel", &M::store_panel);
  t.field("nec_panel", &M::nec_panel);
  t.field("languages_panel", &M::languages_panel);
  t.field("ShareUsPanel", &M::ShareUsPanel);
  t.op("play_btn_presssed", &M::play_btn_presssed);
  t.op("setting_btn_pressed", &M::setting_btn_pressed);
  t.op("back_of_setting_pressed", &M::back_of_setting_pressed);
  t.op("back_of_level_selection_pressed", &M::back_of_level_selection_pressed);
  t.op("level_btn_pressed", &M::level_btn_pressed);
  t.op("weapon_button_pressed", &M::weapon_button_pressed);
  t.op("store_open", &M::store_open);
  t.op("nec_open", &M::nec_open);
  t.op("language_change", &M::language_change);
  t.op("language_has_been_changed", &M::language_has_been_changed);
  t.op("language_button_pressed", &M::language_button_pressed);
  t.op("exit", &M::exit);
  t.op("exit_rate", &M::exit_rate);
  t.op("yes_or_no", &M::yes_or_no);
  t.op("show_pop_up", &M::show_pop_up);
  t.op("RateUsPressed", &M::RateUsPressed);
  t.op("rate_us_btn_pressed", &M::rate_us_btn_pressed);
  t.op("more_game_pressed", &M::more_game_pressed);
  t.op("privacy", &M::privacy);
  t.op("ShareUsPressed", &M::ShareUsPressed);
  t.op("CloseSharePanelMainMenu", &M::CloseSharePanelMainMenu);
  t.op("share_game", &M::share_game);
  t.op("play_lock_sound", &M::play_lock_sound);
  t.op("quit", &M::quit);
  t.op("Show_Banner", &M::Show_Banner);
  t.op("Hide_Banner", &M::Hide_Banner);
  t.op("show_ad_with_date_checker", &M::show_ad_with_date_checker);
  t.op("show_ad_without_date_checker", &M::show_ad_without_date_checker);
  t.op("mission_btn_pressed", &M::mission_btn_pressed);
  t.op("back_of_mission_pressed", &M::back_of_mission_pressed);
  t.op("fb_open", &M::fb_open);
  t.op("level_porgress_bar", &M::level_porgress_bar);
}

void main_menu_1::click() { play_interface_sound(world(), cues::menu_click); }

void main_menu_1::awake() { game_data::is_game_end = false; }

void main_menu_1::start() {
  // All markers start hidden; in this class only language_has_been_changed switches one on.
  for (auto& l : languages) eng::set_active(l, false);
  if (eng::Object* ads = world().find_with_tag(tags::ads_obj)) ads_obj = ads;
  eng::PrefsStore& p = eng::prefs();
  // First-run values, with the process-wide levels and flags that go with them.
  if (!p.has_key(keys::sound_value)) GameManager1::sound_volume = 0.8f;
  if (!p.has_key(keys::music_value)) GameManager1::music_volume = 0.4f;
  if (!p.has_key(keys::music)) GameManager1::isMusicMute = false;
  if (!p.has_key(keys::sound)) GameManager1::isSoundMute = false;
  // Must follow the has_key tests above: a key written by the seeding would make a first run look
  // like a later one.
  first_run::seed_main_menu_values();
  // Read after the seeding, so a value stored there is the one picked up.
  levels_unlocked = p.get_int(keys::levels_unlocked);
  choose_first_panel();
  auto& input = eng::Input::of(world());
  input.set_keep_awake(true);
  input.set_auto_rotation(true);
}

void main_menu_1::choose_first_panel() {
  eng::PrefsStore& p = eng::prefs();
  // A one-shot request to open on the level list. It is cleared at once so that the next start
  // takes the normal path, and the early return leaves language_selected untouched.
  if (GameManager1::make_level_selection) {
    Show_Banner();
    GameManager1::make_level_selection = false;
    eng::set_active(main_menu_panel, false);
    eng::set_active(level_selection_panel, true);
    return;
  }
  // ignore_country is a static set by the start-up scene. While it is true, the stored country has
  // no say and only an existing language choice skips the language panel.
  bool country_skips_languages =
      p.get_string(keys::which_country) == "Pakistan" && !preloadingscene::ignore_country;
  if (country_skips_languages || p.has_key(keys::language_selected)) {
    Hide_Banner();
    eng::set_active(languages_panel, false);
    eng::set_active(main_menu_panel, true);
    return;
  }
  // Stored before the panel is shown, so the key exists from now on: a player who leaves without
  // choosing keeps language 1 and is not asked again at the next start.
  p.set_int(keys::language_selected, 1);
  // Without a language panel the main menu opens instead, so the first run still has a screen to
  // show.
  if (languages_panel) {
    Show_Banner();
    eng::set_active(languages_panel, true);
    eng::set_active(main_menu_panel, false);
  } else {
    Hide_Banner();
    eng::set_active(main_menu_panel, true);
  }
}

void main_menu_1::play_btn_presssed() {
  eng::log::info("main menu: level selection");
  Show_Banner();
  eng::set_active(main_menu_panel, false);
  eng::set_active(level_selection_panel, true);
  click();
}

void main_menu_1::setting_btn_pressed() {
  Show_Banner();
  show_ad_with_date_checker("");
  eng::set_active(main_menu_panel, false);
  eng::set_active(setting_menu_panel, true);
  click();
}

// Undoes setting_btn_pressed. The banner belongs to the sub-panels: wherever this class switches
// the main menu panel on, it hides the banner as well.
void main_menu_1::back_of_setting_pressed() {
  Hide_Banner();
  eng::set_active(setting_menu_panel, false);
  eng::set_active(main_menu_panel, true);
  click();
}

void main_menu_1::back_of_level_selection_pressed() {
  Hide_Banner();
  eng::set_active(level_selection_panel, false);
  eng::set_active(main_menu_panel, true);
  click();
}

void main_menu_1::level_btn_pressed(int level_no_pressed) {
  // Button 7 gives level 7 in mission 0 and would give level 47 in mission 1.
  level_no = level_of_button(level_no_pressed, mission_no);
  Show_Banner();
  // The static copy carries the chosen level beyond this component's life; the member level_no
  // goes with the menu.
  GameManager::level_no = level_no;
  eng::set_active(level_selection_panel, false);
  eng::set_active(Weapon_Selection, true);
  click();
}

// Opens weapon selection straight from the main menu. Unlike level_btn_pressed it leaves
// GameManager::level_no as it was.
void main_menu_1::weapon_button_pressed() {
  eng::set_active(main_menu_panel, false);
  eng::set_active(Weapon_Selection, true);
  click();
}

void main_menu_1::store_open(int num) {
  eng::set_active(store_panel, true);
  if (store_panel) store_panel->call(types::store_selection, "button_item_clicked", eng::arg(num));
  // Each visible panel is reported to the store as the one to return to and then hidden. If
  // several are visible, reports go out in this order and the last one sent is nec_panel's when it
  // is open. The list holds pointers to the members, hence the double dereference.
  for (const auto* panel : {&main_menu_panel, &setting_menu_panel, &Weapon_Selection, &level_selection_panel, &nec_panel}) {
    if (!*panel || !(*panel)->active_in_hierarchy()) continue;
    world().send_to_tagged(tags::store, "set_prev_panel", eng::arg(panel->get()));
    (*panel)->set_active(false);
  }
}

void main_menu_1::nec_open() {
  // The click below plays even when the panel is already open or absent.
  if (nec_panel && !nec_panel->active_self()) nec_panel->set_active(true);
  click();
}

void main_menu_1::language_change() {
  Show_Banner();
  eng::set_active(languages_panel, true);
  eng::set_active(main_menu_panel, false);
  click();
}

// Handles only the marker and the panels. Storing the number is the work of
// language_button_pressed, so a button needs both effects wired.
void main_menu_1::language_has_been_changed(eng::Ref<eng::Object> selected) {
  for (auto& l : languages) eng::set_active(l, false);
  eng::set_active(selected, true);
  Hide_Banner();
  eng::set_active(languages_panel, false);
  eng::set_active(main_menu_panel, true);
  click();
}

void main_menu_1::language_button_pressed(int language_number) {
  // Written before the managers are called, so one that reads the preference while changing
  // language finds the new number.
  eng::prefs().set_int(keys::language_selected, language_number);
  // The language texts, when the scene carries them, switch every label over.
  for (eng::Object* root : world().roots())
    if (eng::Component* manager = root->find_component_in_children(types::language_changer_manager))
      manager->object().call(types::language_changer_manager, "change_language", eng::arg(language_number));
}

void main_menu_1::exit() {
  eng::set_active(rate_us_panel, true);
  click();
}

void main_menu_1::exit_rate() {
  show_ad_with_date_checker("");
  // Three outcomes: 1 opens the rating panel, -1 means not answered yet, and anything else quits.
  // A stored 0 is a refusal from yes_or_no.
  int answer = eng::prefs().get_int(keys::yes_no_rate_us);
  // once limits the question to one showing per visit: with the answer still -1, the first call
  // asks and the second falls through to quit.
  if (!once && answer == -1) {
    eng::set_active(want_to_rate, true);
    once = true;
  } else if (answer == 1) {
    eng::set_active(rate_us_panel, true);
  } else {
    quit();
  }
  click();
}

// The stored answer steers later exit_rate calls: after 1 they open the rating panel, after 0 they
// quit. Any other argument changes nothing and leaves the question on screen.
void main_menu_1::yes_or_no(int temp) {
  if (temp == 1) {
    eng::set_active(want_to_rate, false);
    eng::prefs().set_int(keys::yes_no_rate_us, 1);
    eng::set_active(rate_us_panel, true);
  } else if (temp == 0) {
    eng::set_active(want_to_rate, false);
    eng::prefs().set_int(keys::yes_no_rate_us, 0);
    quit();
  }
}

void main_menu_1::show_pop_up() { eng::set_active(rate_us_panel, true); }

// Same panel as show_pop_up, with the click sound added.
void main_menu_1::RateUsPressed() {
  click();
  eng::set_active(rate_us_panel, true);
}

void main_menu_1::rate_us_btn_pressed() {
  click();
  eng::open_url(links::rate_us_link);
}

void main_menu_1::more_game_pressed() {
  click();
  eng::open_url(links::more_games_link);
}

void main_menu_1::privacy() {
  click();
  eng::open_url(links::privacy_link);
}

void main_menu_1::ShareUsPressed() {
  click();
  eng::set_active(ShareUsPanel, true);
}

void main_menu_1::CloseSharePanelMainMenu() {
  click();
  eng::set_active(ShareUsPanel, false);
}

void main_menu_1::share_game() {
  click();
  for (eng::Object* root : world().roots())
    if (eng::Component* share = root->find_component_in_children(types::share)) {
      // Stops at the first share component found, so one press shares once;
      // language_button_pressed, by contrast, goes on through all the roots.
      share->object().call(types::share, "share_game");
      return;
    }
}

void main_menu_1::play_lock_sound() { play_interface_sound(world(), cues::menu_lock); }

void main_menu_1::quit() { world().quit(); }

// These four pass the world on to the ad functions, so that the named operations and the menu's
// own handlers take the same route.
void main_menu_1::Show_Banner() { ads::show_banner(world()); }
void main_menu_1::Hide_Banner() { ads::hide_banner(world()); }
void main_menu_1::show_ad_with_date_checker(const std::string& ad_is) {
  ads::show_interstitial_date_checked(world(), ad_is);
}
void main_menu_1::show_ad_without_date_checker(const std::string& ad_is) { ads::show_interstitial(world(), ad_is); }

}  // namespace game
