/*
 * Reads the promotion server record from JSON into a PromotionServers.
 */
#include "game/ads/promo_servers.h"

#include <nlohmann/json.hpp>

namespace game::ads {

bool parse_promotion_servers(std::string_view text, PromotionServers& out, std::string& error) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return error = "promotion servers: not a JSON object", false;
  // Filled in a local and moved to `out` only at the end, so a failed parse leaves the caller's
  // record untouched. Keys absent from the JSON keep the struct's defaults.
  PromotionServers s;
  struct Key {
    const char* name;
    std::string* field;
  } keys[] = {{"local_server", &s.local_server},       {"global_server", &s.global_server},
              {"geo_ip_service", &s.geo_ip_service},   {"store_page_prefix", &s.store_page_prefix},
              {"app_store_prefix", &s.app_store_prefix}, {"ad_privacy_page", &s.ad_privacy_page},
              {"more_games_page", &s.more_games_page}};
  for (const Key& k : keys) {
    auto it = j.find(k.name);
    if (it == j.end()) continue;
    if (!it->is_string() || it->get<std::string>().size() > 1024)
      return error = std::string("promotion servers: ") + k.name + " is not a short string", false;
    *k.field = it->get<std::string>();
  }
  // Paths are appended directly to these bases, so "a/b" becomes "a/b/". An empty base stays empty
  // instead of turning into "/".
  for (std::string* base : {&s.local_server, &s.global_server, &s.geo_ip_service})
    if (!base->empty() && base->back() != '/') *base += '/';
  out = std::move(s);
  return true;
}

}  // namespace game::ads
