/*
 * Shows the full-screen promotion when the mediation raises its event. Each showing takes a slot
 * number from the downloader's image counter, copies that slot's link and picture into its own
 * arrays and displays the picture; open_game later finds the link by the remembered number.
 */
#include "game/ads/Custom_Interstitial.h"

#include "game/ads/Ads_Count_Analytics.h"
#include "game/ads/Advertisements.h"
#include "game/ads/Get_Data_From_Server.h"
#include "game/ads/promo_common.h"

namespace game::ads {

ENGINE_REGISTER(Custom_Interstitial)

void Custom_Interstitial::describe(eng::TypeBuilder<Custom_Interstitial>& t) {
  using C = Custom_Interstitial;
  t.field("TimerImageObj", &C::TimerImageObj);
  t.field("inst_bg", &C::inst_bg);
  t.field("inst_images", &C::inst_images);
  t.field("links", &C::links);
  t.op("Show_Custom_Interstitial", &C::Show_Custom_Interstitial);
  t.op("open_game", &C::open_game);
  t.op("open_privacy", &C::open_privacy);
  t.op("UI_Close_btn", &C::UI_Close_btn);
}

void Custom_Interstitial::awake() {
  custom_ins_started = false;
  if (inst_bg) inst_bg->object().set_active(false);
}

void Custom_Interstitial::start() {
  random_number_for_links = Get_Data_From_Server::inst_random_no;
  server_obj = find_downloader(world());
}

void Custom_Interstitial::on_enable() {
  server_obj = find_downloader(world());
  eng::Ref<Custom_Interstitial> self(this);
  // The lambda holds a Ref, so a call after the component is gone does nothing. on_disable removes
  // the listener by this same name.
  Advertisements::On_Show_Custom_Interstitial.add(
      "Custom_Interstitial", [self] {
        if (self) self->Show_Custom_Interstitial();
      });
}

void Custom_Interstitial::on_disable() { Advertisements::On_Show_Custom_Interstitial.remove(std::string_view("Custom_Interstitial")); }

// Makes index n valid in both arrays without shrinking them: n = 3 on one slot gives four, the new
// ones empty.
void Custom_Interstitial::ensure_slot(int n) {
  if (static_cast<int>(links.size()) <= n) links.resize(static_cast<size_t>(n) + 1);
  if (static_cast<int>(inst_images.size()) <= n) inst_images.resize(static_cast<size_t>(n) + 1);
}

void Custom_Interstitial::Show_Custom_Interstitial() {
  if (!promo_online()) {
    if (inst_bg) inst_bg->object().set_active(false);
    return;
  }
  if (TimerImageObj) TimerImageObj->set_active(true);
  // The slot of the latest downloaded image. 0 means none yet; the downloader fills from slot 1,
  // so slot 0 keeps what the scene put there.
  int n = Get_Data_From_Server::inst_counter;
  if (n == 5) n = eng::Random::range(1, 5);
  n = std::max(0, n);
  random_number_for_links = n;
  ensure_slot(n);
  if (server_obj) {
    std::string link = server_obj->get_inst_link(n);
    auto image = server_obj->get_inst_image(n);
    // Link and picture are replaced together or not at all, so a half-loaded slot keeps what it
    // had.
    if (!link.empty() && image && !promotes_this_game(link)) {
      links[static_cast<size_t>(n)] = link;
      inst_images[static_cast<size_t>(n)] = image;
    }
    if (auto* counter = server_obj->object().get_component<Ads_Count_Analytics>()) counter->Push_Ad_Data("home");
  }
  custom_ins_started = true;
  if (inst_bg) {
    inst_bg->object().set_active(true);
    // A slot without a picture shows the scene's built-in one rather than an empty frame.
    auto pic = inst_images[static_cast<size_t>(n)];
    if (!pic && !inst_images.empty()) pic = inst_images[0];
    inst_bg->sprite = pic;
  }
}

void Custom_Interstitial::open_game() {
  // start sets this number from the image number, which may lie beyond links; then no page opens,
  // but the promotion still closes.
  if (random_number_for_links >= 0 && static_cast<size_t>(random_number_for_links) < links.size())
    open_page(links[static_cast<size_t>(random_number_for_links)]);
  UI_Close_btn();
}

void Custom_Interstitial::open_privacy() {
  open_page(ad_privacy_page(world()));
  UI_Close_btn();
}

void Custom_Interstitial::UI_Close_btn() {
  custom_ins_started = false;
  if (inst_bg) inst_bg->object().set_active(false);
}

}  // namespace game::ads
