#pragma once
// The command line of the game executable. These flags choose how the program runs (window or
// headless, where the player's data lives, how time advances); the game's own configuration comes
// only from its scenes and packaged records.
#include <optional>
#include <string>
#include <vector>

namespace sniper_app {

struct Options {
  bool headless = false;
  std::string data_dir;       // empty: the platform's per-user data folder
  std::optional<unsigned long long> seed;
  float fixed_dt = 0;         // 0: real time (window) or 1/60 s (headless)
  long long frames = -1;      // -1: until the program quits
  std::string scene;          // empty: the game's first scene
  bool dump_prefs = false;
  bool dump_analytics = false;
  std::string nav_probe;      // a level name: print path queries over its baked surface and stop
  std::string screenshot;     // PNG path: render the last frame offscreen and write it
  std::string autoplay;       // "", "on" or "idle"
  int level = -1;             // -1: the furthest unlocked level; 0: the weapon trial
  int campaign = 0;           // > 0: the bot plays that many levels through the menus
  std::string asset_dir;      // empty: the packaged assets
  bool help = false;
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: the command line is wrong, and this says how
};

ParseResult parse_cli(const std::vector<std::string>& args);
std::string usage();

}  // namespace sniper_app
