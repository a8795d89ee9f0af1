// promo_server: serves a promotion tree and a small ad server on 127.0.0.1 until interrupted.
//
//   promo_server [--tree DIR] [--port N] [--fault NAME]
//
// Prints the base address as its first line. Point the game's packaged records at it
// (assets/ads/promotion.json: local_server, global_server, geo_ip_service; assets/ads/
// AdSettingsData.json: the web adapter's "server") to see every promotion surface working.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/promo_server/promo_tree_server.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  std::string tree = SNIPER_PROMO_TREE;
  int port = 0;
  promo::Fault fault = promo::Fault::None;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool has_value = i + 1 < argc;
    if (a == "--tree" && has_value) {
      tree = argv[++i];
    } else if (a == "--port" && has_value) {
      port = std::atoi(argv[++i]);
      if (port < 0 || port > 65535) {
        std::fprintf(stderr, "promo_server: --port takes 0 to 65535\n");
        return 2;
      }
    } else if (a == "--fault" && has_value) {
      if (!promo::parse_fault(argv[++i], fault)) {
        std::fprintf(stderr, "promo_server: unknown fault '%s'\n", argv[i]);
        return 2;
      }
    } else {
      std::fprintf(stderr, "usage: promo_server [--tree DIR] [--port N] [--fault none|slow|truncated|oversized|"
                           "garbage|redirect_scheme|not_image|error]\n");
      return 2;
    }
  }
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  try {
    promo::PromoTreeServer server(tree, port, fault);
    std::cout << server.base() << std::endl;
    std::cerr << "serving " << tree << " (fault: " << promo::fault_name(fault) << "); Ctrl-C stops" << std::endl;
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "promo_server: %s\n", e.what());
    return 1;
  }
  return 0;
}
