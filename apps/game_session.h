#pragma once
#include "apps/cli.h"

namespace sniper_app {

// Runs the game as the options say; returns the process exit code.
int run_game(const Options& opt);

}  // namespace sniper_app
