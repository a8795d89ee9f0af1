/*
 * Sends the player to the rating page or the other-games page, and offers the game's link for
 * sharing. The button reads the stored yes_no_rate_us value twice, to choose its label and, on a
 * click, its page. The panel raises the static is_rate_us flag when enabled, and the handlers that
 * switch it off lower the flag first. Sharing runs from share_game through CallShare to the
 * platform, whose result decides whether the notice appears.
 */
#include "game/menu/rate_share.h"

#include "engine/platform/share.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/button.h"
#include "game/ui/links.h"
#include "game/menu/Language_Changer_Manager.h"
#include "game/menu/menu_common.h"
#include "game/names.h"
#include "game/player/main_camera.h"

namespace game {

ENGINE_REGISTER(rate_us_check)
ENGINE_REGISTER(rate_us_panel)
ENGINE_REGISTER(Share)

// ---- the dual-purpose button ----

void rate_us_check::describe(eng::TypeBuilder<rate_us_check>& t) {
  t.field("text", &rate_us_check::text);
  t.field("icon", &rate_us_check::icon);
  t.field("rate_us", &rate_us_check::rate_us);
  t.field("more_Games", &rate_us_check::more_Games);
  t.op("Do_Rate_Us_Things", &rate_us_check::Do_Rate_Us_Things);
  t.op("call_listner", &rate_us_check::call_listner);
}

void rate_us_check::Do_Rate_Us_Things() {
  eng::ui::Text* label = text ? text.get() : object().get_component_in_children<eng::ui::Text>(true);
  bool rate = eng::prefs().get_int(keys::yes_no_rate_us) != 0;
  if (label) label->text = translated(rate ? terms::rate_us : terms::more_games);
  if (!rate && icon && more_Games) icon->sprite = more_Games;
  if (auto* b = object().get_component<eng::ui::Button>()) {
    // start and on_enable both come through here, so old handlers go before the new one is added;
    // otherwise one click would open the page several times.
    b->on_click.clear();
    b->on_click.calls.clear();
    b->on_click.add([this] { call_listner(); });
  }
}

void rate_us_check::call_listner() {
  // Read again at the click, so the page follows the value stored now, not the one the label was
  // built from.
  bool rate = eng::prefs().get_int(keys::yes_no_rate_us) != 0;
  eng::open_url(rate ? links::rate_us_link : links::more_games_link);
  play_interface_sound(world(), cues::menu_click);
}

// ---- the rate panel ----

void rate_us_panel::describe(eng::TypeBuilder<rate_us_panel>& t) {
  t.op("rate_us_pressed", &rate_us_panel::rate_us_pressed);
  t.op("rate_us_ingame_pressed", &rate_us_panel::rate_us_ingame_pressed);
  t.op("close_ingame_pressed", &rate_us_panel::close_ingame_pressed);
  t.op("close_main_menu_pressed", &rate_us_panel::close_main_menu_pressed);
}

void rate_us_panel::click() { play_interface_sound(world(), cues::menu_click); }

void rate_us_panel::rate_us_pressed() {
  click();
  eng::open_url(links::rate_us_link);
  is_rate_us = false;
  object().set_active(false);
}

void rate_us_panel::rate_us_ingame_pressed() {
  rate_us_pressed();
  // Stored as well, so the press is still known after the panel has gone.
  eng::prefs().set_int(keys::rate_us_pressed, 1);
}

void rate_us_panel::close_ingame_pressed() {
  click();
  is_rate_us = false;
  object().set_active(false);
}

void rate_us_panel::close_main_menu_pressed() {
  click();
  world().quit();
}

// ---- sharing ----

std::string share_invitation(const std::string& rate_us_link) { return "Try this game as a challenge " + rate_us_link; }

void Share::describe(eng::TypeBuilder<Share>& t) {
  t.field("title", &Share::title);
  t.field("content", &Share::content);
  t.field("toast", &Share::toast);
  t.field("toast_seconds", &Share::toast_seconds);
  t.op("share_game", &Share::share_game);
}

void Share::share_game() { CallShare("Kestrava shooting", "Real awesome game", share_invitation(links::rate_us_link)); }

void Share::CallShare(const std::string& handline, const std::string& subject, const std::string& text) {
  eng::log::info("share call start");
  eng::ShareResult r = eng::share_text({handline, subject, text});
  // show_toast uses the toast unchecked at its start, so this test must come first.
  if (r == eng::ShareResult::copied_to_clipboard && toast) start_routine(show_toast());
  eng::log::info("share call end");
}

eng::Routine Share::show_toast() {
  toast->set_active(true);
  // Real seconds let the notice end even while the time scale is 0. The toast may be gone after
  // the wait, hence the second check.
  co_await eng::WaitRealSeconds{toast_seconds};
  if (toast) toast->set_active(false);
}

}  // namespace game
