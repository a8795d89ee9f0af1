#pragma once
// What the start-up scene does for the ad layer, for programs that open a level directly: the
// persistent "ads_obj" object with the promotion downloader, the ad-count analytics and the
// release-date gate, then the mediation's one-time initialisation (with the stored consent).
namespace eng {
class World;
}

namespace game::ads {

void start_ad_layer(eng::World& w);

}  // namespace game::ads
