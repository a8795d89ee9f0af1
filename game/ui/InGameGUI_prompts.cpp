// The level-end prompts of the display: the rate-us question and offer after a win, the share offer
// with its 100-coin bonus, and the links they open.
#include "engine/platform/url_opener.h"
#include "game/names.h"
#include "game/session/GameManager.h"
#include "game/ui/InGameGUI.h"
#include "game/ui/links.h"
#include "game/player/main_camera.h"

namespace game {

namespace {
// Coins credited for one share; share_add_coins adds it to both the stored balance and the running
// total.
constexpr int kShareBonus = 100;

// The share and rate components live in the menu area; the display reaches them by type name.
eng::Component* find_in_scene(eng::World& w, std::string_view type_name) {
  // Roots are searched in the world's order and the first match wins, so a second component of the
  // same type further on is not reached.
  for (eng::Object* root : w.roots())
    if (eng::Component* c = root->find_component_in_children(type_name)) return c;
  return nullptr;
}

// Without a share component in the scene this does nothing and reports nothing; the callers carry
// on either way.
void share_from_scene(eng::World& w) {
  if (eng::Component* share = find_in_scene(w, types::share)) share->object().call(types::share, "share_game");
}
}  // namespace

// The strings are the names by which these methods are called, so renaming one breaks its callers
// without a compile error. share_add_coins is left out here; share_game runs it as one of its
// steps.
void InGameGUI::describe_prompts(eng::TypeBuilder<InGameGUI>& t) {
  using G = InGameGUI;
  t.op("oprn_rate_check", &G::oprn_rate_check);
  t.op("check_is_heyzap_avail", &G::check_is_heyzap_avail);
  t.op("yes_or_no", &G::yes_or_no);
  t.op("rate_us_pressed", &G::rate_us_pressed);
  t.op("more_game_pressed", &G::more_game_pressed);
  t.op("share_game", &G::share_game);
  t.op("simple_share", &G::simple_share);
  t.op("share_close_btn", &G::share_close_btn);
  t.op("ok_pressed_doubled", &G::ok_pressed_doubled);
  t.op("ok_pressed_share_added_coins", &G::ok_pressed_share_added_coins);
}

// The stored answer picks the path: -1 (not answered yet) opens the question, 1 goes on to the
// rate panel's own test, and other values, such as the 0 that yes_or_no stores for a refusal, show
// nothing.
void InGameGUI::oprn_rate_check() {
  int answer = eng::prefs().get_int(keys::yes_no_rate_us);
  if (answer == -1) eng::set_active(rate_us_check_panel, true);
  else if (answer == 1) check_is_heyzap_avail();
}

// While the stored press flag is 0, the rate panel shows on levels divisible by three. Level 3
// takes the first branch, level 6 the second, and level 4 the last, which hides both the rate and
// the share panel. A non-zero flag sends every level to the last branch.
void InGameGUI::check_is_heyzap_avail() {
  int pressed = eng::prefs().get_int(keys::rate_us_pressed);
  int level = GameManager::level_no;
  if (pressed == 0 && level == 3) {
    should_show_rate_us = true;
    eng::set_active(rate_us_panel, true);
  } else if (pressed == 0 && level > 0 && level % 3 == 0) {
    ++rate_us_iterator;
    should_show_rate_us = false;
    eng::set_active(rate_us_panel, true);
  } else {
    ++rate_us_iterator;
    eng::set_active(rate_us_panel, false);
    eng::set_active(share_us_panel, false);
  }
}

// Storing 1 or 0 replaces the -1 that makes oprn_rate_check ask, so the question does not come
// back. A value of `temp` other than 1 or 0 changes nothing and leaves the question open.
void InGameGUI::yes_or_no(int temp) {
  if (temp == 1) {
    eng::set_active(rate_us_check_panel, false);
    eng::prefs().set_int(keys::yes_no_rate_us, 1);
    eng::set_active(rate_us_panel, true);
  } else if (temp == 0) {
    eng::set_active(rate_us_check_panel, false);
    eng::prefs().set_int(keys::yes_no_rate_us, 0);
    // After a refusal the scene's own component takes over, if there is one; no rate panel is
    // opened here.
    if (eng::Component* button = find_in_scene(world(), types::rate_us_check))
      button->object().call(types::rate_us_check, "Do_Rate_Us_Things");
  }
}

void InGameGUI::rate_us_pressed() {
  // This class-wide link is filled by links::build_links, so a links component must have awakened
  // before the button is used.
  eng::open_url(links::rate_us_link);
  play_interface_sound(world(), cues::hud_click);
}

void InGameGUI::more_game_pressed() {
  eng::open_url(links::more_games_link);
  play_interface_sound(world(), "Click");
}

// The bonus is credited as part of the press. The share panel then gives way to the coins-added
// panel, which stays until ok_pressed_share_added_coins closes it.
void InGameGUI::share_game() {
  play_interface_sound(world(), cues::hud_click);
  eng::prefs().set_int(keys::share_us_propmt, 1);
  share_from_scene(world());
  share_add_coins();
  eng::set_active(share_us_panel, false);
  eng::set_active(share_added_coins, true);
}

// The stored balance and the member total are raised separately, and the label shows the member.
// With 250 stored and 40 in total_coins, the store becomes 350 while the label reads 140.
void InGameGUI::share_add_coins() {
  eng::PrefsStore& p = eng::prefs();
  p.set_int(keys::total_coins, p.get_int(keys::total_coins) + kShareBonus);
  total_coins += kShareBonus;
  set_label(game_end_total_coins, std::to_string(total_coins));
}

// Shares without the bonus: no coins, no stored flag, and the panels stay as they are.
void InGameGUI::simple_share() {
  play_interface_sound(world(), cues::hud_click);
  share_from_scene(world());
}

void InGameGUI::share_close_btn() {
  play_interface_sound(world(), cues::hud_click);
  eng::set_active(share_us_panel, false);
}

void InGameGUI::ok_pressed_doubled() { eng::set_active(doubled_panel, false); }

void InGameGUI::ok_pressed_share_added_coins() {
  play_interface_sound(world(), cues::hud_click);
  eng::set_active(share_us_panel, false);
  eng::set_active(share_added_coins, false);
}


}  // namespace game
