#include "apps/game_session.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "apps/engine_setup.h"
#include "apps/game_start.h"
#include "apps/run_summary.h"
#include "engine/core/core.h"
#include "apps/autoplay/autoplay.h"
#include "apps/autoplay/menu_play.h"

namespace sniper_app {
namespace {

std::filesystem::path asset_root(const Options& opt) {
  if (!opt.asset_dir.empty()) return opt.asset_dir;
  return SNIPER_ASSET_DIR;
}

}  // namespace

int run_game(const Options& opt) {
  eng::World world(asset_root(opt));
  if (opt.seed) eng::Random::seed(*opt.seed);
  const bool headless = opt.headless || !display_available();
  if (!opt.headless && headless) eng::log::info("no display: running headless");

  EngineSetup setup(world, headless, opt);
  const bool run_headless = setup.is_headless();
  std::string scene = opt.scene.empty() ? first_scene(world, opt.level) : opt.scene;
  if (scene == "assult_scene") prepare_level(opt.level);
  try {
    world.load_scene(scene);
  } catch (const eng::LoadError& e) {
    std::fprintf(stderr, "sniper: cannot load scene '%s': %s\n", scene.c_str(), e.what());
    return 1;
  }

  // The bot plays through the same touches a person would; the run ends with its level.
  std::unique_ptr<sniper_autoplay::Autoplay> bot;
  std::unique_ptr<sniper_autoplay::Campaign> campaign;
  if (!opt.autoplay.empty() && opt.campaign > 0)
    campaign = std::make_unique<sniper_autoplay::Campaign>(world, opt.campaign);
  else if (!opt.autoplay.empty())
    bot = std::make_unique<sniper_autoplay::Autoplay>(world, sniper_autoplay::Autoplay::parse_mode(opt.autoplay),
                                                      opt.level);
  auto bot_frame = [&] {
    if (campaign) {
      if (campaign->finished()) world.quit();
      else campaign->before_frame();
      return;
    }
    if (!bot) return;
    if (bot->finished()) world.quit();
    else bot->before_frame();
  };

  auto start = std::chrono::steady_clock::now();
  long long frames = 0;
  if (run_headless) {
    float dt = opt.fixed_dt > 0 ? opt.fixed_dt : 1.f / 60.f;
    world.set_fixed_frame_time(dt);
    while (opt.frames < 0 || frames < opt.frames) {
      bool last = opt.frames >= 0 && frames + 1 == opt.frames;
      bot_frame();
      if (world.quit_requested()) break;
      setup.before_frame(last);
      world.step(dt);
      setup.after_frame(last);
      ++frames;
    }
  } else {
    if (opt.fixed_dt > 0) world.set_fixed_frame_time(opt.fixed_dt);
    frames = setup.run_window_loop(opt.frames, bot_frame);
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  int rc = setup.finish();
  RunSummary summary;
  summary.frames = frames;
  summary.scene = world.active_scene();
  summary.game_seconds = world.time().time;
  summary.wall_seconds = wall;
  if (bot) summary.extra = bot->result();
  if (campaign) summary.extra = campaign->result();
  std::cout << summary.to_json_line() << std::endl;
  return rc;
}

}  // namespace sniper_app
