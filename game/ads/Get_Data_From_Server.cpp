/*
 * Downloads the promotion data in routines that run side by side, one web request at a time in
 * each. awake bounds the settings, builds the addresses and sizes the arrays, then starts the
 * routines, which write their answers into those arrays. Slots count from 1 throughout, so slot 0
 * of the downloaded arrays stays empty. The getters may be called at any time and give an empty
 * result for a slot that has not been filled. The image and entry counters are static and so
 * outlive the component.
 */
#include "game/ads/Get_Data_From_Server.h"

#include <nlohmann/json.hpp>

#include "engine/platform/device_info.h"
#include "engine/platform/prefs_store.h"
#include "game/ads/promo_parse.h"
#include "game/names.h"

namespace game::ads {
namespace {

// Publisher accounts: the folder each one's promotion files live in, and its server.
constexpr Get_Data_From_Server::Account kAccounts[Get_Data_From_Server::kAccountCount] = {
    {"studio", Get_Data_From_Server::local_account},  {"sniperz", Get_Data_From_Server::local_account},
    {"gunfire", Get_Data_From_Server::local_account}, {"warzone", Get_Data_From_Server::local_account},
    {"arcadia", Get_Data_From_Server::global_account}, {"bluefox", Get_Data_From_Server::global_account},
    {"redhawk", Get_Data_From_Server::local_account}, {"ironleaf", Get_Data_From_Server::local_account},
    {"skyline", Get_Data_From_Server::global_account}, {"nightowl", Get_Data_From_Server::global_account},
    {"sandstorm", Get_Data_From_Server::local_account}, {"tundra", Get_Data_From_Server::local_account},
    {"vortex", Get_Data_From_Server::global_account}, {"pinnacle", Get_Data_From_Server::global_account},
    {"oakridge", Get_Data_From_Server::local_account}, {"stonewall", Get_Data_From_Server::local_account},
    {"brightpath", Get_Data_From_Server::global_account}, {"deepwater", Get_Data_From_Server::global_account},
    {"goldcrest", Get_Data_From_Server::local_account}, {"silverline", Get_Data_From_Server::local_account},
    {"greenfield", Get_Data_From_Server::global_account}, {"highland", Get_Data_From_Server::global_account},
    {"lowtide", Get_Data_From_Server::local_account}, {"northstar", Get_Data_From_Server::local_account},
    {"southwind", Get_Data_From_Server::global_account}, {"eastgate", Get_Data_From_Server::global_account},
    {"westend", Get_Data_From_Server::local_account}, {"firefly", Get_Data_From_Server::local_account},
    {"moonbeam", Get_Data_From_Server::global_account}, {"sunrise", Get_Data_From_Server::global_account},
    {"thunder", Get_Data_From_Server::local_account}, {"blizzard", Get_Data_From_Server::local_account},
    {"cyclone", Get_Data_From_Server::global_account}, {"meteor", Get_Data_From_Server::global_account},
    {"quasar", Get_Data_From_Server::local_account}, {"nebula", Get_Data_From_Server::local_account},
    {"pulsar", Get_Data_From_Server::global_account}, {"comet", Get_Data_From_Server::global_account},
    {"zenith", Get_Data_From_Server::local_account},
};

// Limits for each promotion request: 4 seconds to connect, 10 in total and two redirects. Text may
// take 64 KiB and an image 2 MiB; the pixel limit is separate because a small compressed file can
// unpack into a very large picture.
eng::WebRequestOptions promo_options(bool image) {
  eng::WebRequestOptions o;
  o.connect_timeout_ms = 4000;
  o.total_timeout_ms = 10000;
  o.max_bytes = image ? (2u << 20) : (64u * 1024u);
  o.max_image_pixels = 2048u * 2048u;
  o.max_redirects = 2;
  return o;
}

const char* const kPromotionRecord = "ads/promotion";

}  // namespace

ENGINE_REGISTER(Get_Data_From_Server)

PromotionServers PromotionServers::load(eng::World& w) {
  // A missing record gives the default servers without a log line. A record that fails to parse,
  // or throws, is logged and also gives the defaults; a fresh object is returned because the
  // parser may already have written part of s.
  PromotionServers s;
  if (!w.assets().exists(kPromotionRecord)) return s;
  std::string error;
  try {
    if (parse_promotion_servers(w.assets().read_bytes(kPromotionRecord), s, error)) return s;
  } catch (const std::exception& e) {
    error = e.what();
  }
  eng::log::print("ads: " + error);
  return PromotionServers{};
}

const Get_Data_From_Server::Account& Get_Data_From_Server::account(int code) {
  // A code outside the table falls back to the first account: 38 is the last valid one, so 39 and
  // -1 both give entry 0.
  return kAccounts[code >= 0 && code < kAccountCount ? code : 0];
}

void Get_Data_From_Server::reset_statics() { inst_random_no = inst_counter = native_random_no = native_counter = 0; }

void Get_Data_From_Server::describe(eng::TypeBuilder<Get_Data_From_Server>& t) {
  using G = Get_Data_From_Server;
  t.field("screen_type_is", &G::screen_type_is);
  t.field("account_nature_is", &G::account_nature_is);
  t.field("account_is", &G::account_is);
  t.field("total_inst_ads", &G::total_inst_ads);
  t.field("how_many_inst_games_have_to_fetch", &G::how_many_inst_games_have_to_fetch);
  t.field("total_native_ads", &G::total_native_ads);
  t.field("how_many_native_games_have_to_fetch", &G::how_many_native_games_have_to_fetch);
  t.op("check_more_inst_images", &G::check_more_inst_images);
  t.op("check_more_native_images", &G::check_more_native_images);
}

std::string Get_Data_From_Server::server_base() const {
  return account_nature_is == global_account ? servers.global_server : servers.local_server;
}

// Addresses are joined without adding a slash, so the configured server address has to end in one.
// In portrait mode the links file is the base followed by "potrait/inst/inst_links.html"; the
// folder spelling is part of the address and has to match the server.
void Get_Data_From_Server::reassign_string() {
  std::string base = server_base();
  std::string folder = screen_type_is == potrait ? "potrait/inst/" : "inst/";
  inst_images_account_string = base + folder;
  inst_links_account_string = base + folder + "inst_links.html";
  const Account& a = account(account_is);
  account_name_is = a.folder;
  account_nature_is = a.server;
  native_links_account_string = server_base() + my_package_id + "/links.html";
}

void Get_Data_From_Server::awake() {
  // Scene values are bounded here: they size arrays and index them.
  total_inst_ads = std::clamp(total_inst_ads, 1, 64);
  how_many_inst_games_have_to_fetch = std::clamp(how_many_inst_games_have_to_fetch, 1, 64);
  total_native_ads = std::clamp(total_native_ads, 1, 64);
  // With servers_from_record false, the servers set before creation are kept.
  if (servers_from_record) servers = PromotionServers::load(world());
  my_package_id = eng::device::package_id();
  object().set_tag(std::string(tags::ads_obj));
  // Needs the package id read above, since the address of the native entry list contains it, and
  // has to come before the routines that request these addresses.
  reassign_string();
  world().keep_across_scenes(object().root());
  // One slot more than the count, because slots are numbered from 1: 8 ads give indices 0 to 8.
  // The arrays must have their size before the routines start, which index them without resizing.
  top_new_games_links.assign(static_cast<size_t>(total_inst_ads) + 1, "");
  Inst_images.assign(static_cast<size_t>(how_many_inst_games_have_to_fetch) + 1, nullptr);
  inst_links.assign(static_cast<size_t>(how_many_inst_games_have_to_fetch) + 1, "");
  size_t n = static_cast<size_t>(total_native_ads) + 1;
  for (auto* v : {&native_game_id, &native_game_id_part1, &native_game_id_part2, &native_links, &native_names}) v->assign(n, "");
  native_images.assign(n, nullptr);
  start_routine(country_lookup());
  start_routine(native_routine());
  start_routine(top_new_games_routine());
  // A random first image lets different runs begin with different promotions. The address has to
  // be built from it before inst_image_routine starts, as that routine reads inst_image_address.
  // Further images are fetched one by one through check_more_inst_images.
  inst_random_no = eng::Random::range(1, total_inst_ads + 1);
  inst_image_address = inst_images_account_string + std::to_string(inst_random_no) + ".jpg";
  start_routine(inst_links_routine());
  start_routine(inst_image_routine());
  native_random_no = 1;
}

// Counts the request as made and in flight. The caller has to call done_request once after its
// co_await, on failure too, or requests_in_flight stays too high.
std::shared_ptr<eng::WebRequest> Get_Data_From_Server::request(const std::string& url, bool image) {
  ++requests_;
  ++in_flight_;
  return image ? eng::WebRequest::get_image(world(), url, promo_options(true))
               : eng::WebRequest::get(world(), url, promo_options(false));
}

eng::Routine Get_Data_From_Server::country_lookup() {
  // No service configured (the packaged default): no lookup is made, so none fails either, and
  // the stored country is left as it is.
  if (servers.geo_ip_service.empty()) co_return;
  auto req = request(servers.geo_ip_service + "json/", false);
  co_await req;
  done_request();
  if (!req->ok()) {
    eng::log::print("country lookup failed: " + req->error());
    // A failed request overwrites the stored country with this default, whereas an answer that
    // names no country leaves the stored one alone.
    eng::prefs().set_string(keys::which_country, "Pakistan");
    co_return;
  }
  std::string country = country_from_geo_answer(req->text());
  if (country.empty()) {
    eng::log::print("country lookup: the answer names no country; the stored one is kept");
    co_return;
  }
  eng::prefs().set_string(keys::which_country, country);
}

eng::Routine Get_Data_From_Server::inst_links_routine() {
  if (server_base().empty()) co_return;
  auto req = request(inst_links_account_string, false);
  co_await req;
  done_request();
  if (!req->ok()) {
    eng::log::print("promotion links: " + req->error());
    co_return;
  }
  std::vector<std::string> list = split_list(req->text(), true);
  // Must return here: with no entries the loop below would still read list[0].
  if (list.empty()) {
    eng::log::print("promotion links: the list is empty");
    co_return;
  }
  // Only as many links as the list holds: a short list wraps round what it has.
  const int have = static_cast<int>(std::min<size_t>(list.size(), static_cast<size_t>(total_inst_ads)));
  // Image numbers start at 1 and the list at 0. With 8 links, a start number of 7 and 4 to fetch,
  // j runs 6, 7, 0, 1, so slots 1 to 4 get links 7, 8, 1 and 2.
  int j = inst_random_no - 1;
  while (dummy_inst_var < how_many_inst_games_have_to_fetch) {
    if (j >= have || j < 0) j = 0;
    // The increment comes first, so filling begins at slot 1 and ends at
    // how_many_inst_games_have_to_fetch, the last index. As a member, dummy_inst_var stays at that
    // limit and a second run would add nothing.
    inst_links[static_cast<size_t>(++dummy_inst_var)] = list[static_cast<size_t>(j)];
    ++j;
  }
}

eng::Routine Get_Data_From_Server::inst_image_routine() {
  if (server_base().empty()) co_return;
  auto req = request(inst_image_address, true);
  co_await req;
  done_request();
  if (!req->ok() || !req->image()) {
    eng::log::print("promotion image " + inst_image_address + ": " + req->error());
    co_return;
  }
  // Tested again after the wait, because several image requests can be under way and another may
  // have filled the last slot meanwhile. The counter moves only on success, so images fill the
  // slots in order of arrival and a failed one leaves no gap.
  if (inst_counter >= how_many_inst_games_have_to_fetch) co_return;
  ++inst_counter;
  Inst_images[static_cast<size_t>(inst_counter)] = eng::ui::Sprite::from_image(*req->image(), inst_image_address);
}

void Get_Data_From_Server::check_more_inst_images() {
  reassign_string();
  if (inst_counter >= how_many_inst_games_have_to_fetch) return;
  // Image numbers wrap round: with 8 ads, 3 is followed by 4 and 8 by 1. Each call requests one
  // image, and none once all slots are full.
  if (inst_random_no >= total_inst_ads) inst_random_no = 0;
  ++inst_random_no;
  inst_image_address = inst_images_account_string + std::to_string(inst_random_no) + ".jpg";
  start_routine(inst_image_routine());
}

eng::Routine Get_Data_From_Server::top_new_games_routine() {
  if (server_base().empty()) co_return;
  auto req = request(inst_links_account_string, false);
  co_await req;
  done_request();
  if (!req->ok()) co_return;  // the same file as the links: its failure was said there
  std::vector<std::string> list = split_list(req->text(), false);
  // Keeps the file's own order, without the random start used for inst_links: the first link goes
  // to slot 1. Links beyond total_inst_ads are dropped, and a short file leaves the remaining
  // slots empty.
  for (size_t k = 0; k < list.size() && k < static_cast<size_t>(total_inst_ads); ++k) top_new_games_links[k + 1] = list[k];
}

eng::Routine Get_Data_From_Server::native_routine() {
  if (server_base().empty()) co_return;
  auto req = request(native_links_account_string, false);
  co_await req;
  done_request();
  if (!req->ok()) {
    eng::log::print("promotion entries: " + req->error());
    co_return;
  }
  std::vector<std::string> ids = split_list(req->text(), true);
  // All or nothing: with 5 entries expected, 4 IDs fetch none. The check also keeps ids[k - 1] in
  // range in the loop below.
  if (ids.size() < static_cast<size_t>(total_native_ads)) {
    eng::log::print("promotion entries: " + std::to_string(ids.size()) + " IDs, " + std::to_string(total_native_ads) +
                    " expected; none fetched this run");
    co_return;
  }
  for (int k = 1; k <= total_native_ads; ++k) {
    native_game_id[static_cast<size_t>(k)] = ids[static_cast<size_t>(k - 1)];
    // An ID that cannot be split leaves its part1 empty, which is the mark by which the details
    // and image routines skip that entry.
    if (auto parts = split_game_id(ids[static_cast<size_t>(k - 1)])) {
      native_game_id_part1[static_cast<size_t>(k)] = parts->part1;
      native_game_id_part2[static_cast<size_t>(k)] = parts->part2;
    } else {
      eng::log::print("promotion entry " + std::to_string(k) + ": ID '" + ids[static_cast<size_t>(k - 1)].substr(0, 80) +
                      "' has too few parts; skipped");
    }
  }
  // Started only now because both routines build their addresses from the ID parts filled in
  // above. They then run independently of each other.
  start_routine(native_details_routine());
  start_routine(native_images_routine());
}

eng::Routine Get_Data_From_Server::native_details_routine() {
  for (int k = 1; k <= total_native_ads; ++k) {
    const std::string& p1 = native_game_id_part1[static_cast<size_t>(k)];
    const std::string& p2 = native_game_id_part2[static_cast<size_t>(k)];
    if (p1.empty()) continue;
    // The second part of the ID is the folder and the first the file name: parts "a" and "b" give
    // "b/a.html" under the server address. A failed page is logged and the loop goes on to the
    // next entry.
    auto req = request(server_base() + p2 + "/" + p1 + ".html", false);
    co_await req;
    done_request();
    if (!req->ok()) {
      eng::log::print("promotion entry " + std::to_string(k) + ": " + req->error());
      continue;
    }
    if (auto d = parse_entry_details(req->text())) {
      native_links[static_cast<size_t>(k)] = d->link;
      native_names[static_cast<size_t>(k)] = d->name;
    } else {
      eng::log::print("promotion entry " + std::to_string(k) + ": the details page has no link and name");
    }
  }
}

eng::Routine Get_Data_From_Server::native_images_routine() {
  // Five requests one after the other, wrapping round the entries.
  for (int i = 0; i < 5; ++i) {
    // Copied before the wait, so the picture lands in the slot it was requested for even if the
    // static number changes meanwhile.
    const size_t k = static_cast<size_t>(native_random_no);
    if (k >= 1 && k < native_images.size() && !native_game_id_part1[k].empty()) {
      std::string url = server_base() + native_game_id_part2[k] + "/" + native_game_id_part1[k] + ".jpg";
      auto req = request(url, true);
      co_await req;
      done_request();
      if (req->ok() && req->image()) {
        native_images[k] = eng::ui::Sprite::from_image(*req->image(), url);
        // Counts successful downloads, not filled slots: with 3 entries the order is 1, 2, 3, 1,
        // 2, so the counter can reach 5. With 8 entries only the first five get a picture.
        ++native_counter;
      } else {
        eng::log::print("promotion entry image " + url + ": " + req->error());
      }
    }
    reassign_string();
    if (native_random_no == total_native_ads) native_random_no = 0;
    ++native_random_no;
  }
}

std::string Get_Data_From_Server::get_inst_link(int temp) const {
  // The sign is tested before the cast, since a negative number would turn into a huge index. An
  // empty string means an invalid slot or one with no link yet.
  return temp >= 0 && static_cast<size_t>(temp) < inst_links.size() ? inst_links[static_cast<size_t>(temp)] : "";
}

std::shared_ptr<const eng::ui::Sprite> Get_Data_From_Server::get_inst_image(int temp) const {
  return temp >= 0 && static_cast<size_t>(temp) < Inst_images.size() ? Inst_images[static_cast<size_t>(temp)] : nullptr;
}

std::string Get_Data_From_Server::get_me_random_inst_link() const {
  // Draws from all slots, filled or not, so the result can be empty before the list has arrived or
  // when it is short; callers have to allow for that.
  int k = eng::Random::range(1, total_inst_ads + 1);
  return static_cast<size_t>(k) < top_new_games_links.size() ? top_new_games_links[static_cast<size_t>(k)] : "";
}

}  // namespace game::ads
