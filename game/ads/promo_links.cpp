/*
 * Opens promotion pages and rotates promotion content that needs no downloaded pictures. The
 * buttons work out an address from a downloaded link, a package ID or the server record and hand
 * it to open_page, which ignores an empty one. The panels advance by one each time they are
 * enabled again, while the static tile draws a random scene entry on a timer and remembers its
 * package for open_link.
 */
#include "game/ads/promo_links.h"

#include "engine/platform/device_info.h"
#include "game/ads/Ads_Count_Analytics.h"
#include "game/ads/Get_Data_From_Server.h"
#include "game/ads/promo_common.h"
#include "game/ads/unscaled_wait.h"

namespace game::ads {

ENGINE_REGISTER(Top_new_games)
ENGINE_REGISTER(open_adv_games)
ENGINE_REGISTER(more_games)
ENGINE_REGISTER(custom_ad_static)

void Top_new_games::describe(eng::TypeBuilder<Top_new_games>& t) { t.op("open_top_new_game", &Top_new_games::open_top_new_game); }

void Top_new_games::start() {
  if (!promo_online()) {
    object().set_active(false);
    return;
  }
  server_script = find_downloader(world());
}

void Top_new_games::open_top_new_game() {
  // A missing downloader counts as an empty link, so the button falls through to the games page.
  std::string link = server_script ? server_script->get_me_random_inst_link() : "";
  if (!link.empty() && !promotes_this_game(link)) {
    open_page(link);
    return;
  }
  std::string page = more_games_link1;
  // A set more_games_link1 wins over the server record; if both are empty, nothing opens.
  if (page.empty()) {
    if (Get_Data_From_Server* d = find_downloader(world())) page = d->servers.more_games_page;
  }
  open_page(page);
}

void open_adv_games::describe(eng::TypeBuilder<open_adv_games>& t) { t.op("open_link", &open_adv_games::open_link); }

void open_adv_games::open_link(const std::string& pkg_id) {
  // Linux desktops stand in for the phone's store (as a desktop player would): the Android page.
  open_page(store_page_for(world(), pkg_id));
}

void more_games::describe(eng::TypeBuilder<more_games>& t) { t.field("games_panels", &more_games::games_panels); }

void more_games::show_next() {
  const int n = static_cast<int>(games_panels.size());
  if (n == 0) return;
  // `counter` is the panel to show next and may equal n after the last one. With 3 panels the
  // showings run 0, 1, 2, and then 3 wraps to 0. It is static, so all instances share it, and the
  // range check also covers a list shorter than the one that last moved it.
  if (counter >= n || counter < 0) counter = 0;
  for (auto& p : games_panels)
    if (p) p->set_active(false);
  if (games_panels[static_cast<size_t>(counter)]) games_panels[static_cast<size_t>(counter)]->set_active(true);
  ++counter;
}

void more_games::on_enable() {
  // The first showing is done by the first frame (which starts at panel 0 on a fresh run).
  if (first_enable_done_) show_next();
  first_enable_done_ = true;
}

void more_games::start() {
  // Start shows panel 0 either way: a counter inside the list is reset here, and one past its end
  // is wrapped by show_next().
  if (counter < static_cast<int>(games_panels.size())) counter = 0;
  show_next();
}

void custom_ad_static::describe(eng::TypeBuilder<custom_ad_static>& t) {
  using C = custom_ad_static;
  t.field("icon", &C::icon);
  t.field("game_name", &C::game_name);
  t.field("game_images", &C::game_images);
  t.field("game_names", &C::game_names);
  t.field("games_links", &C::games_links);
  t.op("open_link", &C::open_link);
  t.op("open_sponsored_link", &C::open_sponsored_link);
}

eng::Routine custom_ad_static::rotation() {
  for (;;) {
    // An empty list ends the routine for good; it runs again only when the component is next
    // enabled.
    if (game_images.empty() || game_names.empty() || games_links.empty()) {
      dev_log("Check Arrays lengths");
      co_return;
    }
    // The index is drawn from the pictures alone, so the other two lists are checked against it
    // before they are read.
    int a = eng::Random::range(0, static_cast<int>(game_images.size()));
    const size_t i = static_cast<size_t>(a);
    if (icon && game_images[i]) icon->sprite = game_images[i];
    else dev_log(std::to_string(a) + " index of images is null");
    if (i < game_names.size() && game_name) game_name->text = game_names[i];
    else dev_log(std::to_string(a) + " index of games name is null");
    // Remembers the package of this round's entry, since open_link builds the store address from
    // `pkg_id` when the tile is pressed.
    if (i < games_links.size()) pkg_id = games_links[i];
    else dev_log(std::to_string(a) + " index of games link is null");
    co_await wait_unscaled(world(), 2.f);
  }
}

void custom_ad_static::open_link() { open_page(store_page_for(world(), pkg_id)); }
void custom_ad_static::open_sponsored_link() { open_page(ad_privacy_page(world())); }

}  // namespace game::ads
