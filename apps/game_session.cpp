/*
 * Carries one run of the game from the choice of scene to the exit code. run_game() builds a
 * GameRun, loads the opening scene and gives the frame loop callbacks that share that run, because
 * in a browser the loop goes on after run_game() has returned. In a frame the bot, if there is
 * one, acts before the world steps. At the end finish() prints a one-line JSON summary.
 */
#include "apps/game_session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "apps/analytics_setup.h"
#include "apps/engine_setup.h"
#include "apps/frame_loop.h"
#include "apps/game_start.h"
#include "apps/page_report.h"
#include "apps/run_summary.h"
#include "engine/core/core.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/ui.h"
#include "apps/autoplay/autoplay.h"
#include "apps/autoplay/menu_play.h"
#include "game/ads/ad_layer_start.h"

namespace sniper_app {
namespace {

std::filesystem::path asset_root(const Options& opt) {
  if (!opt.asset_dir.empty()) return opt.asset_dir;
  return SNIPER_ASSET_DIR;
}

// Everything one run owns, kept alive by the frame loop until the run is over.
struct GameRun {
  // The fields are built in the order they are declared and destroyed in reverse: setup needs the
  // world in its constructor and again in its destructor, and the bots go before both. Keep that
  // order when adding fields.
  explicit GameRun(const Options& o)
      : opt(o), world(asset_root(o)), setup(world, o.headless || !display_available(), o) {}
  Options opt;
  eng::World world;
  EngineSetup setup;
  std::unique_ptr<sniper_autoplay::Autoplay> bot;
  std::unique_ptr<sniper_autoplay::Campaign> campaign;  // the bot through the menus, level by level
  long long frames = 0;
  float dt = 1.f / 60.f;
  double longest_frame_ms = 0;  // headless: the longest single frame, wall clock
  std::chrono::steady_clock::time_point start;

  // The bot plays through the same touches a person would; the run ends with its level.
  void bot_frame() {
    // A finished bot only asks the world to quit. headless_frame() sees that before its step,
    // while a window run steps once more.
    if (campaign) {
      if (campaign->finished()) world.quit();
      else campaign->before_frame();
      return;
    }
    if (!bot) return;
    if (bot->finished()) world.quit();
    else bot->before_frame();
  }

  bool headless_frame() {
    if (opt.frames >= 0 && frames >= opt.frames) return false;
    // With --frames 3, the counter reads 0, 1, 2 and last is true at 2. Without a limit it stays
    // false, so no screenshot is made.
    const bool last = opt.frames >= 0 && frames + 1 == opt.frames;
    bot_frame();
    if (world.quit_requested()) return false;
    setup.before_frame(last);
    // Only the step is timed; making the offscreen context and writing the PNG stay out of the
    // figure.
    const auto frame_start = std::chrono::steady_clock::now();
    world.step(dt);
    longest_frame_ms = std::max(
        longest_frame_ms, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frame_start).count());
    setup.after_frame(last);
    ++frames;
    return true;
  }

  bool window_frame() {
    if (opt.frames >= 0 && frames >= opt.frames) return false;
    if (!setup.window_frame([this] { bot_frame(); })) return false;
    ++frames;
    return true;
  }

  int finish() {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int rc = setup.finish();
    RunSummary summary;
    summary.frames = frames;
    summary.scene = world.active_scene();
    summary.game_seconds = world.time().time;
    summary.wall_seconds = wall;
    if (auto* ui = world.system<eng::ui::UiSystem>()) summary.missing_glyphs = ui->fonts().missing_glyphs().size();
    summary.longest_frame_ms = longest_frame_ms;
    if (bot) summary.extra = bot->result();
    if (campaign) summary.extra = campaign->result();
    std::cout << summary.to_json_line() << std::endl;
    return rc;
  }
};

}  // namespace

void run_game(const Options& opt, std::function<void(int)> finished) {
  // Seeded before the world is built and the scene loaded, so numbers drawn from it during loading
  // follow the seed too.
  if (opt.seed) eng::Random::seed(*opt.seed);
  auto run = std::make_shared<GameRun>(opt);
  // Read from setup and not from the options, because a window that failed to open has already
  // made the run headless.
  const bool run_headless = run->setup.is_headless();
  if (!opt.headless && !display_available()) eng::log::info("no display: running headless");

  eng::World& world = run->world;
  // Nobody is there to see a browser: a headless run names the pages it would open instead.
  if (run_headless)
    eng::set_url_opener([](const std::string& url) {
      eng::log::info("headless run: not opening " + url);
      return true;
    });
  std::string scene = opt.scene.empty() ? first_scene(world, opt.level) : opt.scene;
  start_analytics_upload(world);
  if (scene == "assult_scene") {
    // Sets the game mode and level number for the scene, so it has to come before load_scene().
    prepare_level(opt.level);
    game::ads::start_ad_layer(world);  // what the start-up scene does, for a level opened directly
  }
  try {
    world.load_scene(scene);
  } catch (const eng::LoadError& e) {
    std::fprintf(stderr, "sniper: cannot load scene '%s': %s\n", scene.c_str(), e.what());
    finished(1);
    return;
  }
  // A campaign needs --autoplay as well, and it then takes the place of the single-level bot;
  // opt.level is not passed to it.
  if (!opt.autoplay.empty() && opt.campaign > 0)
    run->campaign = std::make_unique<sniper_autoplay::Campaign>(world, opt.campaign);
  else if (!opt.autoplay.empty())
    run->bot = std::make_unique<sniper_autoplay::Autoplay>(world, sniper_autoplay::Autoplay::parse_mode(opt.autoplay),
                                                           opt.level);

  FrameLoop loop;
  if (run_headless) {
    // Headless game time moves by this fixed step whatever the wall clock does: 120 frames at 1/60
    // s make 2 seconds of game.
    run->dt = opt.fixed_dt > 0 ? opt.fixed_dt : 1.f / 60.f;
    world.set_fixed_frame_time(run->dt);
    loop.frame = [run] { return run->headless_frame(); };
  } else {
    if (opt.fixed_dt > 0) world.set_fixed_frame_time(opt.fixed_dt);
    loop.frame = [run] { return run->window_frame(); };
    loop.target_rate = [run] { return run->setup.target_frame_rate(); };
  }
  loop.done = [run, finished = std::move(finished)]() mutable {
    const int rc = run->finish();
    run.reset();  // the world and its backends go before the caller hears the result
    finished(rc);
  };
  loop.report = [run] { return page_report(run->world, run->frames); };
  // Taken after loading, so wall_seconds covers the frames and not the scene load.
  run->start = std::chrono::steady_clock::now();
  run_frames(std::move(loop));
}

}  // namespace sniper_app
