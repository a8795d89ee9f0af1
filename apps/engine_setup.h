#pragma once
// Chooses the backends once, for the whole run: real device backends with a window, null ones
// headless. Game code never makes this choice.
#include <functional>
#include <memory>

#include "apps/cli.h"

namespace eng {
class World;
}

namespace sniper_app {

bool display_available();

class EngineSetup {
 public:
  EngineSetup(eng::World& world, bool headless, const Options& opt);
  ~EngineSetup();
  void before_frame(bool last_frame);
  void after_frame(bool last_frame);
  // False when a window was asked for but could not be opened.
  bool is_headless() const;
  // Runs frames in the window until quit (or `frames` frames); returns the frame count.
  long long run_window_loop(long long frames, const std::function<void()>& per_frame = {});
  // Finishes the run (writes a screenshot, ...); returns the exit code.
  int finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sniper_app
