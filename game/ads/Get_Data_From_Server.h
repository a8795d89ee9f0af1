#pragma once
// The cross-promotion downloader: once per run it fetches the player's country (geo-IP), the
// full-screen promotion images with their store links, the top-new-games links and five small
// promotion entries (icon, name, link) from the maker's promotion servers. Lives on the start-up
// scene's object, which it tags "ads_obj" and keeps across scene loads. Data only grows during the
// run; a failed request leaves its slot empty (one log line) and is not retried.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/web_request.h"
#include "engine/ui/sprite.h"
#include "game/ads/promo_servers.h"

namespace game::ads {

class Get_Data_From_Server : public eng::Component {
  ENGINE_COMPONENT(Get_Data_From_Server)
 public:
  enum screen_type { landscape = 0, potrait = 1 };
  enum account_nature { local_account = 0, global_account = 1 };
  static constexpr int kAccountCount = 39;
  struct Account {
    const char* folder;
    account_nature server;
  };
  static const Account& account(int code);

  // ---- settings (scene) ----
  int screen_type_is = landscape;
  int account_nature_is = local_account;
  int account_is = 0;
  int total_inst_ads = 8;
  int how_many_inst_games_have_to_fetch = 4;
  int total_native_ads = 5;
  int how_many_native_games_have_to_fetch = 5;  // not used

  // ---- working state ----
  std::string my_package_id;
  std::string account_name_is;
  std::string inst_images_account_string, inst_links_account_string;
  std::string native_links_account_string, native_images_account_string;
  std::string inst_image_address;  // the full-screen image asked for next
  std::vector<std::string> top_new_games_links;
  std::vector<std::shared_ptr<const eng::ui::Sprite>> Inst_images;
  std::vector<std::string> inst_links;
  std::vector<std::string> native_game_id, native_game_id_part1, native_game_id_part2, native_links, native_names;
  std::vector<std::shared_ptr<const eng::ui::Sprite>> native_images;
  int dummy_inst_var = 0;
  PromotionServers servers;
  bool servers_from_record = true;  // false: `servers` was set before creation (tests, tools)

  static inline int inst_random_no = 0;
  static inline int inst_counter = 0;
  static inline int native_random_no = 0;
  static inline int native_counter = 0;

  void awake() override;
  void on_disable() override { stop_all_routines(); }

  std::string get_inst_link(int temp) const;
  std::shared_ptr<const eng::ui::Sprite> get_inst_image(int temp) const;
  std::string get_me_random_inst_link() const;
  void check_more_inst_images();
  void check_more_native_images() {}
  void reassign_string();

  // The routines' progress, for tests and the bot.
  int requests_made() const { return requests_; }
  int requests_in_flight() const { return in_flight_; }
  static void reset_statics();
  static void describe(eng::TypeBuilder<Get_Data_From_Server>& t);

 private:
  std::string server_base() const;
  std::shared_ptr<eng::WebRequest> request(const std::string& url, bool image);
  eng::Routine country_lookup();
  eng::Routine inst_links_routine();
  eng::Routine inst_image_routine();
  eng::Routine top_new_games_routine();
  eng::Routine native_routine();
  eng::Routine native_details_routine();
  eng::Routine native_images_routine();
  void done_request() { --in_flight_; }
  int requests_ = 0, in_flight_ = 0;
};

}  // namespace game::ads
