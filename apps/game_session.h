#pragma once
#include <functional>

#include "apps/cli.h"

namespace sniper_app {

// Runs the game as the options say; `finished` gets the process exit code when the run is over.
// On a desktop that is before run_game returns; in a browser, after (the page drives the frames).
void run_game(const Options& opt, std::function<void(int)> finished);

}  // namespace sniper_app
