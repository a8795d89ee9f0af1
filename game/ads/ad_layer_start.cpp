/*
 * Creates the ads object if no downloader is found, then starts mediation.
 */
#include "game/ads/ad_layer_start.h"

#include "engine/core/core.h"
#include "game/ads/Ads_Count_Analytics.h"
#include "game/ads/ad_requests.h"
#include "game/ads/Get_Data_From_Server.h"
#include "game/ads/read_date.h"

namespace game::ads {

void start_ad_layer(eng::World& w) {
  // An existing downloader stands for the whole object, so it is not built twice; start_mediation
  // runs either way.
  if (!find_downloader(w)) {
    eng::Object& o = w.create("ads_obj");
    o.add_component<read_date>();
    o.add_component<Get_Data_From_Server>();  // tags the object and keeps it across scenes
    o.add_component<Ads_Count_Analytics>();
  }
  start_mediation(w);
}

}  // namespace game::ads
