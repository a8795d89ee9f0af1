// The game executable: parses the command line, opens the player's store, builds the world with
// the right backends (window or headless), loads the first scene and runs the frame loop.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "apps/analytics_setup.h"
#include "apps/cli.h"
#include "apps/game_session.h"
#include "apps/nav_probe.h"
#include "engine/core/core.h"
#include "engine/platform/analytics.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/instance_lock.h"
#include "engine/platform/prefs_store.h"

int main(int argc, char** argv) {
  using namespace sniper_app;
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = parse_cli(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "sniper: %s\n%s", parsed.error.c_str(), usage().c_str());
    return 2;
  }
  const Options& opt = parsed.options;
  if (opt.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  if (!opt.nav_probe.empty()) {
    std::string line = nav_probe(opt.asset_dir.empty() ? SNIPER_ASSET_DIR : opt.asset_dir, opt.nav_probe);
    std::cout << line << std::endl;
    return line.find("\"error\"") == std::string::npos ? 0 : 1;
  }

  // Exit codes: 1 the player's data cannot be used, 3 another copy of the game runs on it.
  std::filesystem::path data_dir;
  std::unique_ptr<eng::InstanceLock> lock;
  std::unique_ptr<eng::PrefsStore> store;
  try {
    data_dir = opt.data_dir.empty() ? eng::default_data_dir("sniper") : std::filesystem::path(opt.data_dir);
    std::error_code ec;
    std::filesystem::create_directories(data_dir, ec);
    if (ec && !std::filesystem::exists(data_dir)) {
      std::fprintf(stderr, "sniper: the data folder '%s' is missing and cannot be created (%s)\n",
                   data_dir.c_str(), ec.message().c_str());
      return 1;
    }
    eng::InstanceLock::Result taken = eng::InstanceLock::acquire(data_dir);
    if (!taken.lock) {
      std::fprintf(stderr, "sniper: %s\n", taken.message.c_str());
      return taken.outcome == eng::InstanceLock::Outcome::held_elsewhere ? 3 : 1;
    }
    lock = std::move(taken.lock);
    store = eng::PrefsStore::open(data_dir / "prefs.db");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sniper: cannot open the player's data: %s\n", e.what());
    return 1;
  }
  if (opt.dump_prefs) {
    // One line, so scripts can take the last line of the output as the store.
    std::cout << nlohmann::json::parse(store->dump_json()).dump() << std::endl;
    return 0;
  }
  if (opt.dump_analytics) {
    std::cout << dump_analytics(data_dir) << std::endl;  // one line: the queued events, oldest first
    return 0;
  }
  eng::set_prefs(std::move(store));
  install_analytics(data_dir);
  // In a browser main returns while the page goes on running the game; the store and the
  // analytics queue stay until the run is over.
  static int exit_code = 0;
  run_game(opt, [](int rc) {
    exit_code = rc;
    eng::set_analytics(nullptr);
    eng::set_prefs(nullptr);
  });
  return exit_code;
}
