/*
 * Fills the banner slot with the promotion banner while a network banner is on its way.
 * Show_Banner raises the show event, starts a per-frame watcher and then asks the mediation for a
 * network banner; the watcher raises the hide event once one is on screen. Hide_Banner stops the
 * watcher and takes both banners down.
 */
#include "game/ads/BannerManager.h"

#include "game/ads/Advertisements.h"

namespace game::ads {

ENGINE_REGISTER(BannerManager)

void BannerManager::describe(eng::TypeBuilder<BannerManager>& t) {
  t.op("Show_Banner", &BannerManager::Show_Banner);
  t.op("Hide_Banner", &BannerManager::Hide_Banner);
  t.op("TurnCustomBannerOn", &BannerManager::TurnCustomBannerOn);
  t.op("TurnCustomBannerOff", &BannerManager::TurnCustomBannerOff);
}

BannerManager& BannerManager::Instance() {
  eng::World& w = eng::World::current();
  if (BannerManager* b = w.find_object_of_type<BannerManager>(true)) return *b;
  eng::Object& host = w.create(kHostName);
  w.keep_across_scenes(host);
  return *host.add_component<BannerManager>();
}

void BannerManager::TurnCustomBannerOn() { On_Show_Custom_Banner.invoke(); }
void BannerManager::TurnCustomBannerOff() { On_Hide_Custom_Banner.invoke(); }

eng::Routine BannerManager::watch_for_network_banner() {
  for (;;) {
    // Looks the mediation up with existing(), so polling does not create it. If no network banner
    // comes up, the loop runs on until Hide_Banner stops it or a new Show_Banner replaces it.
    Advertisements* ads = Advertisements::existing();
    if (ads && ads->IsBannerOnScreen()) break;
    co_await eng::NextFrame{};
  }
  On_Hide_Custom_Banner.invoke();
}

void BannerManager::Show_Banner() {
  Advertisements& ads = Advertisements::Instance();
  if (ads.IsBannerOnScreen() || ads.IsCallSentForBanner()) return;
  On_Show_Custom_Banner.invoke();
  stop_routine(watch_);  // one watcher at a time
  watch_ = start_routine(watch_for_network_banner());
  ads.ShowBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
}

void BannerManager::Hide_Banner() {
  stop_routine(watch_);
  On_Hide_Custom_Banner.invoke();
  Advertisements::Instance().HideBanner();
}

}  // namespace game::ads
