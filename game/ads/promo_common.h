#pragma once
// What the promotion surfaces share: "online", the self-promotion filter and the page openers.
#include <string>
#include <string_view>

#include "engine/core/core.h"

namespace game::ads {

class Get_Data_From_Server;

// The device reports some network reachability (always, in a development build).
bool promo_online();
// A downloaded link that promotes this very game (its package after the first "=").
bool promotes_this_game(std::string_view link);
// Opens an address through the platform's URL opener (refused addresses are logged there).
void open_page(std::string_view url);
// Development builds say what a scene forgot to set; release builds stay quiet.
void dev_log(std::string_view line);
// The promotion record's pages.
std::string ad_privacy_page(eng::World& w);
std::string store_page_for(eng::World& w, std::string_view pkg_id);

}  // namespace game::ads
