/*
 * Rotates downloaded promotion entries through a banner and through icons. Both surfaces copy what
 * the downloader has into their own promo_entries, pick a random index that has a picture, draw it
 * and wait before the next round. The index stays in `rand`, which open_link uses to open the page
 * of the entry on display; 0 means there is nothing to show or open. The banner also listens to
 * BannerManager's show and hide events, so that it gives up the slot to a network banner.
 */
#include "game/ads/promo_banner.h"

#include "game/ads/Ads_Count_Analytics.h"
#include "game/ads/Advertisements.h"
#include "game/ads/BannerManager.h"
#include "game/ads/Get_Data_From_Server.h"
#include "game/ads/promo_common.h"
#include "game/names.h"
#include "game/ads/unscaled_wait.h"

namespace game::ads {

ENGINE_REGISTER(custom_banner_timer)
ENGINE_REGISTER(native_icon_ad)

namespace {
constexpr size_t kEntries = 6;  // index 0 unused
constexpr const char* kBannerListener = "custom_banner_timer";

void show_entry(const promo_entries& e, int k, const eng::Ref<eng::ui::Image>& icon, const eng::Ref<eng::ui::Text>& name) {
  // Index 0 leaves the old picture and name in place; the callers hide the card or tile instead.
  if (k <= 0) return;
  if (icon) icon->sprite = e.game_images[static_cast<size_t>(k)];
  if (name) name->text = e.game_names[static_cast<size_t>(k)];
}
}  // namespace

void promo_entries::copy_from(const Get_Data_From_Server& d) {
  // Resizing keeps entries copied earlier, so repeated calls add late arrivals without blanking
  // what is already shown. It also makes the three lists equally long, so one index fits them all.
  game_images.resize(kEntries);
  game_names.resize(kEntries);
  games_links.resize(kEntries);
  for (size_t k = 1; k < d.native_images.size() && k < kEntries; ++k) {
    const std::string& link = k < d.native_links.size() ? d.native_links[k] : std::string();
    // A skipped entry keeps its slot without a picture, which is what makes pick() pass over it.
    if (!d.native_images[k] || promotes_this_game(link)) continue;
    game_images[k] = d.native_images[k];
    games_links[k] = link;
    game_names[k] = k < d.native_names.size() ? d.native_names[k] : "";
  }
}

int promo_entries::pick() const {
  // Gathering the filled slots first gives each the same chance: with pictures at 2 and 5 the list
  // is {2, 5}, and a draw of 1 returns entry 5.
  std::vector<int> have;
  for (size_t k = 1; k < game_images.size() && k < kEntries; ++k)
    if (game_images[k]) have.push_back(static_cast<int>(k));
  if (have.empty()) return 0;
  return have[static_cast<size_t>(eng::Random::range(0, static_cast<int>(have.size())))];
}

// ---- promotion banner ----

void custom_banner_timer::describe(eng::TypeBuilder<custom_banner_timer>& t) {
  using C = custom_banner_timer;
  t.field("banner_obj", &C::banner_obj);
  t.field("icon", &C::icon);
  t.field("game_name", &C::game_name);
  t.op("on_btn_banner", &C::on_btn_banner);
  t.op("close_btn_banner", &C::close_btn_banner);
  t.op("disable_all", &C::disable_all);
  t.op("open_link", &C::open_link);
}

void custom_banner_timer::awake() {
  object().set_tag(std::string(tags::custom_banner_timer));
  on_btn_banner();
}

void custom_banner_timer::on_enable() {
  server_script = find_downloader(world());
  // The listeners hold a Ref rather than a raw `this` and test it on each call, since
  // BannerManager's events are not owned by this component.
  eng::Ref<custom_banner_timer> self(this);
  BannerManager::On_Hide_Custom_Banner.add(kBannerListener, [self] {
    if (self) self->close_btn_banner();
  });
  BannerManager::On_Show_Custom_Banner.add(kBannerListener, [self] {
    if (self) self->on_btn_banner();
  });
  Advertisements* ads = Advertisements::existing();
  // When a network banner already holds the slot, the rotation begun in awake() must be stopped,
  // or its next round would switch the promotion on again.
  if (!ads || !ads->IsBannerOnScreen()) {
    on_btn_banner();
  } else {
    stop_routine(rotation_);
    disable_all();
  }
}

void custom_banner_timer::on_disable() {
  BannerManager::On_Hide_Custom_Banner.remove(std::string_view(kBannerListener));
  BannerManager::On_Show_Custom_Banner.remove(std::string_view(kBannerListener));
}

void custom_banner_timer::start() {
  if (!promo_online()) {
    stop_routine(rotation_);
    disable_all();
    return;
  }
  server_script = find_downloader(world());
  if (server_script) entries.copy_from(*server_script);
}

void custom_banner_timer::on_btn_banner() {
  // Stopping the old rotation first keeps a single one running, however often the banner is shown;
  // two would overwrite each other's `rand` and picture.
  stop_routine(rotation_);
  if (!promo_online()) {
    disable_all();
    return;
  }
  // Entries that arrived since the banner was made are taken in now.
  if (server_script) entries.copy_from(*server_script);
  rand = entries.pick();
  rotation_ = start_routine(rotation());
}

eng::Routine custom_banner_timer::rotation() {
  for (;;) {
    // Copying again on every round lets an entry that finishes downloading later join the rotation
    // without a restart.
    if (server_script) entries.copy_from(*server_script);
    rand = entries.pick();
    // Nothing downloaded (yet): the slot stays empty rather than showing a blank card.
    if (banner_obj) banner_obj->set_active(rand > 0);
    else dev_log("Banner obj not assigned");
    show_entry(entries, rand, icon, game_name);
    co_await wait_unscaled(world(), 3.f);
  }
}

void custom_banner_timer::close_btn_banner() {
  // The routine has to stop as well as the card being hidden, because each round sets the card's
  // active state anew.
  stop_routine(rotation_);
  disable_all();
}

void custom_banner_timer::disable_all() {
  if (banner_obj) banner_obj->set_active(false);
  else dev_log("Banner obj not assigned");
}

void custom_banner_timer::open_link() {
  if (rand > 0 && static_cast<size_t>(rand) < entries.games_links.size()) open_page(entries.games_links[static_cast<size_t>(rand)]);
}

// ---- promotion icon ----

void native_icon_ad::describe(eng::TypeBuilder<native_icon_ad>& t) {
  t.field("tile", &native_icon_ad::tile);
  t.field("icon", &native_icon_ad::icon);
  t.field("game_name", &native_icon_ad::game_name);
  t.op("open_link", &native_icon_ad::open_link);
  t.op("open_sponsored_link", &native_icon_ad::open_sponsored_link);
}

void native_icon_ad::on_enable() {
  if (!promo_online()) {
    // Offline, the icon's whole object is switched off and no rotation starts.
    object().set_active(false);
    return;
  }
  server_script = find_downloader(world());
  if (server_script) entries.copy_from(*server_script);
  start_routine(rotation());
}

eng::Routine native_icon_ad::rotation() {
  for (;;) {
    if (server_script) entries.copy_from(*server_script);
    rand = entries.pick();
    // The tile is hidden while `rand` is 0, so the stale picture that show_entry leaves behind is
    // not seen.
    if (tile) tile->set_active(rand > 0);
    // Both widgets must be set for either to be drawn, unlike the banner, which fills whichever
    // one it has.
    if (icon && game_name) show_entry(entries, rand, icon, game_name);
    else dev_log("Icon or game name " + object().name() + " is not assigned");
    co_await wait_unscaled(world(), 3.f);
  }
}

void native_icon_ad::open_link() {
  if (rand > 0 && static_cast<size_t>(rand) < entries.games_links.size()) open_page(entries.games_links[static_cast<size_t>(rand)]);
}

void native_icon_ad::open_sponsored_link() { open_page(ad_privacy_page(world())); }

}  // namespace game::ads
