#include <chrono>
#include <thread>

#include "apps/frame_loop.h"

namespace sniper_app {

void run_frames(FrameLoop loop) {
  for (;;) {
    const auto start = std::chrono::steady_clock::now();
    if (!loop.frame()) break;
    // Swap waits for the display when vsync works; without it, keep to the target rate.
    const int fps = loop.target_rate ? loop.target_rate() : 0;
    if (fps <= 0) continue;
    const auto budget = std::chrono::duration<double>(1.0 / fps);
    const auto spent = std::chrono::steady_clock::now() - start;
    if (spent < budget) std::this_thread::sleep_for(budget - spent);
  }
  if (loop.done) loop.done();
}

}  // namespace sniper_app
