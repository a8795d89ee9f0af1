#pragma once
#include <string>
#include <string_view>

namespace eng {
class World;
}

namespace game::ads {

// Where the promotion files and the geo-IP service live (the packaged record "ads/promotion").
struct PromotionServers {
  std::string local_server, global_server;  // base addresses, ending with "/"
  std::string geo_ip_service;               // ends with "/"; "json/" is asked below it
  std::string store_page_prefix = "market://details?id=";
  std::string app_store_prefix = "itms-apps://itunes.apple.com/app/";
  std::string ad_privacy_page;
  std::string more_games_page;
  // The packaged record; defaults when it is missing or bad (logged).
  static PromotionServers load(eng::World& w);
};
bool parse_promotion_servers(std::string_view text, PromotionServers& out, std::string& error);

}  // namespace game::ads
