#pragma once
// Serves a promotion tree (the sample in tools/promo_server/tree, or any folder laid out the same
// way) on 127.0.0.1, with a small ad server beside it, for development and end-to-end tests:
//
//   GET /<path>          the file below the tree (a path ending in "/" serves its index.json)
//   GET /ad?type=T       {"image":"creatives/T.png","click":...}: an ad of type interstitial,
//                        banner or rewarded, as the game's web ad network asks for one
//
// A fault can be injected into every answer, to see the game keep playing through it.
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace promo {

enum class Fault { None, Slow, Truncated, Oversized, Garbage, RedirectScheme, NotImage, ServerError };
// "none", "slow", "truncated", "oversized", "garbage", "redirect_scheme", "not_image", "error".
bool parse_fault(const std::string& name, Fault& out);
const char* fault_name(Fault f);

class PromoTreeServer {
 public:
  // Binds 127.0.0.1:`port` (0: any free port) and starts serving on a thread of its own.
  PromoTreeServer(std::filesystem::path tree, int port = 0, Fault fault = Fault::None);
  ~PromoTreeServer();
  PromoTreeServer(const PromoTreeServer&) = delete;
  PromoTreeServer& operator=(const PromoTreeServer&) = delete;

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int requests() const { return requests_; }
  void stop();

 private:
  void answer(const httplib::Request& req, httplib::Response& res);
  std::filesystem::path tree_;
  Fault fault_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> requests_{0};
};

}  // namespace promo
