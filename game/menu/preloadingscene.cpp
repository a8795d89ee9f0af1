/*
 * Prepares the first run's values and loads the main menu in the background while a timed bar
 * fills. awake must run before start, because it sets the coins and the country switch that start
 * hands on. The menu is held back until now_start releases it, and fake_loading calls that when
 * its time is up. The bar therefore follows the clock, not the progress of the load.
 */
#include "game/menu/preloadingscene.h"

#include "engine/platform/device_info.h"
#include "engine/platform/input.h"
#include "game/names.h"
#include "game/session/first_run.h"
#include "game/ui/show_values.h"

namespace game {

ENGINE_REGISTER(preloadingscene)
ENGINE_REGISTER(fake_loading)

void preloadingscene::describe(eng::TypeBuilder<preloadingscene>& t) {
  t.field("can_show_direct_rate_us", &preloadingscene::can_show_direct_rate_us);
  t.field("can_ignour_country", &preloadingscene::can_ignour_country);
  t.field("doNotIncreaseCoins", &preloadingscene::doNotIncreaseCoins);
  t.field("doNotAlterDateChecker", &preloadingscene::doNotAlterDateChecker);
  t.field("loading_panel", &preloadingscene::loading_panel);
  t.field("dialog", &preloadingscene::dialog);
  t.field("date_checker", &preloadingscene::date_checker);
  t.field("default_coins", &preloadingscene::default_coins);
  t.op("yes_consent", &preloadingscene::yes_consent);
  t.op("consent_taken", &preloadingscene::consent_taken);
  t.op("start_loading", &preloadingscene::start_loading);
  t.op("now_start", &preloadingscene::now_start);
}

void preloadingscene::awake() {
  if (eng::device::development_build()) {
    testing_mode();
  } else {
    // Both branches overwrite default_coins and can_ignour_country, so values set for them in the
    // scene do not survive awake.
    default_coins = 10;
    can_ignour_country = false;
  }
  auto& input = eng::Input::of(world());
  input.set_keep_awake(true);
  input.set_auto_rotation(true);
}

void preloadingscene::testing_mode() {
  // The release-date check counts as passed in development builds.
  if (date_checker && !doNotAlterDateChecker)
    date_checker->send_message("set_release_year_and_check", eng::arg(2010), eng::MessageOptions::DontRequireReceiver);
  // Through ignore_country this keeps the stored country from skipping the language panel in
  // main_menu_1.
  can_ignour_country = true;
  default_coins = doNotIncreaseCoins ? 20 : 999999;
}

void preloadingscene::start() {
  // Copied to a static because main_menu_1 reads it after this scene has given way to the menu.
  ignore_country = can_ignour_country;
  first_run::seed_startup_values({default_coins, can_show_direct_rate_us});
  show_values::show_all(world());
  menu_load_ = world().load_scene_async(kMenuScene);
  // Set right after the load is requested, so the menu cannot take over before now_start allows
  // it.
  menu_load_->allow_activation = false;
  // Personalised-ads consent is recorded as given at every start, so the dialog never shows.
  eng::prefs().set_int(keys::user_consent, 1);
  bool consent_recorded = eng::prefs().has_key(keys::user_consent);
  if (consent_recorded) {
    if (dialog) dialog->set_active(false);
    consent_taken();
  } else if (dialog) {
    dialog->set_active(true);
  }
}

void preloadingscene::yes_consent(bool temp) {
  // 1 stands for yes and 2 for no; both answers go on to loading.
  eng::prefs().set_int(keys::user_consent, temp ? 1 : 2);
  if (dialog) dialog->set_active(false);
  consent_taken();
}

void preloadingscene::consent_taken() {
  // The ad mediation starts on its own first use (the ad request door).
  start_loading();
}

// Only shows the panel; the load itself was already begun in start.
void preloadingscene::start_loading() {
  if (loading_panel) loading_panel->set_active(true);
}

void preloadingscene::now_start() {
  // Covers a call that comes before start has requested the load.
  if (!menu_load_) return;
  // After a failed load activation stays off and the current scene remains; only the log tells
  // why.
  if (menu_load_->failed()) {
    eng::log::error(std::string("start-up: the main menu cannot be loaded: ") + menu_load_->error());
    return;
  }
  menu_load_->allow_activation = true;
}

void fake_loading::describe(eng::TypeBuilder<fake_loading>& t) {
  t.field("timeToLoad", &fake_loading::timeToLoad);
  t.field("buttonToLoad", &fake_loading::buttonToLoad);
  t.field("preloadingscene_script", &fake_loading::preloadingscene_script);
}

void fake_loading::on_enable() {
  if (buttonToLoad) {
    buttonToLoad->fill_method = eng::render::Fill::Horizontal;
    buttonToLoad->fill_amount = 0.f;
  }
  // timeToLoad serves as both setting and counter: the configured seconds move to originalTime,
  // and the field then counts up from 0.
  originalTime = timeToLoad;
  timeToLoad = 0.f;
  canRun = true;
}

void fake_loading::update() {
  if (!canRun) return;
  timeToLoad += eng::Time::delta_time();
  // At 1.5 of 3 seconds the bar is half full. min holds it at 1 when a frame overshoots, and a
  // zero duration shows a full bar without dividing.
  if (buttonToLoad) buttonToLoad->fill_amount = originalTime > 0 ? std::min(1.f, timeToLoad / originalTime) : 1.f;
  if (timeToLoad > originalTime) {
    // Cleared before the call, so now_start is called once per enabling.
    canRun = false;
    if (preloadingscene_script) preloadingscene_script->now_start();
  }
}

}  // namespace game
