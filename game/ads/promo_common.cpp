/*
 * Holds the checks and page lookups that the promotion surfaces share. Page addresses come from
 * the downloader's server record when there is one, otherwise from the packaged record.
 */
#include "game/ads/promo_common.h"

#include "engine/platform/device_info.h"
#include "engine/platform/url_opener.h"
#include "game/ads/Ads_Count_Analytics.h"
#include "game/ads/Get_Data_From_Server.h"
#include "game/ads/promo_parse.h"

namespace game::ads {

bool promo_online() { return eng::device::development_build() || eng::device::network_reachable(); }

bool promotes_this_game(std::string_view link) { return promoted_package(link) == eng::device::package_id(); }

void open_page(std::string_view url) {
  // Callers may pass an empty address for "no page"; it is dropped here.
  if (url.empty()) return;
  eng::open_url(url);
}

void dev_log(std::string_view line) {
  if (eng::device::development_build()) eng::log::error(line);
}

namespace {
PromotionServers servers_of(eng::World& w) {
  if (Get_Data_From_Server* d = find_downloader(w)) return d->servers;
  // Without a downloader the record is loaded again on each call, as nothing here keeps it.
  return PromotionServers::load(w);
}
}  // namespace

std::string ad_privacy_page(eng::World& w) { return servers_of(w).ad_privacy_page; }

std::string store_page_for(eng::World& w, std::string_view pkg_id) {
  // An empty ID yields no address rather than a bare store prefix, so open_page then does nothing.
  if (pkg_id.empty()) return "";
  PromotionServers s = servers_of(w);
  if (eng::device::platform() == eng::device::Platform::IPhone) return s.app_store_prefix + std::string(pkg_id);
  return s.store_page_prefix + std::string(pkg_id);
}

}  // namespace game::ads
